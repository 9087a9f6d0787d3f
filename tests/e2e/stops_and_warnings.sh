#!/usr/bin/env bash
# The stops and warnings of ORVALDA1, one row each: the console answers, the
# input data file, the console line the user must see and what must hold of
# the files afterwards. Usage: stops_and_warnings.sh ORVALDA1 FIXTURES_DIR
set -u
exe=$1
fixtures=$2
. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
report_tool=$(dirname "$exe")/orvald-report

# Row fields, separated by "|":
#   name | INPUT: how it is made | answers (printf format) | console line | checks
# In the answers and the console line @WORK@ stands for the row's folder.
# Checks:
#   exitN          exit status N: 0 done, 1 bad input, 2 answers refused,
#                  4 file error (the statuses of --help)
#   same-input     INPUT is byte for byte as it was made
#   stopped        report.txt ends with "RUN STOPPED: " and the console line
#   complete       report.txt holds no "RUN STOPPED" and the console's last
#                  line names it
#   warned         report.txt holds the console line too
#   console-only   the console shows the line once and report.txt does not
#                  hold it (a warning that leaves the report as it was)
#   echo-report    report.txt is the hand-written echo of echo_small.dat (the
#                  input must have that name: the heading shows it)
#   members-report the same, in MEMBERS: the scratch file of that name is the
#                  run's own, in its run folder
#   no-report      there is no report.txt
#   old-report     report.txt existed before the run ("OLD REPORT") ...
#   kept-old       ... and still holds exactly that
#   no-members     MEMBERS is not left behind
#   once           the console line is shown once
#   no-raw-bytes   no control byte other than the line end reaches the console
#   unwritable-cwd the program runs in @WORK@/ro, a folder it may not write
# Every row also requires that no temporary report file and no run folder
# (.orvald-run.*, which holds the scratch files) is left behind.
# The limits of the range rows: the largest real is 3.40282e+38; a modulus
# in MPa goes to kN/m^2 times 1000 (program B), an inertia to ft^4 times
# 115.86178 and a member takes the average of two, a coordinate to feet
# times 3.28084; the first two keep a margin of 1/1000 for the rounding of
# the conversions (3.40282e+38 / 1000 / 1.001 = 3.39942e+35, / 2 /
# 115.86178 / 1.001 = 1.46702e+36). One axle of 3e38 kN on the 10 ft span
# of two_trucks gives about P L / 4 = 7.5e38 kN.ft under it.
rows=(
"input named as the report|bridge.dat: from echo_small|\nF\nbridge.dat\nbridge.dat\n|the input data file \"bridge.dat\" is the report file: nothing was read or written; name another report file or another input data file|exit2 same-input no-members"
"input named as the report by another path|bridge.dat: from echo_small|\nF\n./bridge.dat\nbridge.dat\n|the input data file \"bridge.dat\" is the report file: nothing was read or written; name another report file or another input data file|exit2 same-input no-members"
"answers in the wrong order|bridge.dat: from echo_small|\nF\nbridge.dat\nreport.txt\n|cannot open the input data file \"report.txt\": No such file or directory|exit4 same-input no-report no-members"
"stop before the input leaves an old report|bridge.dat: from echo_small|\nF\nreport.txt\nmissing.dat\n|cannot open the input data file \"missing.dat\": No such file or directory|exit4 old-report kept-old no-members"
"report named MEMBERS, as a scratch file is|echo_small.dat: from echo_small|\nF\nMEMBERS\necho_small.dat\n|report written to \"MEMBERS\"|exit0 members-report same-input"
"modulus of elasticity 0|bridge.dat: from echo_small -e 's/^30000\$/0/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 14 (modulus of elasticity): expected a modulus of elasticity greater than 0 (MPa), found 0|exit1 old-report stopped same-input no-members"
"negative moment of inertia|bridge.dat: from echo_small -e 's/^3,4,0.5\$/3,4,-0.5/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 17 (nodal inertia): expected a moment of inertia of 0 or more (m^4), found -0.5|exit1 stopped same-input no-members"
"two hinges on one member|bridge.dat: from echo_small -e 's/^4,1,3,1,0\$/4,2,3,1,0/' -e 's/^2,0.5\$/2,0.5\n2,0.25/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 20 (flexural hinges): expected at most one hinge per member, found a second hinge on member 2|exit1 stopped same-input no-members"
"inertia group count one too small|bridge.dat: from echo_small -e 's/^INERTIA,2\$/INERTIA,1/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 17 (flexural hinges): expected the label of the flexural hinges section, found the number \"3\"; are there more inertia groups than the count 1?|exit1 stopped same-input no-members"
"negative spring constant|bridge.dat: from echo_small -e 's/^4,2500\$/4,-2500/'|\nF\nreport.txt\nbridge.dat\n|WARNING: SPRING CONSTANT -2500 kN/m AT JOINT 4 IS NOT POSITIVE; THE JOINT IS TAKEN AS A RIGID SUPPORT|exit0 complete warned same-input"
"modulus beyond a real in kN/m^2|bridge.dat: from echo_small -e 's/^30000\$/3e36/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 14 (modulus of elasticity): expected a modulus of elasticity of at most 3.39942e+35 MPa (in kN/m^2 it must stay within the range of a real), found 3e+36|exit1 stopped same-input no-members"
"moment of inertia beyond a real in ft^4|bridge.dat: from echo_small -e 's/^3,4,0.5\$/3,4,2e36/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 17 (nodal inertia): expected a moment of inertia of at most 1.46702e+36 m^4 (within the range of a real in the program's units), found 2e+36|exit1 stopped same-input no-members"
"joint coordinate beyond a real in feet|bridge.dat: from echo_small -e 's/^1,4,12,8\$/1,4,12,1.1e38/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 12 (joint coordinates): expected joint coordinates within the range of a real (1.03718e+38 m), found joint 4 at 1.1e+38 m|exit1 stopped same-input no-members"
"truck results beyond the report's reals|bridge.dat: from two_trucks -e 's/^100\$/3e38/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 23 (truck 1): the truck 1 results exceed 3.40282e+38, the largest real the report can print: its largest load, the load of axle 1 of 3e+38 kN, is too large for this beam|exit1 stopped same-input no-members"
"negative axle spacing|bridge.dat: from two_trucks -e 's/^1.2192\$/-1.2192/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 28 (truck 2): expected an axle spacing of 0 or more (m), found -1.2192|exit1 stopped same-input no-members"
"long item with control bytes|bridge.dat: from two_trucks -e 's/^LR\$/\x1b[2JLEFT TO RIGHT AS THE TRUCK MOVES ACROSS THE BRIDGE/'|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 22 (truck 1): expected the direction code \"LR\" or \"RL\", found \"\\x1B[2JLEFT TO RIGHT AS THE TRUCK MOVES ACR...\"|exit1 stopped no-raw-bytes same-input no-members"
"byte order mark|echo_small.dat: with_byte_order_mark echo_small|\nF\nreport.txt\necho_small.dat\n|report written to \"report.txt\"|exit0 complete echo-report same-input"
"line ends of CR alone|bridge.dat: with_cr_line_ends echo_small|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 1: line ends are CR only; save the file with LF (or CR LF) line ends|exit1 stopped same-input no-members"
"line longer than 64 KiB|bridge.dat: with_long_title echo_small|\nF\nreport.txt\nbridge.dat\n|input data file \"bridge.dat\", line 1: a line longer than 65536 characters: is this an input data file?|exit1 stopped same-input no-members"
"load at the end of a member whose length rounds below it|bridge.dat: from all_sections -e 's/^COORDINATE LINES,1\$/COORDINATE LINES,2/' -e 's/^3,1,0,10\$/2,1,0,3\n1,3,3,10/' -e 's/^1,conc,10,5\$/2,conc,10,10/'|\nF\nreport.txt\nbridge.dat\n|report written to \"report.txt\"|exit0 complete same-input no-members"
"settlement flag yes|bridge.dat: from all_sections -e 's/^SETTLEMENT,Y\$/SETTLEMENT,yes/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 8 (analysis flags): the settlement flag is \"yes\", not \"Y\" or \"N\"; settlement is not analysed|exit0 complete console-only same-input no-members"
"settlement section the flags leave unread|bridge.dat: from all_sections -e 's/^SETTLEMENT,Y\$/SETTLEMENT,yes/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 28: the input goes on after the last section the run reads; from here on it is ignored|exit0 complete console-only same-input no-members"
"dead load flag y|bridge.dat: from all_sections -e 's/^DEAD LOAD,Y\$/DEAD LOAD,y/' -e '/^DEAD LOAD DISPLACEMENTS/,/^1,conc/d'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 6 (analysis flags): the dead load flag is \"y\", not \"Y\" or \"N\"; dead load is not analysed|exit0 complete console-only same-input no-members"
"lines after the last section|bridge.dat: from all_sections -e '\$a\\' -e 'END OF FILE'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 31: the input goes on after the last section the run reads; from here on it is ignored|exit0 complete console-only same-input no-members"
"dead load displacement flag no|bridge.dat: from all_sections -e 's/^DEAD LOAD DISPLACEMENTS,Y\$/DEAD LOAD DISPLACEMENTS,no/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 20 (dead load): the dead load displacement flag is \"no\", not \"Y\" or \"N\"; it does not suppress the displacement table|exit0 complete console-only same-input no-members"
"second settlement of one joint|bridge.dat: from all_sections -e 's/^\"MIDDLE SUPPORT\",1\$/\"MIDDLE SUPPORT\",2/' -e 's/^2,-0.01\$/2,-0.01\n2,-0.02/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 31 (settlement): settlement 2 names joint 2 again, as line 30 did; only the amount of line 30 is imposed|exit0 complete console-only same-input no-members"
"a supports label of another name|bridge.dat: from echo_small -e 's/^SUPPORTS\$/BEARINGS HERE/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 20 (supports): the label \"BEARINGS HERE\" stands where the label \"SUPPORTS\" belongs; is a section out of place?|exit0 complete console-only same-input no-members"
"a dead load label that is not ORVALDA2's|bridge.dat: from all_sections -e 's/^JOINT LOADS\$/POINT LOADS/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 22 (dead load): the label \"POINT LOADS\" stands where the label \"JOINT LOADS\" belongs; is a section out of place?|exit0 complete console-only same-input no-members"
"the label warning that explains a stop|bridge.dat: from echo_small -e '/^HINGES\$/,/^2,0.5\$/d' -e 's/^4\$/4\nHINGES\n2,0.5/'|\nF\nreport.txt\nbridge.dat\n|WARNING: input data file \"bridge.dat\", line 18 (flexural hinges): the label \"SUPPORTS\" stands where the label \"HINGES: MEMBER, RATIO\" belongs; is a section out of place?|exit1 same-input no-members"
"report on a full device|bridge.dat: from two_trucks|\nF\n/dev/full\nbridge.dat\n|cannot write the report file \"/dev/full\": No space left on device|exit4 once same-input no-members"
"working directory not writable|bridge.dat: from echo_small|\nF\n@WORK@/report.txt\n@WORK@/bridge.dat\n|cannot create the folder for the scratch files in the working directory \"@WORK@/ro\": it is not writable (Permission denied)|exit4 unwritable-cwd no-report same-input no-members"
)

