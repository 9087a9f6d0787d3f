#!/usr/bin/env bash
# End-to-end cases of the hand-over from ORVALDA1 to ORVALDA2, driven through
# standard input as an engineer would script a run.
# Usage: program_b_cases.sh BIN_DIR FIXTURES_DIR CASE [DUMP_BIN_DIR]
# BIN_DIR holds ORVALDA1 and ORVALDA2; DUMP_BIN_DIR their test builds that
# write the state they hand over and receive.
set -u
bin=$1
fixtures=$2
case_name=$3
dump_bin=${4:-}

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder
report_tool=$bin/orvald-report

# Runs ORVALDA1 on a fixture with the answers ENTER, F, report.txt, the file.
run_file() {  # fixture [answers after the file name]
    cp "$fixtures/$1" .
    printf '\nF\nreport.txt\n%s\n%s' "$1" "${2:-}" | "$bin/ORVALDA1" > console.txt
}

case "$case_name" in
dead_two_spans | dead_spring | settlement_middle | settlement_determinate | prestress_two_spans)
    run_file "$case_name.dat" || fail "exit status $?"
    expect_program_b_part "$fixtures/$case_name.expected_b.txt" report.txt
    grep -q '^EXIT PROGRAM$' console.txt || fail "no EXIT PROGRAM on the console"
    expect_no_scratch_left
    ;;
no_flags)
    # No flag "Y": program B adds only its two printer lines after program
    # A's report (the echo, byte for byte), says EXIT PROGRAM, removes MEMBERS.
    run_file echo_small.dat || fail "exit status $?"
    report_without_program_b "$fixtures/echo_small.expected.txt" > expected.txt
    expect_same_file expected.txt report.txt "report differs"
    grep -q '^EXIT PROGRAM$' console.txt || fail "no EXIT PROGRAM on the console"
    expect_no_scratch_left
    ;;
through_terminal)
    # The answers typed at a terminal (a pseudo-terminal) instead of piped:
    # program B's part of the report is the same.
    cp "$fixtures/dead_two_spans.dat" .
    printf '\nF\nreport.txt\ndead_two_spans.dat\n' | script -qec "$bin/ORVALDA1" /dev/null > console.txt ||
        fail "exit status $?"
    grep -q 'EXIT PROGRAM' console.txt || fail "no EXIT PROGRAM on the terminal"
    expect_program_b_part "$fixtures/dead_two_spans.expected_b.txt" report.txt
    expect_no_scratch_left
    ;;
by_hand)
    # ORVALDA2 on its own, with no hand-over or a made-up one: it says who
    # starts it, refuses its command line (status 2) and creates or removes
    # nothing.
    mkdir empty && cd empty || exit 2
    touch keep.txt
    for args in "" "--hand-over 0" "--hand-over 99" "--hand-over x"; do
        # shellcheck disable=SC2086
        "$bin/ORVALDA2" $args < /dev/null > ../console.txt 2>&1
        expect_exit_status $? 2 "'$args'"
        grep -q 'ORVALDA2 is started by ORVALDA1' ../console.txt || fail "no clear message with '$args'"
        [ "$(ls -A)" = keep.txt ] || fail "files changed with '$args': $(ls -A)"
    done
    ;;
program_b_missing)
    # ORVALDA1 without ORVALDA2 beside it: the stop names ORVALDA2, the
    # report keeps program A's part and says the run stopped.
    mkdir alone && cp "$bin/ORVALDA1" alone/
    cp "$fixtures/echo_small.dat" .
    printf '\nF\nreport.txt\necho_small.dat\n' | alone/ORVALDA1 > console.txt
    expect_exit_status $? 4
    grep -q "cannot start program B \"$work/alone/ORVALDA2\"" console.txt ||
        fail "message does not name ORVALDA2: $(tail -2 console.txt)"
    grep -q 'RUN STOPPED: cannot start program B' report.txt || fail "report does not say the run stopped"
    grep -q '    Beam Moment of Inertia based on average of adj. nodal values' report.txt ||
        fail "program A's part of the report is lost"
    expect_no_scratch_left
    ;;
printer_one_job)
    # "P": a stand-in lp first on PATH stores what it receives; the one job
    # holds program A's echo and program B's printer lines.
    cp "$fixtures/echo_small.dat" .
    mkdir bin
    printf '#!/bin/sh\necho job >> "%s/jobs.txt"\ncat > "%s/printed.txt"\n' "$work" "$work" > bin/lp
    chmod +x bin/lp
    printf '\nP\necho_small.dat\n' | PATH="$work/bin:$PATH" "$bin/ORVALDA1" > console.txt || fail "exit $?"
    [ "$(cat jobs.txt)" = job ] || fail "expected one print job, found: $(cat jobs.txt)"
    report_without_program_b "$fixtures/echo_small.expected.txt" > expected.txt
    expect_same_file expected.txt printed.txt "printed job differs"
    ;;
