#!/usr/bin/env bash
# Runs the stand-in host dist/Wumple.exe under Wine, quietly (no Wine messages), in a Wine
# prefix kept in build/wine-prefix: made on the first run (a few seconds), reused after, gone
# with `make clean`.
#   scripts/wumple.sh ARGUMENTS...     for example --help, --script-help, --check dist/Yulewood.toy
# Paths are taken from the current folder. Exits with Wumple.exe's exit status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$root/dist/Wumple.exe
if [ ! -f "$host" ]; then
  echo "wumple.sh: $host is missing: run make (or make cross) in $root first" >&2
  exit 2
fi

export WINEDEBUG=-all
export DISPLAY= # console program: no window, no display needed
source "$root/scripts/wine-prefix.sh"
yw_wine_prefix wumple.sh "$root/build/wine-prefix"
exec wine "$host" "$@"
