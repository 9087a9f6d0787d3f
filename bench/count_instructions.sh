#!/usr/bin/env bash
# Counts instructions under callgrind (exact, so the figures hold on a busy
# machine) and prints one table: builds the Release programs, runs ORVALDA1
# (and the ORVALDA2 it hands over to) on the benchmark and the large bridge
# with and without their truck, ORVALDB on the same bridges and trucks
# (bench/*_bridge_c.dat), then formats report numbers alone, counts the
# lane loading, and last sets the benchmark bridge's whole run beside the
# same run of programs linked with a shared runtime.
#   bench/count_instructions.sh [BUILD_DIR]
#
# System calls: those of a batch run (--input, --report) of the same input,
# both programs of it, counted by strace -f -c; by kind for the benchmark
# bridge.
#
# Net per position: the run with the truck minus the same run without it,
# divided by the truck positions, so it holds the truck's echo, envelope
# and report. Per printed row: the envelope tables' printing divided by the
# rows they print. Peak memory: the largest resident size of a native run.
#
# The design options (batch runs of ORVALDA1 and ORVALDA2 on the benchmark
# bridge): each option's extra instructions over the same run with --results
# alone, its computing (the option's own functions, inclusive), its writing
# (the results document's text, the hand-over of the document to ORVALDA2
# and its reading back, and the recording of the influence lines and of
# the trucks' deflection tables, which writes their text) and the whole run
# (its computing, its tables in the results document, their hand-over and
# their JSON text), each also as a multiple of the truck envelope's own cost
# (net per position x positions, above); then the results file's bytes and
# the native run's peak memory.
#
# ORVALDB keeps every position's results in its scratch files and reads
# each file back once: its instructions per stored value (positions x
# values per position) stay level from the benchmark to the large bridge,
# and its whole run is set beside ORVALDA1's whole run on the same bridge.
# Its heap peak (massif) follows the result points, not the positions: the
# benchmark bridge under a truck ten times as long (one spacing of 3000 m)
# has ten times the positions and the same heap peak.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")  # the runs happen in another folder
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
programA="$build/bin/ORVALDA1"
programC="$build/bin/ORVALDB"
bench="$build/bench/format_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Release programs of this tree built with the CMake option $2 into
# BUILD_DIR-$1 (ORVALDA1, ORVALDA2 and ORVALDB alone); prints that folder.
variantBuild() {
    local folder="$build-$1" target
    for target in ORVALDA1 ORVALDA2 ORVALDB; do
        bash "$here/scripts/build.sh" --target $target "$folder" -DCMAKE_BUILD_TYPE=Release \
            -DBRIDGE_TESTS=OFF -DBRIDGE_BENCH=OFF -DBRIDGE_REPORT_TOOL=OFF "$2" >/dev/null
    done
    echo "$folder"
}
sharedBuild=$(variantBuild shared-runtime -DBRIDGE_STATIC_RUNTIME=OFF)

# The same bridge without its truck: no truck count, no truck section.
withoutTruck() {
    awk 'NR == 3 { n = split($0, f, ","); f[n] = 0; $0 = f[1]; for (i = 2; i <= n; ++i) $0 = $0 "," f[i] }
         /^SUPPORTS$/ { print; getline; print; exit } { print }' "$1"
}

# Sum of the calls to, or of the inclusive cost of calls to, the functions
# whose names hold $2 in the callgrind file $1: the functions themselves,
# not what is declared inside them (a lambda in runLaneLoading<float> is
# named "bridge::runLaneLoading<float>(...)::{lambda()#1}..." and is part of
# its inclusive cost already).
calls() {
    awk -v name="$2" '/^cfn=/ { at = index($0, name); hit = at > 0 && substr($0, at) !~ /\)( const)?::/; next }
        hit && /^calls=/ { split($0, f, "[= ]"); n += f[2]; hit = 0 } END { print n + 0 }' "$1"
}
inclusive() {
    awk -v name="$2" '/^cfn=/ { at = index($0, name); hit = at > 0 && substr($0, at) !~ /\)( const)?::/; next }
        hit && /^calls=/ { getline; n += $2; hit = 0 } END { printf "%.0f\n", n }' "$1"
}

