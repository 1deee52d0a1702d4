#!/usr/bin/env bash
# make watch NAME=Cane [FOLDER=DIR]: rebuilds one ornament (scripts/ornament.sh) whenever a
# file of its folder changes, so that the play window (make play) reloads it: save the picture
# in the paint program, and it is on the tree a few seconds later. Ctrl+C ends it.
# A change is noticed through inotifywait (inotify-tools) when it is there, else by looking at
# the folder's files (names, sizes, times) three times a second. A build that fails says why and
# the watch goes on; the window keeps playing the last good toy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-}
folder=${2:-$root/ornaments/$name}
if [ -z "$name" ] || [ ! -d "$folder" ]; then
  echo "usage: make watch NAME=Cane [FOLDER=DIR]   (found no folder $folder)" >&2
  exit 2
fi
stamp() { find "$folder" -type f -printf '%p %s %T@\n' | sort | md5sum; }
if command -v inotifywait >/dev/null; then
  wait_for_change() { inotifywait -qq -r -t 10 -e close_write,moved_to,create,delete,attrib "$folder" || true; }
  how="inotifywait"
else
  wait_for_change() { sleep 0.3; }
  how="a look at its files three times a second"
fi
echo "watching $folder ($how); Ctrl+C ends it"
last=""
while true; do
  now=$(stamp)
  if [ "$now" != "$last" ]; then
    last=$now
    bash "$root/scripts/ornament.sh" "$name" "$folder" || echo "make watch: $name.toy not built; fix it and save again" >&2
  fi
  wait_for_change
  sleep 0.05 # a paint program may write a picture in more than one step
done
