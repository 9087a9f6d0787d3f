#!/usr/bin/env bash
# Shows that two builds compute the same results, bit for bit: run by hand
# after a change that must keep every result, with the build of the change
# and a build of the commit before it.
#
#   bench/compare_result_hashes.sh BUILD_A BUILD_B [bridges] [seed]
#
# Each build directory must hold bin/ORVALDA1, bin/ORVALDA2, bin/ORVALDB
# and bench/result_hashes (a build of an older commit gets result_hashes by
# copying bench/result_hashes.cpp, tests/support/random_bridges.h (before
# it was shared with the tests: bench/random_bridges.h) and the
# result_hashes lines of bench/CMakeLists.txt into its tree). The inputs
# are the random bridges BUILD_A's result_hashes draws (300 by default,
# each as a file of ORVALDA1 and one of ORVALDB) and every example, fixture
# and benchmark bridge of this tree. For each input it compares
#   - the hashes result_hashes prints (every truck position record and
#     every engine result, in float and in double), and
#   - whole runs: ORVALDA1 (which goes on as ORVALDA2) or ORVALDB, once
#     without and once with --results, and once with --results and every
#     design option (--influence-lines --critical-placement --deflections
#     --combinations examples/combinations.json --design-report): the
#     report, the results file, the design report, the console output and
#     the exit status, byte for byte.
# It prints the counts and every difference, and exits 1 when there is one.
set -uo pipefail
[ $# -ge 2 ] || { sed -n 2,24p "$0"; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
build_a=$(cd "$1" && pwd)
build_b=$(cd "$2" && pwd)
bridges=${3:-300}
seed=${4:-2026}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/inputs"
"$build_a/bench/result_hashes" inputs "$work/inputs" "$bridges" "$seed"
for f in "$here"/examples/*.dat "$here"/docs/examples/*.dat "$here"/tests/fixtures/*.dat \
         "$here"/tests/fuzz/corpus/*.dat "$here"/bench/*.dat; do
    cp "$f" "$work/inputs/$(basename "$(dirname "$f")")_$(basename "$f")"
done
inputs=("$work"/inputs/*.dat)

# The hashes, with the file names as each build sees them.
(cd "$work/inputs" && "$build_a/bench/result_hashes" hash *.dat) > "$work/hashes_a.txt"
(cd "$work/inputs" && "$build_b/bench/result_hashes" hash *.dat) > "$work/hashes_b.txt"
records=$(awk '$3 == "records" { n += $4 } END { print n + 0 }' "$work/hashes_a.txt")
lines=$(wc -l < "$work/hashes_a.txt")
doubles=$(grep -c ' guard double' "$work/hashes_a.txt")
differences=0
if ! cmp -s "$work/hashes_a.txt" "$work/hashes_b.txt"; then
    echo "hashes differ:"
    diff "$work/hashes_a.txt" "$work/hashes_b.txt" | head -40
    differences=$((differences + 1))
fi

# A file whose counts line holds four counts is ORVALDB's.
program_of() {
    local counts
    counts=$(sed -n 3p "$1" | tr -cd ',' | wc -c)
    if [ "$counts" -eq 3 ]; then echo ORVALDB; else echo ORVALDA1; fi
}

# One whole run in a folder of its own: report, results, console, status.
run_once() {
    local build=$1 input=$2 dir=$3 results=$4
    mkdir -p "$dir"
    cp "$input" "$dir/input.dat"
    local program
    program=$(program_of "$input")
    local args=(--input input.dat --report report.txt)
    [ "$program" = ORVALDA1 ] && args+=(--nodal-moments yes)
    [ "$results" = no ] || args+=(--results results.json)
    [ "$results" = design ] && args+=(--influence-lines --critical-placement --deflections
        --combinations "$here/examples/combinations.json" --design-report design.txt)
    (cd "$dir" && "$build/bin/$program" "${args[@]}" < /dev/null > console.txt 2>&1; echo "$?" > status.txt)
}

runs=0
for input in "${inputs[@]}"; do
    name=$(basename "$input" .dat)
    for results in no yes design; do
        run_once "$build_a" "$input" "$work/runs_a/$name.$results" "$results"
        run_once "$build_b" "$input" "$work/runs_b/$name.$results" "$results"
        runs=$((runs + 1))
        for file in report.txt results.json design.txt console.txt status.txt; do
            a="$work/runs_a/$name.$results/$file"
            b="$work/runs_b/$name.$results/$file"
            [ -e "$a" ] || [ -e "$b" ] || continue
            if ! cmp -s "$a" "$b"; then
                echo "run $name (--results $results): $file differs"
                differences=$((differences + 1))
            fi
        done
    done
done
statuses=$(cat "$work"/runs_a/*/status.txt | sort | uniq -c | awk '{ printf "%s%s x %s", sep, $1, $2; sep = ", " }')

echo "inputs: ${#inputs[@]} files ($bridges random bridges as ORVALDA1 and ORVALDB files, seed $seed, and the tree's example, fixture and benchmark files)"
echo "hashes: $lines lines, $records records (position records, envelopes and engine results), precision guard chose double for $doubles files"
echo "whole runs: $runs per build (exit statuses: $statuses), report, results file, design report, console and status compared"
echo "differences: $([ "$differences" -eq 0 ] && echo none || echo "$differences")"
[ "$differences" -eq 0 ]
