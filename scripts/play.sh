#!/usr/bin/env bash
# make play: the play window under Wine on the user's display, with the toys of dist/.
#   build/play/Wumple.exe          the stand-in host, beside
#   build/play/toys/*.toy          every toy of dist/ (its toy box)
#   build/play/play.saved          the scene Ctrl+S saves and the next start opens
#   build/play/play.scene          the scene script of what was played (Ctrl+R, and on closing)
#   build/wine-prefix/             the project's one Wine prefix, kept from run to run (the
#                                  one scripts/wumple.sh uses)
# PLAY_SCENE and PLAY_RECORD name other files (relative to build/play).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "make play: no X display (DISPLAY is not set); the window needs one" >&2
  exit 1
fi
folder=$root/build/play
mkdir -p "$folder/toys"
cp "$root/dist/Wumple.exe" "$folder/"
rm -f "$folder"/toys/*.toy
cp "$root"/dist/*.toy "$folder/toys/"
export WINEDEBUG=-all
source "$root/scripts/wine-prefix.sh"
yw_wine_prefix "make play" "$root/build/wine-prefix"
cd "$folder"
exec wine Wumple.exe --play "${PLAY_SCENE:-play.saved}" --record "${PLAY_RECORD:-play.scene}"
