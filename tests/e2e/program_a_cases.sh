#!/usr/bin/env bash
# End-to-end cases of ORVALDA1 driven through standard input, as an engineer
# would script a run. Usage: program_a_cases.sh ORVALDA1 FIXTURES_DIR CASE
set -u
exe=$1
fixtures=$2
case_name=$3

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder

# Program A's report is followed by program B's two printer lines when no
# analysis of program B is asked for.
expect_report() {  # expected-file report-file
    report_without_program_b "$1" > expected.txt
    expect_same_file expected.txt "$2" "report differs from $1"
}

case "$case_name" in
echo_small)
    # The whole report of a bridge without trucks is the input echo.
    cp "$fixtures/echo_small.dat" .
    printf '\nF\nreport.txt\necho_small.dat\n' | "$exe" > console.txt || fail "exit status $?"
    expect_report "$fixtures/echo_small.expected.txt" report.txt
    ;;
two_trucks)
    # The report ends with the two truck sections worked out by hand, after
    # the input echo.
    cp "$fixtures/two_trucks.dat" .
    printf '\nF\nreport.txt\ntwo_trucks.dat\n' | "$exe" > console.txt || fail "exit status $?"
    expected="$fixtures/two_trucks.expected_trucks.txt"
    size=$(wc -c < "$expected")
    head -n -2 report.txt | tail -c "$size" > trucks.txt
    expect_same_file "$expected" trucks.txt "truck sections differ from $expected"
    grep -q '    Beam Moment of Inertia based on average of adj. nodal values' report.txt ||
        fail "the echo does not precede the truck sections"
    ;;
name_as_typed_and_members_left)
    # "f" selects a file; the input file name is used exactly as typed (path,
    # mixed case) and shown so in the heading; MEMBERS, handed to program B
    # with the records, is gone when program B has ended.
    mkdir Sub
    cp "$fixtures/echo_small.dat" Sub/Echo_Small.DAT
    printf '\nf\nreport.txt\n./Sub/Echo_Small.DAT\n' | "$exe" > console.txt || fail "exit status $?"
    grep -q '^         input data file: \./Sub/Echo_Small\.DATDONE BY:' report.txt ||
        fail "heading does not show the name as typed: $(grep 'input data file' report.txt)"
    expect_no_scratch_left
    ;;
answers_left_for_next_program)
    # A question reads exactly its own line: the answer after the input file
    # name is still there for the program that follows.
    cp "$fixtures/echo_small.dat" .
    rest=$(printf '\nF\nreport.txt\necho_small.dat\nY\n' | { "$exe" > console.txt; cat; })
    [ "$rest" = "Y" ] || fail "expected the next program to find \"Y\", found \"$rest\""
    ;;
destination_repeats_until_p_or_f)
    # "X" repeats the question, lower-case "p" selects the printer (a stand-in
    # lp on PATH receives the report); no file name is asked.
    cp "$fixtures/echo_small.dat" .
    mkdir bin
    printf '#!/bin/sh\ncat > "%s/printed.txt"\n' "$work" > bin/lp
    chmod +x bin/lp
    printf '\nX\np\n\necho_small.dat\n' | PATH="$work/bin:$PATH" "$exe" > console.txt || fail "exit $?"
    [ "$(grep -o 'DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F)' console.txt | wc -l)" = 2 ] ||
        fail "destination question not shown twice"
    grep -q 'OUTPUT FILE NAME' console.txt && fail "a file name was asked for the printer"
    [ "$(grep -o 'NAME OF INPUT FILE' console.txt | wc -l)" = 2 ] ||
        fail "an empty input file name did not repeat the question"
    expect_report "$fixtures/echo_small.expected.txt" printed.txt
    ;;
printer_missing_stops_before_input)
    # "P" with no lp on PATH.
    cp "$fixtures/echo_small.dat" .
    mkdir bin
    printf '\nP\necho_small.dat\n' | PATH="$work/bin" "$exe" > console.txt
    expect_exit_status $? 4
    grep -q 'cannot start the print queue command lp' console.txt ||
        fail "no message about the print queue: $(cat console.txt)"
    grep -q 'NAME OF INPUT FILE' console.txt && fail "the input file was asked after the printer failed"
    expect_no_scratch_left
    ;;
end_of_answers_stops)
    printf '\nF\n' | "$exe" > console.txt
    expect_exit_status $? 5
    grep -q 'end of console input' console.txt || fail "no end-of-input message: $(tail -3 console.txt)"
    ;;
missing_input_file)
    printf '\nF\nreport.txt\nno_such_file.dat\n' | "$exe" > console.txt
    expect_exit_status $? 4
    grep -q 'no_such_file.dat' console.txt || fail "message does not name the file"
    expect_no_scratch_left
    ;;
bad_input_stops_after_echo)
    # A support joint beyond the last joint: the message names file, line and item.
    sed 's/^4$/9/' "$fixtures/echo_small.dat" > bad.dat
    printf '\nF\nreport.txt\nbad.dat\n' | "$exe" > console.txt
    expect_exit_status $? 1
    grep -q 'input data file "bad.dat", line 23 (supports): expected a support joint within 1..4, found 9' console.txt ||
        fail "unexpected message: $(tail -2 console.txt)"
    grep -q 'RUN STOPPED: input data file "bad.dat"' report.txt || fail "report does not say the run stopped"
    expect_no_scratch_left
    ;;
unstable_structure)
    # No supports at all: a mechanism.
    sed -e 's/^4,1,3,1,0$/4,0,0,0,0/' -e '/^HINGES$/,$d' "$fixtures/echo_small.dat" > free.dat
    printf 'SUPPORTS\n' >> free.dat
    # The console says why; the report ends with the same two lines after
    # "RUN STOPPED", so the echo cannot pass for a complete report.
    printf '\nF\nreport.txt\nfree.dat\n' | "$exe" > console.txt
    expect_exit_status $? 3
    cause='no joint is supported: the whole beam can move without straining'
    tail -3 console.txt > last.txt
    printf '\nSTRUCTURE UNSTABLE;NO SOLUTION\n%s\n' "$cause" | cmp -s - last.txt ||
        fail "console does not end with the unstable lines: $(cat -A last.txt)"
    tail -2 report.txt > last_report.txt
    printf 'RUN STOPPED: STRUCTURE UNSTABLE;NO SOLUTION\n%s\n' "$cause" | cmp -s - last_report.txt ||
        fail "report does not end with the unstable lines: $(cat -A last_report.txt)"
    expect_no_scratch_left
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
