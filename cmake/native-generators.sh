#!/bin/sh
# Brings the native build's generators and clips up to date for another build (the cross,
# sanitize and fuzz builds, and the tests that build the shipped files again), one such build
# at a time, by a lock in the native build's folder:
#
#   cmake/native-generators.sh CMAKE NATIVE_BUILD_DIR JOBS
#
# make test builds them itself first, and then runs the other builds beside the rest of the
# native build. It says so with YW_NATIVE_GENERATORS_BUILT=1: this script then does nothing,
# since a second make walking the native build's folder while that build writes in it is a race.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CMAKE NATIVE_BUILD_DIR JOBS" >&2; exit 2; }
if [ -n "${YW_NATIVE_GENERATORS_BUILT:-}" ]; then
  exit 0
fi
unset MAKEFLAGS MFLAGS MAKELEVEL
exec flock "$2/yw_generators.lock" "$1" --build "$2" --target yw_generators --parallel "$3"
