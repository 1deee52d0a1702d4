#!/usr/bin/env bash
# Runs a Windows program under Wine and exits with its exit status.
#   tests/wine/run-in-wine.sh PROGRAM.exe [ARGUMENTS...]
#       in a fresh, throw-away WINEPREFIX, removed afterwards;
#   tests/wine/run-in-wine.sh --keep-prefix DIR PROGRAM.exe [ARGUMENTS...]
#       in the prefix DIR, made by the first run (parallel runs wait for it) and kept; the
#       program's standard output gets Unix line ends, for the tools that read it (the unit
#       suite's list of tests);
#   YW_WINE_PREFIX=DIR tests/wine/run-in-wine.sh PROGRAM.exe [ARGUMENTS...]
#       in the prefix DIR that one test keeps for its runs (tests/scenes/run_scene.py, the
#       demo): fresh for the first run, then only started. Each run ends by stopping that
#       prefix's wineserver and every process of it (wineserver -k, then -w), so that the next
#       run starts in fresh processes as it would in a fresh prefix. The caller removes DIR.
# A fresh prefix is a copy of one that wineboot made once, build/wine-template: a copy takes a
# fraction of the seconds wineboot does, and holds the same files.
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

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-prefix.sh"
export WINEDEBUG=${YW_WINEDEBUG:--all,err+module}
export WINEARCH=win32
# No Mono or Gecko installers in a fresh prefix, and no crash debugger: a program that crashes
# ends with its own message and a status instead of waiting in winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export DISPLAY=

if [ -n "$kept" ]; then
  yw_wine_prefix run-in-wine.sh "$kept"
  set +e
  wine "$@" | tr -d '\r'
  status=${PIPESTATUS[0]}
  exit $status
fi

# fresh_prefix DIR: DIR becomes a fresh prefix, and the prefix of the runs that follow.
fresh_prefix() {
  yw_wine_prefix run-in-wine.sh "$root/build/wine-template"
  mkdir -p "$1"
  cp -a "$root/build/wine-template/." "$1/"
  export WINEPREFIX=$1
}

if [ -n "${YW_WINE_PREFIX:-}" ]; then
  if [ -f "$YW_WINE_PREFIX/system.reg" ]; then
    yw_wine_prefix run-in-wine.sh "$YW_WINE_PREFIX" # made: its environment only
  else
    fresh_prefix "$YW_WINE_PREFIX"
  fi
  stop() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  }
  trap stop EXIT
  set +e
  wine "$@"
  exit $?
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/yw-wine.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
fresh_prefix "$prefix"
set +e
wine "$@"
status=$?
set -e
exit $status
