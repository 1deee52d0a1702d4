#!/usr/bin/env bash
# Runs one step of a build (a configure or a cmake --build: what the Makefile's targets run),
# its output kept in build/NAME.log as well as shown. When the ornament kit refuses a folder,
# its message is one line among a build's hundred; so when the step fails, the kit's messages
# (the lines that name a file or folder of ornaments/, "ornaments/NAME...: ...") are said once
# more at its end, after the build tools' own lines. Its warnings are repeated the same way
# when the step succeeds.
#
#   scripts/build.sh NAME COMMAND...      for example: scripts/build.sh native cmake --build --preset native
#
# The exit status is the command's.
set -uo pipefail
usage="usage: scripts/build.sh NAME COMMAND..."
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  echo "$usage"
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
if [ $# -lt 2 ] || ! [[ $1 =~ ^[A-Za-z0-9_-]+$ ]]; then
  echo "$usage" >&2
  exit 2
fi
name=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2
mkdir -p build
log=build/$name.log

"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

# The kit's lines, each once, in the order they came.
kit=$(grep -E '^ornaments/[^ :]*(:[0-9]+)?: ' "$log" | awk '!seen[$0]++')
if [ -n "$kit" ]; then
  echo
  if [ "$status" -ne 0 ]; then
    echo "The build stopped: the ornament kit says (the whole output is in $log)"
  else
    echo "The ornament kit's warnings (the whole output is in $log):"
  fi
  printf '%s\n' "$kit"
fi
exit "$status"
