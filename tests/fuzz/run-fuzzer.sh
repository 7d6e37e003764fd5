#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: first every input of its corpus in the
# repository (the seeds, and the inputs that once made it fail, kept there as regression
# cases), then new inputs for the given number of seconds. New inputs and any failing input
# go to the work directory, never into the repository.
# Usage: run-fuzzer.sh FUZZER CORPUS-DIR WORK-DIR [SECONDS]
set -u
fuzzer=$1 corpus=$2 work=$3 seconds=${4:-5}
if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
  echo "run-fuzzer: no corpus at $corpus" >&2
  exit 1
fi
rm -rf "$work/new"
mkdir -p "$work/new" "$work/found"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$work/found/" -print_final_stats=1 "$work/new" "$corpus" >"$work/log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  tail -n 60 "$work/log"
  echo "run-fuzzer: $(basename "$fuzzer") failed; the input is in $work/found/." >&2
  echo "Once the fault is mended, copy the input into $corpus/ as a regression case." >&2
  exit 1
fi
grep -E '^stat::number_of_executed_units|^Done' "$work/log" | tr '\n' ' '
echo
