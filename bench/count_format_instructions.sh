#!/usr/bin/env bash
# Counts the instructions spent per formatted report number under callgrind
# (exact, so the figures hold on a busy machine): builds the Release
# programs, then formats envelope moment rows through their template and
# reals in free form, counting only inside the formatter.
#   bench/count_format_instructions.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
bench="$build/bench/format_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions inside the functions matching $1 for: format_bench $2 $3.
counted() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$1" \
        "$bench" "$2" "$3" >/dev/null 2>&1
    sed -n 's/^summary: //p' "$work/out"
}

rows=20000
fields=6
reals=50000
template=$(counted 'bridge::formatTemplate*' template $rows)
free=$(counted 'bridge::freeForm*(float)' free $reals)
printf '%-40s %12s\n' "formatter" "instructions"
printf '%-40s %12d\n' "template, per moment row ($fields fields)" $((template / rows))
printf '%-40s %12d\n' "template, per formatted number" $((template / (rows * fields)))
printf '%-40s %12d\n' "free form, per formatted real" $((free / reals))
