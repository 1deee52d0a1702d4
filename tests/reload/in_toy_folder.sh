#!/usr/bin/env bash
# Runs a command in a scratch folder laid out as a host's toy folder: toys/ holding every .toy
# of DIST. The folder is the command's working directory and is removed afterwards.
#   tests/reload/in_toy_folder.sh DIST COMMAND [ARGUMENTS...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 DIST COMMAND [ARGUMENTS...]" >&2; exit 2; }
dist=$1
shift
folder=$(mktemp -d "${TMPDIR:-/tmp}/yw-toys.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/toys"
cp "$dist"/*.toy "$folder/toys/"
cd "$folder"
"$@"