# The system calls of a batch run of the program $2 on the input file
# $1.dat in $work, both programs of it (strace -f -c), with a new report
# file: sets syscalls to their number ("-" without strace) and leaves their
# counts by kind in $work/$1.syscalls.
systemCalls() {
    local name=$1 program=$2
    syscalls=-
    command -v strace >/dev/null || return 0
    rm -f "$work/$name.batch.report"
    (cd "$work" && strace -f -c -o "$name.syscalls" "$program" --input "$name.dat" \
        --report "$name.batch.report" >/dev/null 2>&1 </dev/null)
    syscalls=$(awk '$NF == "total" { print $4 }' "$work/$name.syscalls")
}

# Runs the program $2 (ORVALDA1 unless given) on the input file $1 in
# $work; sets total, positions, printing, rows, peak, wall (seconds of a
# native run) and syscalls (of its batch run) for it.
run() {
    local input=$1 program=${2:-$programA} name
    name=$(basename "$input" .dat)
    [ "$input" -ef "$work/$name.dat" ] || cp "$input" "$work/$name.dat"
    rm -f "$work/$name".cg.*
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
    local measured
    measured=$(cd "$work" && printf "$answers" | /usr/bin/time -f '%M %e' "$program" 2>&1 >/dev/null | tail -1)
    peak=${measured% *}
    wall=${measured#* }
    systemCalls "$name" "$program"
}

printf '%-34s %13s %9s %12s %6s %10s %8s %10s %9s\n' "ORVALDA1 run" "instructions" "positions" \
    "net/position" "rows" "per row" "wall s" "peak KiB" "syscalls"
declare -A net withTruck positionsOf
for bridge in benchmark large; do
    withoutTruck "$here/bench/${bridge}_bridge.dat" > "$work/${bridge}_no_truck.dat"
    run "$work/${bridge}_no_truck.dat"
    base=$total
    printf '%-34s %13d %9s %12s %6s %10s %8s %10d %9s\n' "$bridge bridge, no truck" $total - - - - \
        $wall $peak $syscalls
    run "$here/bench/${bridge}_bridge.dat"
    net[$bridge]=$(( (total - base) / positions ))
    positionsOf[$bridge]=$positions
    withTruck[$bridge]=$total
    printf '%-34s %13d %9d %12d %6d %10d %8s %10d %9s\n' "$bridge bridge, with truck" $total $positions \
        ${net[$bridge]} $rows $((printing / rows)) $wall $peak $syscalls
done
awk -v l=${net[large]} -v b=${net[benchmark]} \
    'BEGIN { printf "%-34s %13.2f\n", "large / benchmark, net/position", l / b }'

# The benchmark bridge's batch run, ORVALDA1 and ORVALDA2, by kind of call.
if [ -s "$work/benchmark_bridge.syscalls" ]; then
    echo
    printf '%-34s %13s\n' "system calls, benchmark bridge" "calls"
    awk '/^-/ { rule++; next } rule == 1 && NF >= 5 { print $NF, $4 }' "$work/benchmark_bridge.syscalls" |
        sort -k2,2nr -k1,1 | awk '{ printf "%-34s %13d\n", $1, $2 }'
fi

# The design options on the benchmark bridge, in batch runs with --results;
# sets total (the whole run, ORVALDA1 and ORVALDA2) and the callgrind file.
batchRun() {  # name options...
    local name=$1
    shift
    cp "$here/bench/benchmark_bridge.dat" "$work/design.dat"
    (cd "$work" && valgrind --tool=callgrind --trace-children=yes --dump-before=execve \
        --compress-strings=no --compress-pos=no --callgrind-out-file="$name.cg.%p" "$programA" \
        --input design.dat --report "$name.report" --results "$name.json" "$@" >/dev/null 2>&1)
    cat "$work/$name".cg.* > "$work/$name.cg"
    total=$(awk '/^summary: / { n += $2 } END { printf "%.0f\n", n }' "$work/$name.cg")
    cmp -s "$work/$name.report" "$work/base.report" 2>/dev/null || [ "$name" = base ] ||
        { echo "the report of $* differs from the report without it" >&2; exit 1; }
    writing=0
    for function in '=bridge::recordInfluenceLines(' 'bridge::RunResults::complete' \
        'bridge::RunResults::handOverBytes' 'bridge::RunResults::continued' \
        'bridge::RunResults::putTextInSection('; do
        writing=$((writing + $(inclusive "$work/$name.cg" "$function")))
    done
    bytes=$(stat -c %s "$work/$name.json")
    peak=$(cd "$work" && /usr/bin/time -f '%M' "$programA" --input design.dat --report "$name.native.report" \
        --results "$name.native.json" "$@" 2>&1 >/dev/null | tail -1)
}
envelope=$((net[benchmark] * positionsOf[benchmark]))
batchRun base
base=$total
baseWriting=$writing
echo
printf '%-44s %13s %8s %13s %8s %13s %8s %11s %9s\n' "design option (benchmark bridge)" "computing" "x env" \
    "writing" "x env" "whole run" "x env" "file bytes" "peak KiB"
printf '%-44s %13s %8s %13s %8s %13s %8s %11d %9d\n' "(--results alone)" - - - - - - $bytes $peak
for option in "--influence-lines" "--critical-placement" "--deflections" "--influence-lines --critical-placement"; do
    name=$(echo "$option" | tr -d ' -')
    # shellcheck disable=SC2086
    batchRun "$name" $option
    computing=0
    case $option in *--influence-lines*) computing=$((computing + $(inclusive "$work/$name.cg" 'bridge::computeInfluenceLines<'))) ;; esac
    case $option in *--critical-placement*) computing=$((computing + $(inclusive "$work/$name.cg" 'bridge::findCriticalExtremes<'))) ;; esac
    # The deflections of every position and their extremes (the stepped
    # envelope of a run with --results joins its tables with their
    # concurrent values, not through joinExtremes).
    case $option in *--deflections*) computing=$((computing + $(inclusive "$work/$name.cg" '::collect(bridge::LoadCase') +
        $(inclusive "$work/$name.cg" 'bridge::joinExtremes('))) ;; esac
    whole=$((total - base))
    written=$((writing - baseWriting))
    awk -v n="$option" -v c=$computing -v t=$written -v w=$whole -v e=$envelope -v b=$bytes -v p=$peak \
        'BEGIN { printf "%-44s %13.0f %8.2f %13.0f %8.2f %13.0f %8.2f %11d %9d\n", n, c, c / e, t, t / e, w, w / e, b, p }'
