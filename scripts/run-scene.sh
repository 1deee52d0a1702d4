#!/usr/bin/env bash
# Runs a scene script in the stand-in host under Wine, with the current folder as the host's
# folder: its toys/ gets the toys built into dist/ (copied when missing or older), so a script
# creates "toys/Yulewood.toy", "toys/Bauble.toy" and "toys/Star.toy", and the files it renders
# and saves land in the current folder.
#   scripts/run-scene.sh SCRIPT
# Wine runs quietly in the prefix that scripts/wumple.sh keeps in build/wine-prefix.
# Exit status: 0 every line ran, 1 a line failed (its message says FILE:LINE and why), 2 bad use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/run-scene.sh SCRIPT   (Wumple.exe --script-help lists the commands:
       scripts/wumple.sh --script-help)"
case "${1:-}" in
  -h | --help) echo "$usage"; exit 0 ;;
esac
if [ $# -ne 1 ]; then
  echo "$usage" >&2
  exit 2
fi
if [ ! -f "$1" ]; then
  echo "run-scene.sh: no script $1" >&2
  exit 2
fi
shopt -s nullglob
toys=("$root"/dist/*.toy)
if [ ${#toys[@]} -eq 0 ]; then
  echo "run-scene.sh: no toys in $root/dist: run make (or make cross) there first" >&2
  exit 2
fi
mkdir -p toys
cp -u "${toys[@]}" toys/
exec "$root/scripts/wumple.sh" --script "$1"
