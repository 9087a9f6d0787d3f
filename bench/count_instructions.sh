#!/usr/bin/env bash
# Counts instructions under callgrind (exact, so the figures hold on a busy
# machine) and prints one table: builds the Release programs, runs ORVALDA1
# (and the ORVALDA2 it hands over to) on the benchmark and the large bridge
# with and without their truck, then formats report numbers alone.
#   bench/count_instructions.sh [BUILD_DIR]
#
# Net per position: the run with the truck minus the same run without it,
# divided by the truck positions, so it holds the truck's echo, envelope
# and report. Per printed row: the envelope tables' printing divided by the
# rows they print. Peak memory: the largest resident size of a native run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
program="$build/programa/ORVALDA1"
[ -x "$build/bin/ORVALDA1" ] && program="$build/bin/ORVALDA1"
bench="$build/bench/format_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same bridge without its truck: no truck count, no truck section.
withoutTruck() {
    awk 'NR == 3 { n = split($0, f, ","); f[n] = 0; $0 = f[1]; for (i = 2; i <= n; ++i) $0 = $0 "," f[i] }
         /^SUPPORTS$/ { print; getline; print; exit } { print }' "$1"
}

# Sum of the calls to, or of the inclusive cost of calls to, functions
# whose names match $2 in the callgrind file $1.
calls() {
    awk -v name="$2" '/^cfn=/ { hit = index($0, name) > 0; next }
        hit && /^calls=/ { split($0, f, "[= ]"); n += f[2]; hit = 0 } END { print n + 0 }' "$1"
}
inclusive() {
    awk -v name="$2" '/^cfn=/ { hit = index($0, name) > 0; next }
        hit && /^calls=/ { getline; n += $2; hit = 0 } END { print n + 0 }' "$1"
}

# Runs ORVALDA1 on the input file $1 in $work; sets total, positions,
# printing, rows and peak for it.
run() {
    local input=$1 name
    name=$(basename "$input" .dat)
    [ "$input" -ef "$work/$name.dat" ] || cp "$input" "$work/$name.dat"
    local answers="\nF\n$name.report\n$name.dat\n"
    # ORVALDA1 replaces itself with ORVALDA2: its counts are written just
    # before, ORVALDA2's into a file of their own; the run is both.
    (cd "$work" && printf "$answers" | valgrind --tool=callgrind --trace-children=yes \
        --dump-before=execve --compress-strings=no --compress-pos=no \
        --callgrind-out-file="$name.cg.%p" "$program" >/dev/null 2>&1)
    cat "$work/$name".cg.* > "$work/$name.cg"
    total=$(awk '/^summary: / { n += $2 } END { print n + 0 }' "$work/$name.cg")
    positions=$(calls "$work/$name.cg" 'bridge::placeAxles<')
    printing=$(inclusive "$work/$name.cg" 'bridge::printTruckEnvelope(')
    # Envelope rows: the lines of five or more numbers after the first table title.
    rows=$(awk '/MAXIMUM AND MINIMUM MOMENTS/ { on = 1 }
        on { n = 0; for (i = 1; i <= NF; ++i) if ($i ~ /^-?[0-9]+(\.[0-9]+)?$/) ++n; if (n >= 5) ++r }
        END { print r + 0 }' "$work/$name.report")
    peak=$(cd "$work" && printf "$answers" | /usr/bin/time -f %M "$program" 2>&1 >/dev/null | tail -1)
}

printf '%-34s %13s %9s %12s %6s %10s %10s\n' "ORVALDA1 run" "instructions" "positions" \
    "net/position" "rows" "per row" "peak KiB"
declare -A net
for bridge in benchmark large; do
    withoutTruck "$here/bench/${bridge}_bridge.dat" > "$work/${bridge}_no_truck.dat"
    run "$work/${bridge}_no_truck.dat"
    base=$total
    printf '%-34s %13d %9s %12s %6s %10s %10d\n' "$bridge bridge, no truck" $total - - - - $peak
    run "$here/bench/${bridge}_bridge.dat"
    net[$bridge]=$(( (total - base) / positions ))
    printf '%-34s %13d %9d %12d %6d %10d %10d\n' "$bridge bridge, with truck" $total $positions \
        ${net[$bridge]} $rows $((printing / rows)) $peak
done
awk -v l=${net[large]} -v b=${net[benchmark]} \
    'BEGIN { printf "%-34s %13.2f\n", "large / benchmark, net/position", l / b }'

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
echo
printf '%-40s %12s\n' "formatter" "instructions"
printf '%-40s %12d\n' "template, per moment row ($fields fields)" $((template / rows))
printf '%-40s %12d\n' "template, per formatted number" $((template / (rows * fields)))
printf '%-40s %12d\n' "free form, per formatted real" $((free / reals))
