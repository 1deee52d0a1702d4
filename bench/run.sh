#!/usr/bin/env bash
# `make bench`: the Google Benchmark suites, then the side-by-side comparisons.
# Expects the native preset built (the Makefile builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/native

echo "== Google Benchmark suites (${build}/bench/yw_bench)"
"${build}/bench/yw_bench" --benchmark_counters_tabular=true

echo
echo "== IMA ADPCM side by side on the encoder corpus: ours, ffmpeg (default, -trellis 8, -trellis 12), sox"
/usr/bin/python3 bench/compare_ima.py "${build}/tools" "${build}/generated/clips/masters" "${build}/bench/ima_compare.json"
if [ "${YW_BENCH_CLIP_LIMIT:-0}" = 1 ]; then
  echo
  echo "== The toy's IMA ADPCM clips against the widest search (minutes)"
  /usr/bin/python3 bench/ima_clip_limit.py "${build}/tools" "${build}/generated/clips/masters" "${build}/generated/clips"
fi
