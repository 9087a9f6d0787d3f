#!/usr/bin/env bash
# Sixteen batch runs in one folder at once, four of each of four fixtures,
# five rounds: every report and results file is byte for byte the one the
# same run writes alone, no run folder or scratch file is left, and the
# user's own MEMBERS (a file in some rounds, a symbolic link in the others)
# and ARMOM$ are as they were.
# Usage: concurrent_runs.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
source=$2

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder

# fixture | program | input data file | options
fixtures=(
"L|ORVALDA1|tests/fixtures/lane_two_spans.dat|--nodal-moments yes"
"E|ORVALDA1|examples/three_span_bridge.dat|--nodal-moments yes"
"B|ORVALDB|examples/british_loading_bridge.dat|"
"T|ORVALDB|tests/fixtures/thirty_metres_c.dat|"
)
copies=4
rounds=5

# Run k of a fixture writes Fk.txt and Fk.json from F.dat.
run_one() {  # fixture-row k
    local letter program input options
    IFS='|' read -r letter program input options <<< "$1"
    # shellcheck disable=SC2086
    "$bin/$program" --input "$letter.dat" --report "$letter$2.txt" --results "$letter$2.json" $options \
        > "console_$letter$2.txt" 2>&1 < /dev/null 3<&-
}

copy_inputs() {
    local row letter program input options
    for row in "${fixtures[@]}"; do
        IFS='|' read -r letter program input options <<< "$row"
        cp "$source/$input" "$letter.dat"
    done
}

# Every run alone, one after the other.
mkdir alone && cd alone || exit 2
copy_inputs
for row in "${fixtures[@]}"; do
    for k in $(seq $copies); do
        run_one "$row" "$k" || fail "${row%%|*}$k alone: exit status $?"
    done
done
cd "$work" || exit 2

mkdir together && cd together || exit 2
copy_inputs
printf 'USER TARGET\n' > target.txt
mkfifo start.fifo
# Held open both ways: a run waits on it for its line, the test writes
# them all at once, so the sixteen start together however the shell
# schedules them.
exec 3<>start.fifo

for round in $(seq $rounds); do
    # The user's MEMBERS: a file in the first rounds, a link to their own
    # file in the later ones; ARMOM$ the other way round.
    rm -f MEMBERS 'ARMOM$'
    if [ "$round" -le 3 ]; then
        printf 'USER MEMBERS\n' > MEMBERS
        ln -s target.txt 'ARMOM$'
    else
        ln -s target.txt MEMBERS
        printf 'USER ARMOM$\n' > 'ARMOM$'
    fi
    rm -f ./*[0-9].txt ./*[0-9].json
    pids=()
    names=()
    for row in "${fixtures[@]}"; do
        for k in $(seq $copies); do
            { read -r _ <&3; run_one "$row" "$k"; } &
            pids+=($!)
            names+=("${row%%|*}$k")
        done
    done
    printf 'go\n%.0s' $(seq ${#pids[@]}) >&3
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || fail "round $round, ${names[$i]}: exit status $? -- $(tail -2 "console_${names[$i]}.txt")"
    done
    for name in "${names[@]}"; do
        cmp -s "../alone/$name.txt" "$name.txt" ||
            { diff <(cat -A "../alone/$name.txt") <(cat -A "$name.txt") | head -10
              fail "round $round: the report $name.txt differs from the run alone"; }
        cmp -s "../alone/$name.json" "$name.json" ||
            fail "round $round: the results $name.json differ from the run alone"
    done
    left=$(find . \( -name '.orvald-run.*' -o -name '*.tmp' -o -name 'AR*$' \) ! -name 'ARMOM$' | head -3)
    [ -z "$left" ] || fail "round $round: left behind: $left"
    if [ "$round" -le 3 ]; then
        [ -f MEMBERS ] && [ ! -L MEMBERS ] && [ "$(cat MEMBERS)" = "USER MEMBERS" ] ||
            fail "round $round: the user's file MEMBERS changed"
        [ -L 'ARMOM$' ] && [ "$(readlink 'ARMOM$')" = target.txt ] ||
            fail "round $round: the user's link ARMOM\$ changed"
    else
        [ -L MEMBERS ] && [ "$(readlink MEMBERS)" = target.txt ] ||
            fail "round $round: the user's link MEMBERS changed"
        [ -f 'ARMOM$' ] && [ "$(cat 'ARMOM$')" = 'USER ARMOM$' ] ||
            fail "round $round: the user's file ARMOM\$ changed"
    fi
    [ "$(cat target.txt)" = "USER TARGET" ] || fail "round $round: the file the user's link points to changed"
done
exec 3>&-
echo "PASS: $((rounds * copies * ${#fixtures[@]})) runs, each as alone"