done
printf '%-44s %13d\n' "truck envelope's own cost (net x positions)" $envelope

# The values ORVALDB stores per position: moment points, shear points and
# supports, from the counts and the intermediate points of the input file.
storedPerPosition() {
    awk -F, 'NR == 3 { joints = $1; supports = $3 } /^INTERMEDIATE POINTS/ { ni = $2 }
        /^SUPPORTS$/ { getline; n = split($0, s, ","); ends = (s[1] == 1) + (s[n] == joints) }
        END { print ni * (joints - 1) + joints + supports + joints - ends + supports }' "$1"
}

# Program C's file of the same bridge and truck: the counts without the
# truck count, no analysis flags.
asProgramC() {
    awk 'NR == 3 { n = split($0, f, ","); $0 = f[1]; for (i = 2; i < n; ++i) $0 = $0 "," f[i] }
         NR >= 5 && NR <= 8 { next } { print }' "$1"
}
for bridge in benchmark large; do
    cmp -s <(asProgramC "$here/bench/${bridge}_bridge.dat") "$here/bench/${bridge}_bridge_c.dat" || {
        echo "bench/${bridge}_bridge_c.dat is not bench/${bridge}_bridge.dat in program C's layout" >&2
        exit 1
    }
done

echo
# The largest heap of ORVALDB on the input file $1 (in $work), in bytes.
# Massif counts the allocations it intercepts in a shared C library: the
# ORVALDB of the shared runtime's build, whose allocations are the same.
heapPeak() {
    local name
    name=$(basename "$1" .dat)
    (cd "$work" && printf "\nF\n$name.heap.report\n$name.dat\n" | valgrind --tool=massif \
        --massif-out-file="$name.massif" "$sharedBuild/bin/ORVALDB" >/dev/null 2>&1)
    sed -n 's/^mem_heap_B=//p' "$work/$name.massif" | sort -n | tail -1
}

