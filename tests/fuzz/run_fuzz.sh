#!/usr/bin/env bash
# Runs the input reader fuzz target for a bounded time on a copy of the seed
# corpus: run_fuzz.sh FUZZER SECONDS
set -euo pipefail
fuzzer=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/corpus/* "$work"/
"$fuzzer" -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" 2>"$work/fuzz.log" || { tail -40 "$work/fuzz.log"; exit 1; }
grep -E 'stat::number_of_executed_units' "$work/fuzz.log" || true
echo "fuzz: no crash in ${seconds} s"
