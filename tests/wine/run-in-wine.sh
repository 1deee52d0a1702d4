#!/usr/bin/env bash
# Runs a Windows program under Wine and exits with its exit status.
#   tests/wine/run-in-wine.sh PROGRAM.exe [ARGUMENTS...]
#       in a fresh, throw-away WINEPREFIX, removed afterwards;
#   tests/wine/run-in-wine.sh --keep-prefix DIR PROGRAM.exe [ARGUMENTS...]
#       in the prefix DIR, made by the first run (parallel runs wait for it) and kept; the
#       program's standard output gets Unix line ends, for the tools that read it (the unit
#       suite's list of tests).
# Wine's own chatter is limited to module load errors (YW_WINEDEBUG, when set, is the
# WINEDEBUG to run with instead); no display is needed for console programs.
set -euo pipefail
usage="usage: $0 [--keep-prefix DIR] PROGRAM.exe [ARGUMENTS...]"
kept=""
if [ "${1:-}" = "--keep-prefix" ]; then
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  kept=$2
  shift 2
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }

export WINEDEBUG=${YW_WINEDEBUG:--all,err+module}
export WINEARCH=win32
# No Mono or Gecko installers in a fresh prefix, and no crash debugger: a program that crashes
# ends with its own message and a status instead of waiting in winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export DISPLAY=

if [ -n "$kept" ]; then
  source "$(dirname "$0")/../../scripts/wine-prefix.sh"
  yw_wine_prefix run-in-wine.sh "$kept"
  set +e
  wine "$@" | tr -d '\r'
  status=${PIPESTATUS[0]}
  exit $status
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/yw-wine.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX="$prefix"
set +e
wine "$@"
status=$?
set -e
exit $status