sed 's/^6$/3000/' "$here/bench/benchmark_bridge_c.dat" > "$work/long_truck_c.dat"
printf '%-34s %13s %9s %12s %10s %8s %8s %10s %11s %9s\n' "ORVALDB run" "instructions" "positions" \
    "values" "per value" "C / A" "wall s" "peak KiB" "heap bytes" "syscalls"
declare -A perValue
for bridge in benchmark large long_truck; do
    input="$here/bench/${bridge}_bridge_c.dat"
    [ $bridge = long_truck ] && input="$work/long_truck_c.dat"
    run "$input" "$programC"
    values=$(( positions * $(storedPerPosition "$input") ))
    perValue[$bridge]=$(awk -v t=$total -v v=$values 'BEGIN { printf "%.1f", t / v }')
    ratio=-
    [ -n "${withTruck[$bridge]:-}" ] &&
        ratio=$(awk -v c=$total -v a=${withTruck[$bridge]} 'BEGIN { printf "%.2f", c / a }')
    label="$bridge bridge"
    [ $bridge = long_truck ] && label="benchmark bridge, 10x truck"
    printf '%-34s %13d %9d %12d %10s %8s %8s %10d %11d %9s\n' "$label" $total $positions $values \
        ${perValue[$bridge]} $ratio $wall $peak "$(heapPeak "$input")" $syscalls
    [ -z "$(ls "$work" | grep -F '$')" ] || { echo "scratch files left behind" >&2; exit 1; }
done
awk -v l=${perValue[large]} -v b=${perValue[benchmark]} \
    'BEGIN { printf "%-34s %13.2f\n", "large / benchmark, per value", l / b }'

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

# Lane loading in ORVALDA2 on the benchmark bridge: LANE LOADING,Y with a
# lane section of W 9.3 kN/m and P 80 kN, "Y" at the question for the
# moments at every joint. Counted: the lane analysis alone (runLaneLoading
# and all it calls), its solves of one load case, each one substitution
# through the factor program A handed over, and its batched solves, each up
# to eight moving-load positions side by side (so no figure per solve: the
# two kinds differ); the wall time is the whole native run, truck included.
sed 's/^LANE LOADING,N$/LANE LOADING,Y/' "$here/bench/benchmark_bridge.dat" > "$work/lane_benchmark.dat"
printf 'LANE LOAD (kN/m) AND KNIFE EDGE LOAD (kN)\n9.3,80\n' >> "$work/lane_benchmark.dat"
lane_answers="\nF\nlane_benchmark.report\nlane_benchmark.dat\nY\n"
(cd "$work" && printf "$lane_answers" | valgrind --tool=callgrind --trace-children=yes \
    --dump-before=execve --compress-strings=no --compress-pos=no \
    --callgrind-out-file="lane.cg.%p" "$build/bin/ORVALDA1" >/dev/null 2>&1)
