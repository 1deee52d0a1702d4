#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh, throw-away WINEPREFIX, then removes it.
#   tests/wine/run-in-wine.sh PROGRAM.exe [ARGUMENTS...]
# Exits with the program's exit code. Wine's own chatter is limited to module load errors;
# no display is needed for console programs.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/yw-wine.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

export WINEPREFIX="$prefix"
export WINEDEBUG=-all,err+module
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installers in a fresh prefix
export DISPLAY=
set +e
wine "$@"
status=$?
set -e
exit $status
