#!/usr/bin/env bash
# Runs every fuzz target of <build folder>/fuzz for <seconds> each, from its committed seed corpus
# (fuzz/corpus/<name>) into a work corpus in the build folder, and prints per target the
# executions per second, the coverage reached (libFuzzer's cov: edges and ft: features) and the
# corpus size. A crash stops with its input in <build folder>/fuzz/crashes/; keep it in the
# target's seed corpus once fixed.
# Usage: fuzz/run.sh <build folder> <seconds>
set -euo pipefail
build=$1 seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
crashes=$build/fuzz/crashes
mkdir -p "$crashes"

printf '%-16s %10s %8s %8s %8s\n' target 'execs/s' cov ft corpus
status=0
for program in "$build"/fuzz/fuzz_*; do
  name=${program##*/fuzz_}
  work=$build/fuzz/corpus/$name
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 -print_final_stats=1
           -artifact_prefix="$crashes/$name-")
  [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
  log=$build/fuzz/$name.log
  if ! "$program" "${options[@]}" "$work" "$here/corpus/$name" >"$log" 2>&1; then
    echo "$name: found a fault; see $log and $crashes/" >&2
    status=1
    continue
  fi
  stat() { sed -n "s/^stat::$1: *//p" "$log"; }
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-16s %10s %8s %8s %8s\n' "$name" "$(stat average_exec_per_sec)" "${cov:-?}" "${ft:-?}" \
    "$(find "$work" -type f | wc -l)"
done
exit $status
