#!/usr/bin/env bash
# The main job's last step: the demo scene in the stand-in host under Wine.
#
# tests/scenes/demo.scene builds the scene in one Wumple.exe process (the tree, ornaments of
# both kinds hung on its branches, one bounced off another, one dragged off and released),
# draws it and saves and closes it; tests/scenes/demo.2.scene, in a fresh process, opens the
# saved scene, checks that every ornament came back from its module to its place, and draws it
# again. The pictures go to dist/demo-before.png and dist/demo-after.png; the report lines are
# the scripts' notes, each printed only after the expectations before it held.
#
# Both stages run in one Wine prefix, build/demo-wine-prefix, made by the first demo and kept:
# the second stage needs a fresh process, not a fresh prefix, and the runner stops the prefix's
# wineserver and its processes after each stage (tests/scenes/run_scene.py).
#
# The demo runs again only when something it uses is newer than its last passing run (the
# shipped files, its scripts, the runner); else its report is that run's, and says so.
#   scripts/demo.sh [--again]     --again runs it whatever changed
set -euo pipefail
cd "$(dirname "$0")/.."

for f in dist/Wumple.exe dist/Yulewood.toy; do
  [ -f "$f" ] || { echo "demo: $f is missing; run make first" >&2; exit 1; }
done

work=build/demo
log=$work.log
passed=$work.passed # made by a passing run, dated when it started
uses=(dist/*.toy dist/Wumple.exe tests/scenes/demo*.scene tests/scenes/run_scene.py tests/wine/run-in-wine.sh
      scripts/demo.sh)

report() {
  echo "Demo scene under Wine (log: $log$1):"
  sed -n 's/^report: /  /p' "$log"
  echo "Pictures: dist/demo-before.png (before saving), dist/demo-after.png (reloaded in a fresh process)"
  echo "Shipped files in dist/:"
  ls -l dist/*.toy dist/Wumple.exe | awk '{printf "  %-22s %8d bytes\n", $NF, $5}'
}

if [ "${1:-}" != "--again" ] && [ -f "$passed" ] && [ -f dist/demo-before.png ] && [ -f dist/demo-after.png ] &&
   [ -z "$(find "${uses[@]}" -newer "$passed" 2>/dev/null)" ]; then
  report "; its last run, as nothing it uses has changed since: scripts/demo.sh --again runs it again"
  exit 0
fi
rm -f "$passed"
mkdir -p build
touch "$passed.new" # the time of the inputs this run sees
if ! /usr/bin/python3 tests/scenes/run_scene.py --host dist/Wumple.exe --toys dist \
      --scenes tests/scenes --wine tests/wine/run-in-wine.sh --wine-prefix build/demo-wine-prefix \
      --folder "$work" demo >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the demo scene failed (log above, files in $work)" >&2
  exit 1
fi
cp "$work/demo-before.png" dist/demo-before.png
cp "$work/demo-after.png" dist/demo-after.png
mv "$passed.new" "$passed"
report ""
