#!/usr/bin/env bash
# Runs a scene script in the stand-in host, with the current folder as the host's folder: the
# files the script renders and saves land there.
#   scripts/run-scene.sh SCRIPT            in dist/Wumple.exe under Wine: toys/ gets the toys
#                                          built into dist/ (copied when missing or older), so a
#                                          script creates "toys/Yulewood.toy", "toys/Bauble.toy"
#                                          and "toys/Star.toy"; Wine runs quietly in the prefix
#                                          that scripts/wumple.sh keeps in build/wine-prefix
#   scripts/run-scene.sh --native SCRIPT   in the natively built wumple, which has the same
#                                          toys (the tree and every ornament folder's) linked
#                                          in under the same paths: no Wine, no toys/ folder,
#                                          milliseconds
# Exit status: 0 every line ran, 1 a line failed (its message says FILE:LINE and why), 2 bad use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/run-scene.sh [--native] SCRIPT
  runs the scene script SCRIPT in dist/Wumple.exe under Wine, from this folder (its toys/
  folder gets the built toys), or with --native in build/native/standin/app/wumple;
  scripts/wumple.sh --script-help lists the commands"
native=0
case "${1:-}" in
  -h | --help) echo "$usage"; exit 0 ;;
  --native) native=1; shift ;;
esac
if [ $# -ne 1 ]; then
  echo "$usage" >&2
  exit 2
fi
if [ ! -f "$1" ]; then
  echo "run-scene.sh: no script $1" >&2
  exit 2
fi
if [ $native -eq 1 ]; then
  host=$root/build/native/standin/app/wumple
  if [ ! -x "$host" ]; then
    echo "run-scene.sh: $host is missing: run make (or make native) in $root first" >&2
    exit 2
  fi
  exec "$host" --script "$1"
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
