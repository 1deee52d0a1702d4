#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json (what make native, sanitize, cross and
# fuzz-build run). When the ornament kit refuses a folder, its message is one line among a
# build's hundred; so when the build fails, the kit's messages (the lines that name a file or
# folder of ornaments/, as "ornaments/NAME...: ...") are said once more at the end, after the
# build tools' own lines. Its warnings are repeated the same way when the build succeeds.
#
#   scripts/build.sh PRESET JOBS [-DNAME=VALUE...] [BUILD-OPTION...]
#
# -D options go to the configure step, the rest to cmake --build (--target NAME, say). The
# whole output is kept in build/PRESET.log. The exit status is the build's.
set -uo pipefail
usage="usage: scripts/build.sh PRESET JOBS [-DNAME=VALUE...] [BUILD-OPTION...]"
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  echo "$usage"
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
if [ $# -lt 2 ]; then
  echo "$usage" >&2
  exit 2
fi
preset=$1 jobs=$2
shift 2
configure=() build=()
for option in "$@"; do
  case $option in
    -D*) configure+=("$option") ;;
    *) build+=("$option") ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2
mkdir -p build
log=build/$preset.log

{
  cmake --preset "$preset" "${configure[@]}" &&
    cmake --build --preset "$preset" -j "$jobs" "${build[@]}"
} 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

# The kit's lines, each once, in the order they came.
kit=$(grep -E '^ornaments/[^ :]*(:[0-9]+)?: ' "$log" | awk '!seen[$0]++')
if [ -n "$kit" ]; then
  if [ "$status" -ne 0 ]; then
    echo
    echo "The build stopped: the ornament kit says (the whole output is in $log)"
  else
    echo
    echo "The ornament kit's warnings (the whole output is in $log):"
  fi
  printf '%s\n' "$kit"
fi
exit "$status"
