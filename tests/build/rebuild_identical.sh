#!/usr/bin/env bash
# Builds the shipped files once more, from nothing, in a build tree of its own (another folder,
# as a CI machine would), and checks that each is byte for byte the one in dist/: the build
# puts no time, no path and no other accident of the moment into them.
#   rebuild_identical.sh SOURCE_DIR NATIVE_BUILD_DIR DIST_DIR WORK_DIR [JOBS]
# The second build runs the generators of NATIVE_BUILD_DIR, as the first one did.
# WORK_DIR is emptied first and removed when every file matched.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 SOURCE_DIR NATIVE_BUILD_DIR DIST_DIR WORK_DIR [JOBS]" >&2; exit 2; }
src=$1 native=$2 dist=$3 work=$4 jobs=${5:-4}
shipped=(Yulewood.toy Bauble.toy Star.toy Wumple.exe)

rm -rf "$work"
mkdir -p "$work"
echo "building the shipped files again in $work"
if ! cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
       -DCMAKE_BUILD_TYPE=Release -DYW_NATIVE_BUILD_DIR="$native" -DYW_DIST_DIR="$work/dist" \
       >"$work/configure.log" 2>&1 ||
   ! cmake --build "$work/build" -j "$jobs" --target Yulewood Bauble Star Wumple \
       >"$work/build.log" 2>&1; then
  tail -30 "$work/configure.log" "$work/build.log" 2>/dev/null >&2
  echo "the second build failed (logs in $work)" >&2
  exit 1
fi

differ=0
for name in "${shipped[@]}"; do
  if cmp -s "$dist/$name" "$work/dist/$name"; then
    echo "same bytes: $name ($(stat -c %s "$dist/$name") bytes)"
  else
    echo "DIFFERS: $name: $(cmp "$dist/$name" "$work/dist/$name" 2>&1 | head -1)" >&2
    differ=1
  fi
done
if [ $differ -ne 0 ]; then
  echo "a second build gave other bytes (kept in $work/dist)" >&2
  exit 1
fi
rm -rf "$work"
