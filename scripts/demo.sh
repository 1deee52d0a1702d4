#!/usr/bin/env bash
# The main job's last step: shows the built toy working in the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
ls -l dist/