grep -q 'AT NODAL POINTS' "$work/lane_benchmark.report" || { echo "the lane run printed no nodal moments" >&2; exit 1; }
# ORVALDA2's own file: its only solves are the lane loading's.
lane_cg=$(grep -l '^cmd: .*ORVALDA2' "$work"/lane.cg.*)
lane=$(inclusive "$lane_cg" 'bridge::runLaneLoading<')
solves=$(calls "$lane_cg" '>::solveDisplacements()')
batches=$(calls "$lane_cg" '>::solveLoadCases(')
lane_wall=$(cd "$work" && printf "$lane_answers" | /usr/bin/time -f '%e' "$build/bin/ORVALDA1" 2>&1 >/dev/null | tail -1)
echo
printf '%-34s %13s %11s %14s %11s\n' "ORVALDA2 lane loading" "instructions" "one-case" "batched (<=8)" "run wall s"
printf '%-34s %13d %11d %14d %11s\n' "benchmark bridge, nodal moments" $lane $solves $batches $lane_wall

# --- The design values of ORVALDA2 (load combinations, lane deflections) ---
# The benchmark bridge with lane loading (W 9.3 kN/m, P 80 kN, the moments at
# every joint asked for) and a settlement of joint 51 by 10 mm, run in batch
# with its results file; then with --combinations examples/combinations.json
# (a service and an ultimate combination), then with --deflections as well.
# Each option's extra: the whole run's instructions (ORVALDA1 and ORVALDA2)
# less those of the run before it, split into the lane envelopes at every
# result point (recordLanePointEnvelopes), the effects at every point
# (recordPointEffects), the combining and the deflection table
# (finishDesignValues), the writing of the larger results file
# (RunResults::complete, the combinations' text, which finishDesignValues
# writes as it completes them, and the trucks' deflection tables, which
# ORVALDA1 writes as text where it records them), the trucks' deflections that --deflections asks of
# ORVALDA1 too (their computing as in the design option table above) and
# the rest (the larger document's keeping, hand-over to ORVALDA2 and
# freeing, the trucks' deflection tables among it); "own" is the extra
# less its writing and the trucks' deflections, set beside the truck
# envelope's own cost above (net per position x positions, benchmark bridge).
sed 's/^LANE LOADING,N$/LANE LOADING,Y/; s/^SETTLEMENT,N$/SETTLEMENT,Y/' "$here/bench/benchmark_bridge.dat" \
    > "$work/design_benchmark.dat"
printf 'LANE LOAD (kN/m) AND KNIFE EDGE LOAD (kN)\n9.3,80\nSETTLEMENT DISPLACEMENTS,N\n"PIER 5",1\n51,-0.01\n' \
    >> "$work/design_benchmark.dat"
# Runs ORVALDA1 in batch on the design benchmark with the options given;
# sets total, positions and parts (the counts of the split above) for it.
design_run() {  # name options...
    local name=$1
    shift
    (cd "$work" && valgrind --tool=callgrind --trace-children=yes --dump-before=execve --compress-strings=no \
        --compress-pos=no --callgrind-out-file="$name.cg.%p" "$programA" --input design_benchmark.dat \
        --report "$name.report" --nodal-moments yes --results "$name.json" "$@" >/dev/null 2>&1) ||
        { echo "the design run $name failed" >&2; exit 1; }
    [ "$name" = design_base ] || cmp -s "$work/$name.report" "$work/design_base.report" ||
        { echo "the design run $name changed the report" >&2; exit 1; }
    cat "$work/$name".cg.* > "$work/$name.cg"
    total=$(awk '/^summary: / { n += $2 } END { print n + 0 }' "$work/$name.cg")
    positions=$(calls "$work/$name.cg" 'bridge::placeAxles<')
    parts=()
    for function in 'bridge::recordLanePointEnvelopes<' 'bridge::recordPointEffects<' \
        'bridge::finishDesignValues(' 'bridge::RunResults::complete'; do
        parts+=("$(inclusive "$work/$name.cg" "$function")")
    done
    parts+=($(( $(inclusive "$work/$name.cg" '::collect(bridge::LoadCase') +
        $(inclusive "$work/$name.cg" 'bridge::joinExtremes(') )))
    # The combinations' text, written as they are completed, and the trucks'
    # deflection tables, written as text where ORVALDA1 records them, are
    # writing.
    local text deflectionText
    text=$(inclusive "$work/$name.cg" 'bridge::writeCombinationText(')
    deflectionText=$(inclusive "$work/$name.cg" 'bridge::RunResults::putTextInSection(')
    parts[2]=$(( parts[2] - text ))
    parts[3]=$(( parts[3] + text + deflectionText ))
}
design_run design_base
envelope=$(( ${net[benchmark]} * positions ))
echo
printf '%-28s %11s %11s %10s %10s %9s %10s %10s %10s %8s %7s\n' "ORVALDA2 design values" "instructions" "extra" \
    "lane env." "effects" "combining" "writing" "truck defl." "other" "own/env" "all/env"
