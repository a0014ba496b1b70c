#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build folder for SECONDS each and
# prints the executions per target. Usage: fuzz/run.sh BUILD_FOLDER SECONDS
# The committed seed corpus stays as it is: each target grows a working copy
# inside the build folder. An input that crashes a target is copied into
# fuzz/regressions/TARGET/, which `make test` replays from then on.
set -uo pipefail

build=${1:?build folder}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(Base64Fuzz CipherFuzz ClientAnswerFuzz TableLoaderFuzz ServerRequestFuzz OutfitCodeFuzz TransferCodeFuzz
         PastedTextFuzz)
failed=0
summary=""
for t in "${targets[@]}"; do
  program="$build/bin/$t"
  [ -x "$program" ] || { echo "missing $program" >&2; failed=1; continue; }
  work="$build/fuzz-corpus/$t"
  crashes="$build/fuzz-crashes/$t"
  mkdir -p "$work" "$crashes"
  # Only what this run finds counts; earlier finds are in fuzz/regressions already.
  rm -f "$crashes"/*
  log="$build/fuzz-$t.log"
  echo "== $t: ${seconds}s"
  "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=""
  for crash in "$crashes"/*; do
    [ -f "$crash" ] || continue
    name=$(basename "$crash")
    cp -n "$crash" "$root/fuzz/regressions/$t/$name"
    found="$found $name"
  done
  if [ $status -ne 0 ] || [ -n "$found" ]; then
    failed=1
    echo "   FAILED (exit $status); new regression inputs:${found:- none}; see $log"
    tail -30 "$log"
  fi
  summary+=$(printf '%-20s %12s executions in %ss%s' "$t" "${runs:-?}" "$seconds" "${found:+  CRASHED}")$'\n'
done
echo
echo "$summary"
exit $failed