# --- making bridge.dat ---------------------------------------------------------
# Each writes the row's input file, $input.
from() {  # FIXTURE [sed arguments...]
    local fixture=$1
    shift
    if [ $# -eq 0 ]; then
        cp "$fixtures/$fixture.dat" "$input"
    else
        sed "$@" "$fixtures/$fixture.dat" > "$input"
    fi
}
with_byte_order_mark() { { printf '\xEF\xBB\xBF'; cat "$fixtures/$1.dat"; } > "$input"; }
with_cr_line_ends() { tr '\n' '\r' < "$fixtures/$1.dat" > "$input"; }
with_long_title() { { head -c 70000 /dev/zero | tr '\0' 'X'; echo; cat "$fixtures/$1.dat"; } > "$input"; }

# --- running one row -----------------------------------------------------------
failures=0
row_failed() {
    echo "FAIL: $name: $*"
    failures=$((failures + 1))
    ok=0
}

has_check() { [[ " $checks " == *" $1 "* ]]; }

run_row() {
    local make answers line
    IFS='|' read -r name make answers line checks <<< "$1"
    input=${make%%: *}
    make=${make#*: }
    work=$(mktemp -d)
    answers=${answers//@WORK@/$work}
    line=${line//@WORK@/$work}
    ok=1
    (
        cd "$work" || exit 2
        eval "$make"
        cp "$input" input.made
        has_check old-report && printf 'OLD REPORT\n' > report.txt
        run_in=$work
        run_as=()
        if has_check unwritable-cwd; then
            mkdir ro
            chmod 555 ro
            run_in=$work/ro
            # Root writes anywhere unless it gives up that privilege.
            [ "$(id -u)" = 0 ] && run_as=(setpriv --bounding-set=-dac_override,-dac_read_search --)
        fi
        cd "$run_in" || exit 2
        printf "$answers" | "${run_as[@]}" "$exe" > "$work/console.txt"
        echo $? > "$work/status"
    )
    cd "$work" || return
    local status
    status=$(cat status)
    local expected
    for expected in 0 1 2 3 4 5; do
        has_check "exit$expected" && [ "$status" != "$expected" ] &&
            row_failed "exit status $status, expected $expected"
    done
    grep -Fxq -- "$line" console.txt ||
        row_failed "console lacks the line: $line$(printf '\n  console ends:\n')$(tail -3 console.txt)"
    if has_check once; then
        local count
        count=$(grep -Fxc -- "$line" console.txt)
        [ "$count" = 1 ] || row_failed "console shows the line $count times"
        [ "$(grep -c 'cannot write' console.txt)" = 1 ] || row_failed "the write error is told more than once"
    fi
    has_check same-input && ! cmp -s "$input" input.made && row_failed "$input changed"
    has_check no-report && [ -e report.txt ] && row_failed "report.txt exists"
    has_check kept-old && [ "$(cat report.txt 2>/dev/null)" != "OLD REPORT" ] &&
        row_failed "report.txt was touched: $(head -c 200 report.txt 2>/dev/null)"
    if has_check stopped; then
        [ "$(tail -1 report.txt 2>/dev/null)" = "RUN STOPPED: $line" ] ||
            row_failed "report does not end with the RUN STOPPED line: $(tail -1 report.txt 2>/dev/null)"
    fi
    if has_check complete; then
        [ -f report.txt ] || row_failed "no report.txt"
        grep -q 'RUN STOPPED' report.txt 2>/dev/null && row_failed "the report says RUN STOPPED"
        [ "$(tail -1 console.txt)" = 'report written to "report.txt"' ] ||
            row_failed "console does not end naming the report: $(tail -1 console.txt)"
    fi
    has_check warned && ! grep -Fxq -- "$line" report.txt && row_failed "the report lacks the warning"
    if has_check console-only; then
        [ "$(grep -Fxc -- "$line" console.txt)" = 1 ] || row_failed "the console does not show the line once"
        grep -Fq -- "${line#WARNING: }" report.txt && row_failed "the report holds the warning"
    fi
    local echo_report
    for echo_report in report.txt MEMBERS; do
        [ "$echo_report" = report.txt ] && ! has_check echo-report && continue
        [ "$echo_report" = MEMBERS ] && ! has_check members-report && continue
        report_without_program_b "$fixtures/echo_small.expected.txt" > expected.txt
        cmp -s expected.txt "$echo_report" || row_failed "$echo_report differs from echo_small.expected.txt"
    done
    has_check no-members && [ -e MEMBERS -o -e ro/MEMBERS ] && row_failed "MEMBERS left behind"
    has_check no-raw-bytes && LC_ALL=C grep -q '[[:cntrl:]]' console.txt &&
        row_failed "control bytes reached the console"
    if [ -f report.txt ]; then
        local refusal
        refusal=$(report_tool_refusal "$report_tool" report.txt "$(has_check kept-old && echo 1 || echo 0)")
        [ -z "$refusal" ] || row_failed "$refusal"
    fi
    local left
    left=$(find . -name '*.tmp' -o -name '.orvald-run.*' | head -3)
    [ -z "$left" ] || row_failed "temporary files or run folders left: $left"
    [ "$ok" = 1 ] && echo "PASS: $name"
    cd / && chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}

for row in "${rows[@]}"; do run_row "$row"; done
echo "$failures of ${#rows[@]} rows failed"
[ "$failures" = 0 ]
