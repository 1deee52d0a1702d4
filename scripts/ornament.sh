#!/usr/bin/env bash
# make ornament NAME=Cane [FOLDER=DIR]: rebuilds one ornament toy in seconds and puts it where
# the play window looks, which then reloads it (make play; the README's "toy maker's loop").
#   ornaments/NAME/     built as the cross build's target NAME (build/cross, dist/NAME.toy)
#   FOLDER (elsewhere)  a folder named NAME anywhere, built on its own in build/ornament/NAME
#                       (cmake/OneOrnament.cmake), against the cross build's Wumple.exe
# Only that ornament's generator, its resource compile and its link run: no clips, no unit
# suite, no other toy, no Wine. Needs one cross build first (make, or make cross).
# The toy is installed as $PLAY_TOYS/NAME.toy (default build/play/toys, as make play lays it
# out) in one step: copied beside it, then renamed over it, so the window never sees half of it.
# Prints one line: what was built, in how many seconds, and where it went; a wrong picture or
# manifest line stops it with the generator's FILE:LINE message.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-}
folder=${2:-}
if ! [[ $name =~ ^[A-Za-z][A-Za-z0-9]*$ ]]; then
  echo "usage: make ornament NAME=Cane [FOLDER=DIR]   (NAME: a letter, then letters and digits)" >&2
  exit 2
fi
[ -n "$folder" ] || folder=$root/ornaments/$name
if [ ! -f "$folder/ornament.txt" ]; then
  echo "make ornament: expected an ornament folder with an ornament.txt, found none in $folder" >&2
  exit 2
fi
folder=$(cd "$folder" && pwd)
if [ "$(basename "$folder")" != "$name" ]; then
  echo "make ornament: expected the folder to be named $name (a toy is named by its folder), found $folder" >&2
  exit 2
fi
cross=$root/build/cross
implib=$cross/standin/app/libWumple.dll.a
if [ ! -f "$cross/CMakeCache.txt" ] || [ ! -f "$implib" ] || [ ! -x "$root/build/native/tools/ornamentgen" ]; then
  echo "make ornament: needs a cross build first (make, or make cross): found no $implib" >&2
  exit 1
fi
toys=${PLAY_TOYS:-$root/build/play/toys}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$(date +%s%N)
if [ "$folder" = "$root/ornaments/$name" ]; then
  built=$root/dist/$name.toy
  cmake --build "$cross" --target "$name" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
else
  tree=$root/build/ornament/$name
  dist=$tree/dist
  if ! grep -qs "^YW_ONE_ORNAMENT:PATH=$folder\$" "$tree/CMakeCache.txt"; then
    rm -rf "$tree"
    cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DYW_ONE_ORNAMENT:PATH="$folder" -DYW_NATIVE_BUILD_DIR="$root/build/native" -DYW_WUMPLE_IMPLIB="$implib" \
      -DYW_DIST_DIR="$dist" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  fi
  built=$dist/$name.toy
  cmake --build "$tree" --target "$name" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
mkdir -p "$toys"
cp "$built" "$toys/.$name.toy.part"
mv -f "$toys/.$name.toy.part" "$toys/$name.toy"
ended=$(date +%s%N)
printf 'built %s.toy in %d.%02d s; installed %s/%s.toy\n' "$name" $(((ended - started) / 1000000000)) \
  $(((ended - started) / 10000000 % 100)) "$toys" "$name"
