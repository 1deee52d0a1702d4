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

export WINEPREFIX=$root/build/wine-prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installers
export DISPLAY=                           # console program: no window, no display needed
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$root/build"
  # One maker at a time; a second run waits for the first one's prefix.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wumple.sh: making the Wine prefix build/wine-prefix (once)" >&2
      if ! { wineboot --init && wineserver --wait; } >"$root/build/wine-prefix.log" 2>&1; then
        echo "wumple.sh: wineboot failed (log: build/wine-prefix.log)" >&2
        exit 2
      fi
    fi
  ) 9>"$root/build/wine-prefix.lock"
fi
exec wine "$host" "$@"
