#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build at once, each for SECONDS seconds (default 300), on
# its seeds (fuzz/seeds/<target>/) and on what earlier runs found (build/sanitize/fuzz/runs/<target>/
# corpus/), then prints a line per target: executions, speed, corpus size, and what it found.
# A target that finds a fault leaves the input in build/sanitize/fuzz/runs/<target>/artifacts/ and its
# log beside it; the script then exits with 1.
#
#   fuzz/run.sh [SECONDS]
#
# The targets and their longest inputs are the ones fuzz/CMakeLists.txt lists; the build writes
# them to build/sanitize/fuzz/targets.txt.
#
# YW_FUZZ_SEED=N fixes libFuzzer's random seed, so that a run from the same corpus takes the
# same inputs in the same order (make test uses it: a fresh clone fuzzes the same way each time).
#
# Every input gets at most 10 s and the process at most 1 GB of memory (-rss_limit_mb): an
# input that takes longer or more is a finding like a crash.
set -uo pipefail

usage="usage: fuzz/run.sh [SECONDS]"
case "${1:-}" in
  -h | --help) echo "$usage"; sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
if [ $# -gt 1 ] || ! [[ "${1:-300}" =~ ^[0-9]+$ ]]; then
  echo "$usage" >&2
  exit 2
fi
seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/sanitize/fuzz
runs=$bin/runs

if [ ! -f "$bin/targets.txt" ]; then
  echo "fuzz/run.sh: $bin/targets.txt is missing: build the fuzz targets first (make fuzz)" >&2
  exit 2
fi
targets=()
while read -r row; do
  [[ -z $row || $row == \#* ]] || targets+=("$row")
done <"$bin/targets.txt"

declare -A pids
for row in "${targets[@]}"; do
  read -r target max_len <<<"$row"
  program=$bin/fuzz_$target
  if [ ! -x "$program" ]; then
    echo "fuzz/run.sh: $program is missing: build the fuzz targets first (make fuzz)" >&2
    exit 2
  fi
  work=$runs/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  "$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 \
    -print_final_stats=1 ${YW_FUZZ_SEED:+-seed=$YW_FUZZ_SEED} -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$root/fuzz/seeds/$target" >"$work/log" 2>&1 &
  pids[$target]=$!
done

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each (logs: build/sanitize/fuzz/runs/TARGET/log)"
status=0
printf '  %-14s %14s %10s %8s  %s\n' target executions "exec/s" corpus result
for row in "${targets[@]}"; do
  read -r target _ <<<"$row"
  wait "${pids[$target]}"
  code=$?
  log=$runs/$target/log
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$runs/$target/corpus" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    result="nothing found"
  else
    status=1
    artifact=$(ls -t "$runs/$target/artifacts" 2>/dev/null | head -1)
    reason=$(grep -m1 -E 'ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error|property failed' "$log")
    result="FOUND (exit $code): ${reason:-see the log} -> artifacts/${artifact:-?}"
  fi
  printf '  %-14s %14s %10s %8s  %s\n' "$target" "${executions:-?}" "${speed:-?}" "$corpus" "$result"
done
exit $status
