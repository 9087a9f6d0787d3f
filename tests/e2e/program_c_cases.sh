#!/usr/bin/env bash
# End-to-end cases of ORVALDB driven through standard input.
# Usage: program_c_cases.sh ORVALDB FIXTURES_DIR CASE
set -u
exe=$1
fixtures=$2
case_name=$3

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder
report_tool=$(dirname "$exe")/orvald-report

run() {  # input-file: answers the questions for a report in report.txt
    printf '\nF\nreport.txt\n%s\n' "$1" | "$exe" > console.txt
}

# The scratch files live in the run's folder, which goes with them; none
# of their names is made in the working directory.
no_scratch_left() {
    for f in ARMOM\$ ARSHR\$ AREAC\$ ARCON\$ MEMBERS; do
        [ -e "$f" ] && fail "$f left behind"
    done
    no_run_folder_left
}

no_run_folder_left() {
    local left
    left=$(find . -maxdepth 1 -name '.orvald-run.*' | head -3)
    [ -z "$left" ] || fail "run folder left behind: $left"
}

# The report's last lines after a stop: an empty line, then RUN STOPPED.
expect_stop() {  # message
    grep -qxF "$1" console.txt || fail "console does not say: $1; it ends: $(tail -3 console.txt)"
    tail -1 report.txt | grep -qxF "RUN STOPPED: $1" ||
        fail "report does not end with the stop: $(tail -2 report.txt | cat -A)"
}

# The report line that starts with the given fields (blanks squeezed).
row() {  # table-title first-fields
    awk -v title="$1" -v start="$2" '
        index($0, title) { t = 1; next }
        /MAXIMUM AND MINIMUM/ { t = 0 }
        t { line = $0; gsub(/ +/, " ", line); sub(/^ /, "", line)
            if (index(line, start) == 1) { print line; exit } }' report.txt
}

case "$case_name" in
simple_span)
    # The whole report, worked out by hand (simple_span_c.derivation.md);
    # the scratch files and MEMBERS are gone afterwards.
    cp "$fixtures/simple_span_c.dat" .
    run simple_span_c.dat || fail "exit status $?"
    with_date "$fixtures/simple_span_c.expected.txt" > expected.txt
    expect_same_file expected.txt report.txt "report differs from simple_span_c.expected.txt"
    no_scratch_left
    tail -2 console.txt | head -1 | grep -qx 'EXIT PROGRAM' || fail "no EXIT PROGRAM: $(tail -3 console.txt)"
    ;;
thirty_metres)
    # A 30 m span crossed by a 10 m truck (100 kN in front, 10 kN behind):
    # INT(30 + 10 + 2) x 1.64 = 68.88, 69 positions, so the position progress
    # shows 25 and 50. Moment at joint 2 (0.5 m): largest with the front axle
    # at 1/1.64 m (position 2), 100 x 0.5 x (30 - 0.61) / 30 = 49.0, printed at
    # 0.6. Shear right of joint 1 and the reaction there: 100 with the axle on
    # joint 1 (position 1, printed 0.0); both first 0 at position 67, the rear
    # axle off the bridge (66 / 1.64 = 40.24). Largest reaction at joint 3:
    # front axle at 49 / 1.64 = 29.88, rear at 19.88:
    # (100 x 29.88 + 10 x 19.88) / 30 = 106.2.
    cp "$fixtures/thirty_metres_c.dat" .
    run thirty_metres_c.dat || fail "exit status $?"
    grep -qx 'DISTANCE FROM LEFT 25  50 ' console.txt || fail "position progress: $(grep DISTANCE console.txt)"
    [ "$(row 'MOMENTS' '2 2 ')" = "2 2 0.5 49.0 0.6 0.0 0.0" ] || fail "moment row: $(row MOMENTS '2 2 ')"
    [ "$(row 'SHEARS' '1 ')" = "1 0.0 100.0 0.0 0.0 40.2" ] || fail "shear row: $(row SHEARS '1 ')"
    [ "$(row 'VERTICAL REACTIONS' '1 ')" = "1 0.0 100.0 0.0 0.0 40.2" ] ||
        fail "reaction row 1: $(row 'VERTICAL REACTIONS' '1 ')"
    [ "$(row 'VERTICAL REACTIONS' '3 ')" = "3 30.0 106.2 29.9 0.0 0.0" ] ||
        fail "reaction row 3: $(row 'VERTICAL REACTIONS' '3 ')"
    # Spacings in metres as read, under the heading at column 12.
    grep -qx '           DISTANCE BETWEEN AXLES(meters)' report.txt || fail "spacing heading"
    grep -qx '         10.00' report.txt || fail "spacing line"
    grep -qx '    10.00     100.00  ' report.txt || fail "loads line"
    no_scratch_left
    ;;
