#!/usr/bin/env bash
# Runs each fuzz target for a while from its seed corpus and prints a table.
#   scripts/fuzz.sh BUILD_DIR SECONDS_EACH
# New inputs the fuzzer finds go to BUILD_DIR/corpus-<target>, never into the
# repository's seeds; a crash leaves its input in BUILD_DIR/crash-<target>-*.
set -uo pipefail
build=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
status=0
rows=()
for t in settings script particles; do
  work="$build/corpus-$t"
  mkdir -p "$work"
  log="$build/fuzz-$t.log"
  "$build/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/crash-$t-" "$work" "$src/tools/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  inputs=$(ls "$work" | wc -l)
  if [ $rc -eq 0 ]; then result=clean; else result="FAILED (see $log)"; status=1; fi
  rows+=("$(printf '%-10s %8s %12s %8s %8s  %s' "$t" "${seconds}s" "${runs:-?}" "${cov:-?}" "$inputs" "$result")")
done
printf '%-10s %8s %12s %8s %8s  %s\n' target time runs coverage corpus result
printf '%s\n' "${rows[@]}"
exit $status