printer_refuses)
    # lp that fails: program B waits for it and says so; the report was not
    # printed, so the run ends with the status of a file that cannot be written.
    cp "$fixtures/echo_small.dat" .
    mkdir bin
    printf '#!/bin/sh\ncat > /dev/null\nexit 3\n' > bin/lp
    chmod +x bin/lp
    printf '\nP\necho_small.dat\n' | PATH="$work/bin:$PATH" "$bin/ORVALDA1" > console.txt
    expect_exit_status $? 4
    grep -q 'the print queue refused the report (lp ended with status 3)' console.txt ||
        fail "no message about lp: $(tail -3 console.txt)"
    ;;
handover_exact)
    # Springs, a hinge, symmetry and a truck: what program B received equals
    # what program A handed over, bit for bit, and program B reads on at the
    # line right after the truck section.
    cp "$fixtures/handover.dat" .
    printf '\nF\nreport.txt\nhandover.dat\n' | "$dump_bin/ORVALDA1" > console.txt || fail "exit status $?"
    [ -s HANDOVER_A.txt ] && [ -s HANDOVER_B.txt ] || fail "no state dumps"
    cmp -s HANDOVER_A.txt HANDOVER_B.txt || { diff HANDOVER_A.txt HANDOVER_B.txt | head; fail "state differs"; }
    line=$(grep -n '^DEAD LOAD DISPLACEMENTS,N$' handover.dat | cut -d: -f1)
    byte=$(head -n $((line - 1)) handover.dat | wc -c)
    grep -qx "next item: byte $byte, line $line" HANDOVER_B.txt ||
        fail "program B does not read on at byte $byte, line $line: $(grep 'next item' HANDOVER_B.txt)"
    grep -qx 'hingeCount 1' HANDOVER_B.txt && grep -qx 'springCount 1' HANDOVER_B.txt &&
        grep -qx 'symmetryJoint 3' HANDOVER_B.txt || fail "dump lacks the fixture's counts"
    grep -q 'BRIDGE DEAD LOAD' report.txt || fail "the dead load section was not read"
    ;;
bad_input)
    # One row per fault in program B's sections: how all_sections.dat is
    # spoilt into bad.dat, and the message expected on the console and after
    # "RUN STOPPED:" on the report. Program A's part of the report stays as a
    # good run writes it.
    # The rows of results beyond the largest real the report can print
    # (3.4e38), on the two 10 m spans with EI = 3e6 kN.m^2: w = 3e38 kN/m
    # gives the support moment w L^2 / 8 = 3.75e39, on one span alone
    # w L^2 / 16 = 1.9e39 (a concentrated load P at mid-span gives only
    # 3 P L / 32 = 2.8e38 for P = 3e38: those results fit); primary moments
    # M0 = 3e38 a secondary moment of -1.5 M0 = -4.5e38 over the middle
    # support; a settlement D = -1e36 m there a reaction of 6 EI D / L^3 =
    # 1.8e40. Each names the load whose magnitude times its reach (L^2 for a
    # load per length, L for a force, 0 for a force on a rigid support) is
    # the largest.
    cp "$fixtures/all_sections.dat" .
    cp all_sections.dat bad.dat  # the echo's heading names the input file
    printf '\nF\ngood.txt\nbad.dat\n' | "$bin/ORVALDA1" > good_console.txt || fail "good run: exit $?"
    sed -n "1,/^${esc}t1\$/p" good.txt > program_a_part.txt
    spoil() { sed -e "$1" all_sections.dat > bad.dat; }
    # 89 partial uniform loads beside the 2 rows of the dead load on all members.
    too_many_rows() {
        { sed -n '1,24p' all_sections.dat | sed 's/^12,1,1$/12,1,89/'
          for _ in $(seq 89); do echo '1,UNIF,1,0,10'; done
          sed -n '26,$p' all_sections.dat; } > bad.dat
    }
    while IFS='|' read -r command message; do
        [ -z "$command" ] && continue
        eval "$command"
        printf '\nF\nreport.txt\nbad.dat\n' | "$bin/ORVALDA1" > console.txt
        status=$?
        [ $status = 1 ] || fail "[$command] exit status $status"
        grep -qF "input data file \"bad.dat\", $message" console.txt ||
            fail "[$command] console lacks: $message -- $(tail -2 console.txt)"
        grep -qF "RUN STOPPED: input data file \"bad.dat\", $message" report.txt ||
            fail "[$command] report lacks the stop: $(tail -1 report.txt)"
        sed -n "1,/^${esc}t1\$/p" report.txt > part.txt
        cmp -s program_a_part.txt part.txt || fail "[$command] program A's part of the report changed"
        refusal=$(report_tool_refusal "$report_tool" report.txt)
        [ -z "$refusal" ] || fail "[$command] $refusal"
        expect_no_scratch_left "[$command]"
    done <<'ROWS'