users_files_of_scratch_names)
    # The user's own entries under the scratch files' names are never
    # opened: a folder, a link to a full device, a file, each in turn beside
    # the run, which writes the report it writes alone and leaves the entry
    # as it was.
    cp "$fixtures/thirty_metres_c.dat" .
    run thirty_metres_c.dat || fail "the plain run: exit status $?"
    mv report.txt alone.txt
    while IFS='|' read -r what make check; do
        [ -z "$what" ] && continue
        eval "$make"
        run thirty_metres_c.dat || fail "$what: exit status $?"
        cmp -s alone.txt report.txt || fail "$what: the report differs from the run without it"
        eval "$check" || fail "$what: it changed"
        rm -rf 'ARMOM$' 'ARSHR$' 'AREAC$' MEMBERS kept.bin
        no_scratch_left
    done <<'ROWS'
a folder named ARMOM$|mkdir 'ARMOM$' && touch 'ARMOM$/inside'|[ -d 'ARMOM$' ] && [ "$(ls -A 'ARMOM$')" = inside ]
a link ARSHR$ to a full device|ln -s /dev/full 'ARSHR$'|[ -L 'ARSHR$' ] && [ "$(readlink 'ARSHR$')" = /dev/full ]
a folder named MEMBERS|mkdir MEMBERS|[ -d MEMBERS ] && [ -z "$(ls -A MEMBERS)" ]
a file named AREAC$, longer than the run's|head -c 100000 /dev/zero > 'AREAC$' && cp 'AREAC$' kept.bin|cmp -s 'AREAC$' kept.bin
ROWS
    ;;
unstable_structure)
    # One support only: the beam turns about it. The stop comes before any
    # scratch file exists.
    sed -e 's/^3,0,2,0$/3,0,1,0/' -e '/^3$/d' "$fixtures/thirty_metres_c.dat" > one_support.dat
    run one_support.dat
    expect_exit_status $? 3
    grep -qx 'STRUCTURE UNSTABLE;NO SOLUTION' console.txt || fail "console: $(tail -3 console.txt)"
    grep -qx 'RUN STOPPED: STRUCTURE UNSTABLE;NO SOLUTION' report.txt || fail "report: $(tail -3 report.txt)"
    grep -q 'TRUCK LOADING' console.txt && fail "the truck started on an unstable structure"
    no_scratch_left
    ;;
program_a_file)
    # An input file of program A (five counts, analysis flags): its fifth
    # count stands where program C's symmetry label belongs.
    cp "$fixtures/two_trucks.dat" .
    run two_trucks.dat
    expect_exit_status $? 1
    expect_stop 'input data file "two_trucks.dat", line 3 (symmetry): expected the label of the symmetry joint, found the number "2"; are there more than four counts?'
    no_scratch_left
    ;;
results_overflow)
    # An axle of 3e38 kN on the 10 m simple span: the moment at mid-span,
    # P L / 4 = 7.5e38 kN.m, lies beyond the largest real the report can
    # print (3.4e38). The run stops before the envelope tables, naming the
    # truck and its axle load; the scratch files go.
    sed 's/^100$/3e38/' "$fixtures/simple_span_c.dat" > big_axle.dat
    run big_axle.dat
    expect_exit_status $? 1
    expect_stop 'input data file "big_axle.dat", line 16 (truck 1): the truck 1 results exceed 3.40282e+38, the largest real the report can print: its largest load, the load of axle 1 of 3e+38 kN, is too large for this beam'
    grep -q 'MAXIMUM AND MINIMUM' report.txt && fail "an envelope table was printed"
    no_scratch_left
    ;;
lines_left_unread)
    # A line after the truck: the run reads no more, completes and says so
    # once on the console, not on the report.
    { cat "$fixtures/simple_span_c.dat"; echo 'A SECOND TRUCK,1'; } > more.dat
    run more.dat || fail "exit status $?"
    warning='WARNING: input data file "more.dat", line 17: the input goes on after the last section the run reads; from here on it is ignored'
    [ "$(grep -cxF "$warning" console.txt)" = 1 ] || fail "console does not warn once: $(tail -12 console.txt)"
    grep -q 'input goes on' report.txt && fail "the report holds the warning"
    no_scratch_left
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
if [ -f report.txt ]; then
    refusal=$(report_tool_refusal "$report_tool" report.txt)
    [ -z "$refusal" ] || fail "$refusal"
fi
echo "PASS: $case_name"
