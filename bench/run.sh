#!/usr/bin/env bash
# `make bench`: every speed measurement, then one table of the targets (bench/report.py).
#   yw_bench         the Google Benchmark suites, five repetitions each, the search's pairs fifteen
#                    short ones (TreeFrameBench.cpp says why) (build/native)
#   load_time.py     the shipped toy against an empty one under Wine (build/cross, dist/)
#   LiveListSearch.exe  the live-list search against std::find in the 32-bit build, under Wine
#   OutlineScale.exe    the hit test's scaling in 32 bits against 64, in the 32-bit build, under Wine
#   compare_ima.py   the IMA ADPCM encoder against ffmpeg and sox
#   reload_in_xvfb.py  the toy maker's loop in the play window under Xvfb: a PNG saved, make
#                    watch's build, the window's reload, the new picture on the screen
# Each writes JSON and a log into build/bench/; the table is written there too, as
# report.json. Expects both presets built (the Makefile builds them first).
set -euo pipefail
cd "$(dirname "$0")/.."
native=build/native
out=build/bench
mkdir -p "$out"
rm -f "$out"/*.json # a step that fails this time must not report an old run

# The repetitions of all benchmarks interleaved in a random order, so that a minute in which the
# machine is busy falls on a benchmark and its baseline alike; on one core (YW_BENCH_CPU, the
# last one unless told), so that a run is not moved between cores and their caches.
cpu=${YW_BENCH_CPU:-$(($(nproc) - 1))}
echo "== yw_bench: the benchmark suites, 5 repetitions each (the search pairs 15), interleaved, on core $cpu (a few minutes; log: $out/yw_bench.log)"
YW_BENCH_SCRATCH="$out" taskset -c "$cpu" "$native/bench/yw_bench" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_out="$out/yw_bench.json" \
  --benchmark_out_format=json >"$out/yw_bench.log" 2>&1 ||
  { tail -20 "$out/yw_bench.log" >&2; echo "yw_bench failed (log: $out/yw_bench.log)" >&2; exit 1; }

echo "== load time under Wine: Yulewood.toy against an empty toy (log: $out/load_time.log)"
/usr/bin/python3 bench/load_time.py dist build/cross/bench/EmptyToy/EmptyToy.toy "$out/load_time.json" \
  >"$out/load_time.log" 2>&1 || echo "   failed: see $out/load_time.log"

# 25 repetitions: with 9, the worst row moved between 1.04 and 1.07 times std::find from run to
# run; with 25, between 1.02 and 1.04.
echo "== the live-list search in the 32-bit build under Wine, on core $cpu (log: $out/live_list_search32.log)"
( prefix=$(mktemp -d -t yw-search32.XXXXXX) &&
  WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" \
    taskset -c "$cpu" wine build/cross/bench/LiveListSearch.exe "$out/live_list_search32.json" 25 ${YW_BENCH_SEARCH:-}
  status=$?; WINEPREFIX="$prefix" wineserver -k 2>/dev/null; rm -rf "$prefix"; exit $status ) \
  >"$out/live_list_search32.log" 2>&1 || echo "   failed: see $out/live_list_search32.log"

echo "== the hit test's scaling in the 32-bit build under Wine, on core $cpu (log: $out/outline_scale32.log)"
( prefix=$(mktemp -d -t yw-scale32.XXXXXX) &&
  WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" \
    taskset -c "$cpu" wine build/cross/bench/OutlineScale.exe "$out/outline_scale32.json" 15
  status=$?; WINEPREFIX="$prefix" wineserver -k 2>/dev/null; rm -rf "$prefix"; exit $status ) \
  >"$out/outline_scale32.log" 2>&1 || echo "   failed: see $out/outline_scale32.log"

echo "== IMA ADPCM side by side: ours, ffmpeg, sox (log: $out/ima_compare.log)"
/usr/bin/python3 bench/compare_ima.py "$native/tools" "$native/generated/clips/masters" "$out/ima_compare.json" \
  >"$out/ima_compare.log" 2>&1 || echo "   failed: see $out/ima_compare.log"

echo "== the toy maker's loop: a saved PNG to the new picture on the tree, 7 rounds (log: $out/reload_loop.log)"
/usr/bin/python3 tests/play/reload_in_xvfb.py --root . --host dist/Wumple.exe --toys dist \
  --crash build/cross/brokentoys/crash.toy --rounds 7 --report "$out/reload_loop.json" \
  >"$out/reload_loop.log" 2>&1 || echo "   failed: see $out/reload_loop.log"

echo
/usr/bin/python3 bench/report.py "$out/yw_bench.json" --ima "$out/ima_compare.json" \
  --search32 "$out/live_list_search32.json" --scale32 "$out/outline_scale32.json" --load "$out/load_time.json" --reload "$out/reload_loop.json" --out "$out/report.json"
if [ "${YW_BENCH_CLIP_LIMIT:-0}" = 1 ]; then
  echo
  echo "== The toy's IMA ADPCM clips against the widest search (minutes)"
  /usr/bin/python3 bench/ima_clip_limit.py "$native/tools" "$native/generated/clips/masters" "$native/generated/clips"
fi