spoil 's/^1,conc,10,5$/1,BEAM,10,5/'|line 25 (dead load): member load 1: expected the load type CONC or UNIF, found "BEAM"
spoil 's/^1,conc,10,5$/3,conc,10,5/'|line 25 (dead load): member load 1: expected a member within 1..2, found 3
spoil 's/^2,500.5$/4,500.5/'|line 23 (dead load): joint load 1: expected a joint within 1..3, found 4
spoil 's/^12,1,1$/12x,1,1/'|line 21 (dead load): expected the uniform dead load on all members (kN/m), found "12x"
spoil '24,$d'|line 24 (dead load): expected a label, found the end of the file
spoil 's/^1,conc,10,5$/1,conc,10,50/'|line 25 (dead load): member load 1: expected a distance from the member start within 0..10 m (the length of member 1), found 50
spoil 's/^1,conc,10,5$/1,conc,10,-0.5/'|line 25 (dead load): member load 1: expected a distance from the member start within 0..10 m (the length of member 1), found -0.5
spoil 's/^1,conc,10,5$/2,unif,4,-1,3/'|line 25 (dead load): member load 1: expected a start of the load within 0..10 m (the length of member 2), found -1
spoil 's/^1,conc,10,5$/2,unif,4,1,10.5/'|line 25 (dead load): member load 1: expected an end of the load within 0..10 m (the length of member 2), found 10.5
spoil 's/^1,conc,10,5$/2,unif,4,7,3/'|line 25 (dead load): member load 1: expected the start of the load (7 m) at or before its end, found the end at 3 m
spoil 's/^1,conc,10,5$/2,unif,4,\n7,\n3/'|line 27 (dead load): member load 1: expected the start of the load (7 m) at or before its end, found the end at 3 m
spoil 's/^12,1,1$/3e38,1,1/'|line 21 (dead load): the dead load results exceed 3.40282e+38, the largest real the report can print: its largest load, the uniform dead load on all members of 3e+38 kN/m, is too large for this beam
spoil 's/^1,conc,10,5$/2,unif,3e38,0,10/'|line 25 (dead load): the dead load results exceed 3.40282e+38, the largest real the report can print: its largest load, the intensity of member load 1 of 3e+38 kN/m, is too large for this beam
spoil 's/^100,100,100$/3e38,3e38,3e38/'|line 27 (prestressing): the prestressing results exceed 3.40282e+38, the largest real the report can print: its largest load, the primary moment at joint 1 of 3e+38 kN.m, is too large for this beam
spoil 's/^2,-0.01$/2,-1e36/'|line 30 (settlement): the settlement results exceed 3.40282e+38, the largest real the report can print: its largest load, the imposed displacement of settlement 1 of -1e+36 m, is too large for this beam
too_many_rows|line 113 (dead load): member load 89: the uniform load table holds 90 rows, 2 of them the dead load on all members
spoil '27,$d'|line 27 (prestressing): expected the primary moment at joint 1 (kN.m), found the end of the file
spoil 's/^100,100,100$/100,1OO,100/'|line 27 (prestressing): expected the primary moment at joint 2 (kN.m), found "1OO"
spoil 's/^2,-0.01$/5,-0.01/'|line 30 (settlement): settlement 1: expected a joint within 1..3, found 5
spoil '30,$d'|line 30 (settlement): expected an integer joint number of settlement 1, found the end of the file
spoil 's/^2,-0.01$/2,-0.0l/'|line 30 (settlement): expected the imposed displacement of settlement 1 (m, upward positive), found "-0.0l"
ROWS
    ;;
settlement_not_a_support)
    # The second settlement names a joint without a support: its message
    # ends the report after the echo, program B closes normally, status 1.
    sed -e 's/^PRESTRESSING,Y$/PRESTRESSING,N/' -e 's/^SETTLEMENT,N$/SETTLEMENT,Y/' -e '/^PRIMARY/,$d' \
        "$fixtures/prestress_two_spans.dat" > settle.dat
    printf 'SETTLEMENTS,Y\n"PIERS",2\n3,-0.01\n2,-0.01\n' >> settle.dat
    printf '\nF\nreport.txt\nsettle.dat\n' | "$bin/ORVALDA1" > console.txt
    expect_exit_status $? 1
    tail -3 report.txt > last.txt
    printf '%s\n' '         IMPOSED DISPL.: JOINT NO.  3     AMOUNT -.01 ' \
        '                         JOINT NO.  2     AMOUNT -.01 ' \
        'COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT' | cmp -s - last.txt ||
        fail "report does not end with the echo and the message: $(cat -A last.txt)"
    grep -q '^EXIT PROGRAM$' console.txt || fail "program B did not close normally"
    expect_no_scratch_left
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
