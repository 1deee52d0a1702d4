#!/usr/bin/env bash
# make ornament NAME=Cane [FOLDER=DIR]: rebuilds one ornament toy in seconds and puts it where
# the play window looks, which then reloads it (make play; the README's "toy maker's loop").
#   ornaments/NAME/     built as the cross build's target NAME (build/cross, dist/NAME.toy)
#   FOLDER (elsewhere)  a folder named NAME anywhere, built on its own in a build folder of its
#                       own (ORNAMENT_BUILD, default build/ornament/NAME-<hash of the folder's
#                       path>; cmake/OneOrnament.cmake), against the cross build's Wumple.exe
# Only that ornament's generator, its resource compile and its link run: no clips, no unit
# suite, no other toy, no Wine, not even make's look at the generators' own build. Needs one
# cross build first (make, or make cross); after a change to the generators or the host, make
# again.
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
# The toy in build folder $1: after one full build of it there, only the ornament's own two
# targets, without what they depend on (make's NAME/fast): the generators, the host's import
# library and the toys' common code are as the last full build left them.
build_toy() {
  local marker=$1/.yw-ornament-$name-built
  if [ -f "$marker" ] && grep -q "^$name/fast:" "$1/Makefile"; then
    cmake --build "$1" --target "yw_ornament_${name}_files/fast" "$name/fast" >"$log" 2>&1 && return 0
  fi
  cmake --build "$1" --target "$name" >"$log" 2>&1 && touch "$marker"
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$(date +%s%N)
if [ "$folder" = "$root/ornaments/$name" ]; then
  built=$root/dist/$name.toy
  build_toy "$cross" || { cat "$log" >&2; exit 1; }
else
  tree=${ORNAMENT_BUILD:-$root/build/ornament/$name-$(printf '%s' "$folder" | md5sum | cut -c1-8)}
  dist=$tree/dist
  if ! grep -qs "^YW_ONE_ORNAMENT:PATH=$folder\$" "$tree/CMakeCache.txt"; then
    rm -rf "$tree"
    cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DYW_ONE_ORNAMENT:PATH="$folder" -DYW_NATIVE_BUILD_DIR="$root/build/native" -DYW_WUMPLE_IMPLIB="$implib" \
      -DYW_DIST_DIR="$dist" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  fi
  built=$dist/$name.toy
  build_toy "$tree" || { cat "$log" >&2; exit 1; }
fi
mkdir -p "$toys"
cp "$built" "$toys/.$name.toy.part"
mv -f "$toys/.$name.toy.part" "$toys/$name.toy"
ended=$(date +%s%N)
printf 'built %s.toy in %d.%02d s; installed %s/%s.toy\n' "$name" $(((ended - started) / 1000000000)) \
  $(((ended - started) / 10000000 % 100)) "$toys" "$name"
