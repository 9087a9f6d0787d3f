#!/usr/bin/env bash
# End-to-end cases of program B's lane loading through ORVALDA1, with the
# console answers scripted. The expected report text is worked out by hand
# in tests/fixtures/lane_loading.derivation.md.
# Usage: lane_cases.sh BIN_DIR FIXTURES_DIR CASE
set -u
bin=$1
fixtures=$2
case_name=$3

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder
question='DO YOU WANT + & - MOMENTS AT INTERIOR NODES(Y/N)'

# ORVALDA1 on a fixture with ENTER, F, report.txt, the file name, then the
# answers given (each on a line of its own).
run_fixture() {  # fixture answers...
    local fixture=$1
    shift
    cp "$fixtures/$fixture" .
    { printf '\nF\nreport.txt\n%s\n' "$fixture"; for answer in "$@"; do printf '%s\n' "$answer"; done; } |
        "$bin/ORVALDA1" > console.txt
}

# Program B's part of the report (from its first printer line on) against
# the text worked out by hand.
expect_program_b_part() {  # expected-file
    sed -n "/^${esc}t1\$/,\$p" report.txt > program_b_part.txt
    if ! cmp -s "$fixtures/$1" program_b_part.txt; then
        diff <(cat -A "$fixtures/$1") <(cat -A program_b_part.txt) | head -40
        fail "program B's part of the report differs from $1"
    fi
}

expect_closed_normally() {
    grep -q '^EXIT PROGRAM$' console.txt || fail "no EXIT PROGRAM on the console"
    expect_no_scratch_left
    return 0
}

questions_asked() { grep -c "^$question" console.txt; }

case "$case_name" in
simple_span)
    # A reply other than Y or N repeats the question; "y" is taken as "Y":
    # the envelopes, the extents and the moments at every joint.
    run_fixture lane_simple_span.dat maybe y || fail "exit status $?"
    expect_program_b_part lane_simple_span.expected_b.txt
    [ "$(questions_asked)" = 2 ] || fail "the question was not asked twice"
    grep -q '^                  influence coefficients$' console.txt || fail "no influence scan on the console"
    expect_closed_normally
    ;;
two_spans_no_nodal_moments)
    # "N" ends lane loading: no extents, no moments at every joint.
    run_fixture lane_two_spans.dat N || fail "exit status $?"
    expect_program_b_part lane_two_spans.expected_b.txt
    grep -q 'influence coefficients' console.txt && fail "the influence scan ran after N"
    expect_closed_normally
    ;;
answers_end_at_question)
    # No answer to the question: the run stops with a message naming it, the
    # tables already printed stay, the report says the run stopped.
    run_fixture lane_two_spans.dat && fail "exit status 0"
    grep -qF "end of console input while waiting for an answer to \"$question\"" console.txt ||
        fail "no message about the question: $(tail -2 console.txt)"
    tail -1 report.txt | grep -qF "RUN STOPPED: end of console input while waiting for an answer to \"$question\"" ||
        fail "report does not end with the stop: $(tail -1 report.txt)"
    grep -q '        JOINT No.  9  REACTION = 105.4' report.txt || fail "the reaction table is lost"
    expect_no_scratch_left
    ;;
bad_lane_section)
    # A malformed or missing lane section stops with the line, the section
    # and the item expected; nothing of it is echoed.
    while IFS='|' read -r command message; do
        [ -z "$command" ] && continue
        sed -e "$command" "$fixtures/lane_two_spans.dat" > bad.dat
        printf '\nF\nreport.txt\nbad.dat\nN\n' | "$bin/ORVALDA1" > console.txt && fail "[$command] exit status 0"
        grep -qF "input data file \"bad.dat\", $message" console.txt ||
            fail "[$command] console lacks: $message -- $(tail -2 console.txt)"
        grep -qF "RUN STOPPED: input data file \"bad.dat\", $message" report.txt ||
            fail "[$command] report lacks the stop: $(tail -1 report.txt)"
        grep -q 'LANE LOADING ###' report.txt && fail "[$command] the lane loads were echoed"
        expect_no_scratch_left "[$command]"
    done <<'ROWS'
s/^9.3,80$/9.3,8O/|line 21 (lane loading): expected the knife edge load (kN), found "8O"
s/^9.3,80$/9.3/|line 22 (lane loading): expected the knife edge load (kN), found the end of the file
/^LANE LOADS$/,$d|line 20 (lane loading): expected the label of the lane loading section, found the end of the file
ROWS
    ;;
lane_loads_overflow)
    # Lane loads whose results lie beyond the largest real the report can
    # print (3.4e38 kN.m) on the two spans of L = 6.2484 m: W = 3e38 kN/m
    # gives a support moment of W L^2 / 8 = 1.5e39; P = 3e38 kN a moment
    # under P of about 0.2 P L = 3.7e38. The loads are echoed, then the run
    # stops naming the larger effect (W L^2 against P L) before any
    # envelope table.
    while IFS='|' read -r command message; do
        [ -z "$command" ] && continue
        sed -e "$command" "$fixtures/lane_two_spans.dat" > bad.dat
        printf '\nF\nreport.txt\nbad.dat\nN\n' | "$bin/ORVALDA1" > console.txt
        expect_exit_status $? 1 "[$command]"
        grep -qF "input data file \"bad.dat\", $message" console.txt ||
            fail "[$command] console lacks: $message -- $(tail -2 console.txt)"
        tail -1 report.txt | grep -qxF "RUN STOPPED: input data file \"bad.dat\", $message" ||
            fail "[$command] report does not end with the stop: $(tail -1 report.txt)"
        grep -q 'LANE LOADING ###' report.txt || fail "[$command] the lane loads were not echoed"
        grep -q 'POSITIVE MOMENT (kN.m)' report.txt && fail "[$command] an envelope table was printed"
        [ -e MEMBERS ] && fail "[$command] MEMBERS left behind"
    done <<'ROWS'
s/^9.3,80$/3e38,80/|line 21 (lane loading): the lane loading results exceed 3.40282e+38, the largest real the report can print: its largest load, the uniform lane load of 3e+38 kN/m, is too large for this beam
s/^9.3,80$/9.3,3e38/|line 21 (lane loading): the lane loading results exceed 3.40282e+38, the largest real the report can print: its largest load, the knife edge load of 3e+38 kN, is too large for this beam
ROWS
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