printf '%-28s %11d\n' "lane+settlement, --results" $total
before=$total
beforeParts=("${parts[@]}")
for option in combinations deflections; do
    if [ $option = combinations ]; then
        design_run design_combinations --combinations "$here/examples/combinations.json"
        label="  + --combinations (2)"
    else
        design_run design_deflections --combinations "$here/examples/combinations.json" --deflections
        label="  + --deflections (lane)"
    fi
    extra=$(( total - before ))
    delta=()
    for i in 0 1 2 3 4; do delta+=($(( parts[i] - beforeParts[i] ))); done
    other=$(( extra - delta[0] - delta[1] - delta[2] - delta[3] - delta[4] ))
    own=$(( extra - delta[3] - delta[4] ))
    printf '%-28s %11d %11d %10d %10d %9d %10d %10d %10d %8s %7s\n' "$label" $total $extra "${delta[0]}" \
        "${delta[1]}" "${delta[2]}" "${delta[3]}" "${delta[4]}" $other \
        "$(awk -v o=$own -v e=$envelope 'BEGIN { printf "%.2f", o / e }')" \
        "$(awk -v o=$extra -v e=$envelope 'BEGIN { printf "%.2f", o / e }')"
    before=$total
    beforeParts=("${parts[@]}")
done
printf '%-28s %11d\n' "truck envelope (net x pos.)" $envelope

# The runtime linked into the programs: wholly static (the Release default),
# the C++ runtime alone static (-DBRIDGE_STATIC_LIBC=OFF), all shared
# (-DBRIDGE_STATIC_RUNTIME=OFF); each variant's programs in a build folder
# of its own beside BUILD_DIR. Counted: ORVALDA1 --version
# (the start alone), the benchmark bridge without and with its truck (both
# programs), and the system calls of its batch run.
echo
printf '%-34s %13s %13s %13s %8s %9s\n' "runtime linked" "--version" "no truck" "whole run" "wall s" \
    "syscalls"
for variant in "static||" "static C++ runtime|-DBRIDGE_STATIC_LIBC=OFF|cxx-runtime" \
               "shared|-DBRIDGE_STATIC_RUNTIME=OFF|shared-runtime"; do
    IFS='|' read -r label option folder <<< "$variant"
    programs=$build
    [ -n "$option" ] && programs=$(variantBuild "$folder" "$option")
    valgrind --tool=callgrind --callgrind-out-file="$work/version.cg" "$programs/bin/ORVALDA1" --version \
        >/dev/null 2>&1
    version=$(sed -n 's/^summary: //p' "$work/version.cg")
    run "$work/benchmark_no_truck.dat" "$programs/bin/ORVALDA1"
    noTruck=$total
    run "$here/bench/benchmark_bridge.dat" "$programs/bin/ORVALDA1"
    printf '%-34s %13d %13d %13d %8s %9s\n' "$label" $version $noTruck $total $wall $syscalls
done
