#!/usr/bin/env bash
# Batch runs of ORVALDA1 and ORVALDB: the command line's answers instead of
# the console dialogue's. Usage: batch_cases.sh BIN_DIR SOURCE_DIR CASE
set -u
bin=$1
source=$2
case_name=$3

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder

fixtures=$source/tests/fixtures

# The console dialogue: ENTER, F, the report's name, the input's, then the
# answers given, one a line.
dialogue() {  # program report input answers...
    local program=$1 report=$2 input=$3
    shift 3
    { printf '\nF\n%s\n%s\n' "$report" "$input"; for answer in "$@"; do printf '%s\n' "$answer"; done; } |
        "$bin/$program"
}

no_temporary_files() { [ -z "$(find . -name '*.tmp' | head -1)" ] || fail "temporary files left: $(find . -name '*.tmp')"; }

case "$case_name" in
same_report)
    # program | input | dialogue answers after the file name | batch options
    while IFS='|' read -r program input answers options; do
        [ -z "$program" ] && continue
        name=$(basename "$input")
        mkdir -p "d/$name" && cd "d/$name" || exit 2
        cp "$source/$input" .
        # shellcheck disable=SC2086
        dialogue "$program" dialogue.txt "$name" $answers > dialogue_console.txt ||
            fail "$program $name: the dialogue run ended with status $?"
        # shellcheck disable=SC2086
        "$bin/$program" --input "$name" --report batch.txt $options > batch_console.txt < /dev/null ||
            fail "$program $name $options: the batch run ended with status $?"
        # shellcheck disable=SC2086
        "$bin/$program" --input "$name" --report with_results.txt --results results.json $options \
            > /dev/null < /dev/null || fail "$program $name $options --results: status $?"
        # shellcheck disable=SC2086
        "$bin/$program" --input "$name" --report with_design.txt --results design.json --influence-lines \
            --critical-placement --deflections --combinations "$source/examples/combinations.json" \
            --design-report design.txt $options > /dev/null < /dev/null ||
            fail "$program $name $options with the design options: status $?"
        expect_same_file dialogue.txt batch.txt "$program $name: the batch report differs"
        cmp -s dialogue.txt with_results.txt || fail "$program $name: asking for the results changed the report"
        cmp -s dialogue.txt with_design.txt || fail "$program $name: the design options changed the report"
        # The questions as the dialogue showed them, so that their absence
        # from the batch run's console means something.
        asked=('press ENTER' '(P/F)' 'OUTPUT FILE NAME' 'NAME OF INPUT FILE')
        [ -n "$answers" ] && asked+=('(Y/N)')
        for question_text in "${asked[@]}"; do
            grep -qF "$question_text" dialogue_console.txt ||
                fail "$program $name: the dialogue did not show \"$question_text\""
            grep -qF "$question_text" batch_console.txt &&
                fail "$program $name: the batch run showed a question: $(grep -m1 -F "$question_text" batch_console.txt)"
        done
        grep -qx 'report written to "batch.txt"' batch_console.txt || fail "$program $name: no report line on the console"
        expect_no_scratch_left "$program $name"
        no_temporary_files
        cd "$work" || exit 2
    done <<'ROWS'
ORVALDA1|examples/three_span_bridge.dat|Y|--nodal-moments yes
ORVALDA1|examples/three_span_bridge.dat|N|--nodal-moments no
ORVALDA1|tests/fixtures/lane_simple_span.dat|Y|--nodal-moments YES
ORVALDA1|tests/fixtures/lane_two_spans.dat|N|--nodal-moments no
ORVALDA1|tests/fixtures/two_trucks.dat||
ORVALDA1|tests/fixtures/echo_small.dat||
ORVALDA1|tests/fixtures/all_sections.dat||
ORVALDA1|tests/fixtures/handover.dat||
ORVALDB|examples/british_loading_bridge.dat||
ORVALDB|tests/fixtures/simple_span_c.dat||
ORVALDB|tests/fixtures/thirty_metres_c.dat||
ROWS
    # A run that stops writes the same stopped report both ways.
    sed 's/^4$/9/' "$fixtures/echo_small.dat" > bad.dat
    dialogue ORVALDA1 dialogue.txt bad.dat > /dev/null
    "$bin/ORVALDA1" --input bad.dat --report batch.txt > /dev/null
    grep -q 'RUN STOPPED' batch.txt || fail "the bad input did not stop the run"
    cmp -s dialogue.txt batch.txt || fail "the stopped batch report differs"
    ;;
exit_statuses)
    # name | input made | arguments (after the program) | status | console line
    sed 's/^4$/9/' "$fixtures/echo_small.dat" > bad.dat
    sed -e 's/^4,1,3,1,0$/4,0,0,0,0/' -e '/^HINGES$/,$d' "$fixtures/echo_small.dat" > free.dat
    printf 'SUPPORTS\n' >> free.dat
    sed 's/^1,conc,10,5$/1,BEAM,10,5/' "$fixtures/all_sections.dat" > bad_b.dat
    cp "$fixtures/lane_two_spans.dat" "$fixtures/echo_small.dat" .
    while IFS='|' read -r name program arguments status line; do
        [ -z "$name" ] && continue
        rm -f report.txt
        # shellcheck disable=SC2086
        "$bin/$program" $arguments > console.txt 2>&1 < /dev/null
        got=$?
        [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status: $(tail -2 console.txt)"
        grep -qF -- "$line" console.txt || fail "$name: the console lacks: $line -- $(tail -2 console.txt)"
        expect_no_scratch_left "$name"
        no_temporary_files
    done <<'ROWS'
done|ORVALDA1|--input echo_small.dat --report report.txt|0|report written to "report.txt"
bad input|ORVALDA1|--input bad.dat --report report.txt|1|expected a support joint within 1..4, found 9
bad input in ORVALDA2's part|ORVALDA1|--input bad_b.dat --report report.txt|1|expected the load type CONC or UNIF, found "BEAM"
unstable structure|ORVALDA1|--input free.dat --report report.txt|3|STRUCTURE UNSTABLE;NO SOLUTION
lane loading without its answer|ORVALDA1|--input lane_two_spans.dat --report report.txt|2|a batch run answers with --nodal-moments yes or no
missing input data file|ORVALDA1|--input nothere.dat --report report.txt|4|cannot open the input data file "nothere.dat"
report on a full device|ORVALDA1|--input echo_small.dat --report /dev/full|4|cannot write the report file "/dev/full"
results in a missing folder|ORVALDA1|--input echo_small.dat --report report.txt --results none/r.json|4|cannot create the results file "none/r.json"
results on a device|ORVALDA1|--input echo_small.dat --report report.txt --results /dev/null|4|it is not a file
unknown option|ORVALDA1|--input echo_small.dat --report report.txt --printer|2|--printer
input without report|ORVALDA1|--input echo_small.dat|2|--report is required
no nodal question in ORVALDB|ORVALDB|--input echo_small.dat --report report.txt --nodal-moments yes|2|--nodal-moments
a word other than yes or no|ORVALDA1|--input lane_two_spans.dat --report report.txt --nodal-moments y|2|--nodal-moments
ROWS
    "$bin/ORVALDA1" --input '' --report report.txt > console.txt 2>&1
    [ $? = 2 ] || fail "an empty input name: status is not 2"
    grep -q -- '--input: the file name is empty' console.txt || fail "an empty input name: $(cat console.txt)"
    # The stopped lane run still leaves its report, saying why.
    "$bin/ORVALDA1" --input lane_two_spans.dat --report report.txt > /dev/null
    grep -q 'RUN STOPPED: the input data file asks for lane loading' report.txt ||
        fail "the lane run's report does not say why it stopped: $(tail -1 report.txt)"
    ;;
quiet_console)
    # --quiet: the console shows the warnings and the stop, each line once,
    # and nothing else; the report is the one of the same run without it.
    # name | program | input made | options | status | the console, lines joined by "~"
    sed 's/^SETTLEMENT,Y$/SETTLEMENT,y/' "$fixtures/all_sections.dat" > flag_y.dat
    sed 's/^4$/9/' "$fixtures/echo_small.dat" > bad.dat
    # Joint 5 is no support: ORVALDA2 ends the run there.
    sed 's/^4,-0.01$/5,-0.01/' "$source/docs/examples/riverside_road_bridge.dat" > not_support.dat
    cp "$fixtures/hinged_spring_three_span.dat" "$source/examples/british_loading_bridge.dat" .
    cp "$source/examples/combinations.json" .
    while IFS='|' read -r name program input options status expected; do
        [ -z "$name" ] && continue
        # shellcheck disable=SC2086
        "$bin/$program" --input "$input" --report report.txt --results results.json $options --quiet \
            > console.txt 2>&1 < /dev/null
        got=$?
        mv report.txt quiet.txt && mv results.json quiet.json || fail "$name: no report or no results"
        [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status: $(cat console.txt)"
        [ "$(cat console.txt)" = "$(printf '%s' "$expected" | tr '~' '\n')" ] ||
            fail "$name: the quiet console shows$(printf '\n')$(cat console.txt)"
        # shellcheck disable=SC2086
        "$bin/$program" --input "$input" --report report.txt --results results.json $options \
            > loud_console.txt 2>&1 < /dev/null
        cmp -s quiet.txt report.txt || fail "$name: --quiet changed the report"
        cmp -s quiet.json results.json || fail "$name: --quiet changed the results"
        [ "$(wc -l < loud_console.txt)" -gt "$(wc -l < console.txt)" ] || fail "$name: the loud run said no more"
        expect_no_scratch_left "$name"
        no_temporary_files
    done <<'ROWS'
ORVALDA2's refusal|ORVALDA1|hinged_spring_three_span.dat|--nodal-moments yes|0|!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!
ORVALDB without a word|ORVALDB|british_loading_bridge.dat||0|
combinations naming what ORVALDB has not|ORVALDB|british_loading_bridge.dat|--combinations combinations.json|0|the combinations name effects this run did not analyse, left out of their values: dead load, prestress, settlement, lane loading (notAnalysed in the results and the design report)
warnings of the reading|ORVALDA1|flag_y.dat||0|WARNING: input data file "flag_y.dat", line 8 (analysis flags): the settlement flag is "y", not "Y" or "N"; settlement is not analysed~WARNING: input data file "flag_y.dat", line 28: the input goes on after the last section the run reads; from here on it is ignored
a stop of ORVALDA1|ORVALDA1|bad.dat||1|input data file "bad.dat", line 23 (supports): expected a support joint within 1..4, found 9
the end of ORVALDA2 at a joint that is no support|ORVALDA1|not_support.dat|--nodal-moments no|1|COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT (input data file "not_support.dat", line 52 (settlement): settlement 1)
ROWS
    # The console dialogue has no --quiet: any option asks for a batch run.
    "$bin/ORVALDA1" --quiet > console.txt 2>&1 < /dev/null
    [ $? = 2 ] || fail "--quiet alone: status is not 2"
    grep -qF -- '--input is required' console.txt || fail "--quiet alone: $(cat console.txt)"
    ;;
sketch_and_check)
    # --sketch draws the model before a batch run, the same sketch --check
    # draws; the report is the same without it. Names that are files of the
    # run, and other endings than .svg and .png, are refused before anything
    # is written.
    cp "$source/examples/three_span_bridge.dat" bridge.dat
    "$bin/ORVALDA1" --input bridge.dat --report plain.txt --nodal-moments yes > /dev/null < /dev/null ||
        fail "the run without a sketch: status $?"
    "$bin/ORVALDA1" --input bridge.dat --report report.txt --nodal-moments yes --sketch run.png \
        > console.txt < /dev/null || fail "the run with a sketch: status $?"
    grep -qx 'sketch written to "run.png"' console.txt || fail "no sketch line: $(head -3 console.txt)"
    cmp -s plain.txt report.txt || fail "the sketch changed the report"
    [ "$(head -c 8 run.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "run.png is no PNG"
    "$bin/ORVALDA1" --check bridge.dat --sketch check.png --quiet > console.txt < /dev/null ||
        fail "the check: status $? $(cat console.txt)"
    [ ! -s console.txt ] || fail "the quiet check of a good file said: $(cat console.txt)"
    cmp -s run.png check.png || fail "the run's sketch differs from the check's"
    "$bin/ORVALDB" --check "$source/examples/british_loading_bridge.dat" --sketch c.svg --quiet < /dev/null ||
        fail "ORVALDB's check: status $?"
    head -c 200 c.svg | grep -q '<svg' || fail "c.svg is no SVG"
    rm -f report.txt plain.txt run.png check.png c.svg
    cp bridge.dat bridge.svg
    sed 's/^1,conc,10,5$/1,BEAM,10,5/' "$fixtures/all_sections.dat" > bad_b.dat
    # name | arguments | status | console line | the file that must not be
    while IFS='|' read -r name arguments status line absent; do
        [ -z "$name" ] && continue
        # shellcheck disable=SC2086
        "$bin/ORVALDA1" $arguments > console.txt 2>&1 < /dev/null
        got=$?
        [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status: $(tail -2 console.txt)"
        grep -qF -- "$line" console.txt || fail "$name: the console lacks: $line -- $(tail -3 console.txt)"
        [ -z "$absent" ] || [ ! -e "$absent" ] || fail "$name: $absent was written"
        expect_no_scratch_left "$name"
        no_temporary_files
    done <<'ROWS'
sketch named as the input|--input bridge.svg --report new.txt --sketch bridge.svg|2|the sketch file "bridge.svg" is the input data file|new.txt
sketch named as the report|--input bridge.dat --report r.png --sketch ./r.png|2|the sketch file "./r.png" is the report file|r.png
sketch named as the results|--input bridge.dat --report new.txt --results r.svg --sketch r.svg --nodal-moments no|2|the sketch file "r.svg" is the results file|new.txt
sketch named as the design report|--input bridge.dat --report new.txt --design-report d.png --sketch ./d.png --nodal-moments no|2|the sketch file "./d.png" is the design report|new.txt
sketch named as the combinations|--input bridge.dat --report new.txt --combinations bridge.svg --design-report d.txt --sketch bridge.svg --nodal-moments no|2|the sketch file "bridge.svg" is the combinations file|new.txt
check with a design option|--check bridge.dat --deflections|2|excludes --check|
sketch of another kind|--input bridge.dat --report new.txt --sketch s.jpg|2|the sketch's name must end in .svg or .png|new.txt
sketch in a missing folder|--check bridge.dat --sketch none/s.png|4|cannot create the sketch file "none/s.png"|
check with an input too|--check bridge.dat --input bridge.dat|2|--input excludes --check|
check with a report|--check bridge.dat --report new.txt|2|--report excludes --check|new.txt
check that stops draws none|--check bad_b.dat --sketch s.png|1|WARNING: no sketch drawn: the input data file does not read to its end|s.png
run that will stop draws none|--input bad_b.dat --report new.txt --sketch s.png|1|WARNING: no sketch drawn: the input data file does not read to its end|s.png
ROWS
    ;;
sketch_program)
    # --sketch is drawn by orvald-sketch, found beside the program: it gets
    # the names as they are, never through a shell, and its failure is the
    # run's, with its message and status. The programs themselves need no
    # cairo. Copies of the programs stand in a folder of their own, beside a
    # stand-in for the sketch program, or none.
    for program in ORVALDA1 ORVALDA2 ORVALDB; do
        readelf -d "$bin/$program" | grep -qi 'cairo' && fail "$program needs cairo"
    done
    mkdir programs && cp "$bin/ORVALDA1" "$bin/ORVALDA2" "$bin/ORVALDB" programs/ || exit 2
    odd='odd name; $(touch pwned) *.dat'
    cp "$source/examples/three_span_bridge.dat" "$odd"
    cp "$odd" three.dat
    cp "$source/examples/british_loading_bridge.dat" c.dat
    # stand-in | arguments | status | console line (and the stopped report's)
    while IFS='|' read -r stand_in arguments status line; do
        [ -z "$stand_in" ] && continue
        rm -f programs/orvald-sketch
        if [ "$stand_in" != none ]; then
            printf '#!/bin/sh\n%s\n' "$stand_in" > programs/orvald-sketch
            chmod +x programs/orvald-sketch
        fi
        # shellcheck disable=SC2086
        programs/ORVALDA1 $arguments > console.txt 2>&1 < /dev/null
        got=$?
        [ "$got" = "$status" ] || fail "$stand_in: exit status $got, expected $status: $(tail -3 console.txt)"
        grep -qF -- "$line" console.txt || fail "$stand_in: the console lacks: $line -- $(tail -3 console.txt)"
        [ ! -e r.txt ] || grep -qF -- "$line" r.txt || fail "$stand_in: the report lacks: $line -- $(cat r.txt)"
        rm -f r.txt
        expect_no_scratch_left "$stand_in"
        no_temporary_files
    done <<ROWS
none|--input three.dat --report r.txt --sketch s.png|4|cannot start the sketch program "$work/programs/orvald-sketch": No such file or directory
none|--check three.dat --sketch s.png|4|cannot start the sketch program "$work/programs/orvald-sketch": No such file or directory
echo 'cannot draw the sketch: no font' >&2; echo 'the fonts are missing' >&2; exit 5|--input three.dat --report r.txt --sketch s.png|5|the fonts are missing
echo 'cannot create the sketch file "s.png": Permission denied' >&2; exit 4|--check three.dat --sketch s.png|4|cannot create the sketch file "s.png": Permission denied
exit 3|--input three.dat --report r.txt --sketch s.png|3|ended with exit status 3 and said nothing: no sketch drawn
kill -SEGV \$\$|--input three.dat --report r.txt --sketch s.png|5|was ended by signal 11 (Segmentation fault): no sketch drawn
ROWS
    # The arguments as the stand-in received them, one a line.
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "$(dirname "$0")/arguments.txt"\n' > programs/orvald-sketch
    chmod +x programs/orvald-sketch
    programs/ORVALDA1 --input "$odd" --report "new report.txt" --nodal-moments yes --sketch '-s $HOME.svg' \
        --quiet > console.txt 2>&1 < /dev/null || fail "the run with a stand-in: status $? $(cat console.txt)"
    printf '%s\n' --as ORVALDA1 --quiet -- "$odd" '-s $HOME.svg' | cmp -s - programs/arguments.txt ||
        fail "ORVALDA1 handed on: $(cat programs/arguments.txt)"
    programs/ORVALDB --check c.dat --sketch c.png > console.txt 2>&1 < /dev/null ||
        fail "the check with a stand-in: status $? $(cat console.txt)"
    printf '%s\n' --as ORVALDB -- c.dat c.png | cmp -s - programs/arguments.txt ||
        fail "ORVALDB handed on: $(cat programs/arguments.txt)"
    [ ! -e pwned ] || fail "a name went through a shell"
    # A stop signal to the run ends the sketch program it waits for.
    printf '#!/bin/sh\necho $$ > "$(dirname "$0")/sketch.pid"\nexec sleep 60\n' > programs/orvald-sketch
    programs/ORVALDA1 --input three.dat --report r.txt --sketch s.png > console.txt 2>&1 < /dev/null &
    run=$!
    for _ in $(seq 100); do [ -s programs/sketch.pid ] && break; sleep 0.05; done
    [ -s programs/sketch.pid ] || fail "the sketch program was not started"
    kill -TERM $run
    wait $run
    expect_exit_status $? 143 "the run stopped while it drew"
    for _ in $(seq 100); do kill -0 "$(cat programs/sketch.pid)" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$(cat programs/sketch.pid)" 2>/dev/null && fail "the sketch program outlived the run"
    [ ! -e r.txt ] || fail "the stopped run left r.txt"
    expect_no_scratch_left "the run stopped while it drew"
    no_temporary_files
    ;;
help_and_version)
    mkdir run && cd run || exit 2
    for program in ORVALDA1 ORVALDB; do
        for help in --help -h; do
            "$bin/$program" $help > ../help.txt < /dev/null || fail "$program $help: status $?"
            for text in "Usage: $program" --input --report --results --check --sketch --quiet \
                --influence-lines --critical-placement --deflections '--combinations FILE' \
                '--design-report FILE' 'Exit status:' \
                '  0  the run finished' '  1  the input data file' '  2  the command line' \
                '  3  the structure is unstable' '  4  a file cannot be' '  5  the run stopped otherwise' \
                '  130  interrupted by SIGINT; 143 by SIGTERM, 129 by SIGHUP'; do
                grep -qF -- "$text" ../help.txt || fail "$program $help lacks: $text"
            done
        done
        [ "$("$bin/$program" --version)" = "$program 1.0" ] || fail "$program --version: $("$bin/$program" --version)"
    done
    grep -q -- --nodal-moments <("$bin/ORVALDA1" --help) || fail "ORVALDA1 --help lacks --nodal-moments"
    grep -q -- --nodal-moments <("$bin/ORVALDB" --help) && fail "ORVALDB offers --nodal-moments"
    [ -z "$(ls -A)" ] || fail "--help or --version made files: $(ls -A)"
    ;;
refused_names)
    # A name the question would refuse and ask again stops the batch run,
    # before anything is read or written.
    cp "$fixtures/echo_small.dat" bridge.dat
    cp "$fixtures/simple_span_c.dat" bridge_c.dat
    printf 'OLD REPORT\n' > report.txt
    while IFS='|' read -r name program arguments line; do
        [ -z "$name" ] && continue
        # shellcheck disable=SC2086
        "$bin/$program" $arguments > console.txt 2>&1 < /dev/null
        got=$?
        [ "$got" = 2 ] || fail "$name: exit status $got, expected 2"
        grep -qF -- "$line" console.txt || fail "$name: the console lacks: $line -- $(tail -2 console.txt)"
        grep -q 'OUTPUT FILE NAME' console.txt && fail "$name: the question was asked"
        cmp -s bridge.dat "$fixtures/echo_small.dat" || fail "$name: the input data file changed"
        [ "$(cat report.txt)" = "OLD REPORT" ] || fail "$name: the old report was touched"
        [ "$(ls -A | sort | tr '\n' ' ')" = "bridge.dat bridge_c.dat console.txt report.txt " ] ||
            fail "$name: files made: $(ls -A)"
    done <<'ROWS'
report named as the input|ORVALDA1|--input bridge.dat --report ./bridge.dat|the input data file "bridge.dat" is the report file: nothing was read or written
results named as the input|ORVALDA1|--input bridge.dat --report new.txt --results bridge.dat|the results file "bridge.dat" is the input data file
results named as the report|ORVALDA1|--input bridge.dat --report new.txt --results ./new.txt|the results file "./new.txt" is the report file
ROWS
    ;;
scratch_names_as_file_names)
    # Each run keeps its scratch files in a folder of its own: MEMBERS,
    # ARMOM$, AREAC$ and ARCON$ are names like any other for a report or a
    # results file, and give what another name gives.
    cp "$fixtures/echo_small.dat" bridge.dat
    cp "$fixtures/simple_span_c.dat" bridge_c.dat
    "$bin/ORVALDA1" --input bridge.dat --report a.txt --results a.json > /dev/null || fail "ORVALDA1: status $?"
    "$bin/ORVALDB" --input bridge_c.dat --report c.txt --results c.json > /dev/null || fail "ORVALDB: status $?"
    "$bin/ORVALDA1" --input bridge.dat --report MEMBERS --results 'ARMOM$' > console.txt ||
        fail "ORVALDA1 into MEMBERS: status $?"
    grep -qx 'report written to "MEMBERS"' console.txt || fail "no report line: $(tail -2 console.txt)"
    "$bin/ORVALDB" --input bridge_c.dat --report 'AREAC$' --results 'ARCON$' > /dev/null ||
        fail "ORVALDB into AREAC\$: status $?"
    cmp -s a.txt MEMBERS || fail "the report in MEMBERS differs"
    cmp -s c.txt 'AREAC$' || fail "the report in AREAC\$ differs"
    # The results name their report: the rest is the same.
    sed 's/"reportFile": "MEMBERS"/"reportFile": "a.txt"/' 'ARMOM$' | cmp -s a.json - ||
        fail "the results in ARMOM\$ differ"
    sed 's/"reportFile": "AREAC\$"/"reportFile": "c.txt"/' 'ARCON$' | cmp -s c.json - ||
        fail "the results in ARCON\$ differ"
    [ "$(ls -A | LC_ALL=C sort | tr '\n' ' ')" = 'ARCON$ AREAC$ ARMOM$ MEMBERS a.json a.txt bridge.dat bridge_c.dat c.json c.txt console.txt ' ] ||
        fail "files left: $(ls -A)"
    ;;
closed_standard_descriptors)
    # Standard input, output and error closed at the start (all three, or
    # output alone) are opened on /dev/null first: the report, the first
    # file a run opens, cannot become standard output and take the
    # console's lines. Each run writes what it writes with them open.
    while IFS='|' read -r name program input options closing; do
        [ -z "$name" ] && continue
        rm -rf open closed
        for how in open closed; do
            mkdir -p "$how/$program" && cd "$how/$program" || exit 2
            cp "$source/$input" bridge.dat
            if [ "$how" = open ]; then
                # shellcheck disable=SC2086
                "$bin/$program" --input bridge.dat --report r.txt --results r.json $options > /dev/null < /dev/null
            else
                # shellcheck disable=SC2086
                eval '"$bin/$program" --input bridge.dat --report r.txt --results r.json $options' "$closing"
            fi
            got=$?
            [ "$got" = 0 ] || fail "$name, descriptors $how: exit status $got"
            cd "$work" || exit 2
        done
        for file in r.txt r.json; do
            cmp -s "open/$program/$file" "closed/$program/$file" || fail "$name: $file differs"
        done
        [ "$(ls -A "closed/$program" | LC_ALL=C sort | tr '\n' ' ')" = "bridge.dat r.json r.txt " ] ||
            fail "$name: files left: $(ls -A "closed/$program")"
    done <<'ROWS'
ORVALDA1 and ORVALDA2, all three closed|ORVALDA1|examples/three_span_bridge.dat|--nodal-moments yes|<&- >&- 2>&-
ORVALDA1 and ORVALDA2, standard output closed|ORVALDA1|examples/three_span_bridge.dat|--nodal-moments yes|>&-
ORVALDB, standard output closed|ORVALDB|examples/british_loading_bridge.dat||>&-
ROWS
    ;;
results_never_half_written)
    cp "$fixtures/echo_small.dat" bridge.dat
    # A run that stops before the input data file is opened leaves an old
    # results file as it was.
    printf 'OLD RESULTS\n' > r.json
    "$bin/ORVALDA1" --input nothere.dat --report report.txt --results r.json > /dev/null
    [ "$(cat r.json)" = "OLD RESULTS" ] || fail "the old results were touched"
    no_temporary_files
    # A finished run replaces it, whole, across the hand-over to ORVALDA2.
    "$bin/ORVALDA1" --input bridge.dat --report report.txt --results r.json > console.txt ||
        fail "status $?"
    grep -qx 'results written to "r.json"' console.txt || fail "no results line on the console"
    grep -q '"status": "complete"' r.json || fail "the results are not complete: $(head -c 300 r.json)"
    grep -q '"ORVALDA2"' r.json || fail "the results lack ORVALDA2"
    [ "$(tail -c 2 r.json)" = "}" ] || fail "the results do not end with their document"
    no_temporary_files
    # ORVALDA2 missing: program A's results land with the stop, as its report does.
    mkdir alone && cp "$bin/ORVALDA1" alone/
    alone/ORVALDA1 --input bridge.dat --report report.txt --results r.json > console.txt && fail "status 0"
    grep -q '"status": "stopped"' r.json || fail "the results do not say the run stopped"
    grep -q '"stop": "cannot start program B' r.json || fail "the results lack the stop: $(grep '"stop"' r.json)"
    grep -q '"ORVALDA2"' r.json && fail "the results name ORVALDA2"
    grep -q 'RUN STOPPED: cannot start program B' report.txt || fail "the report does not say the run stopped"
    no_temporary_files
    expect_no_scratch_left
    # ORVALDB: the fourth scratch file goes with the others.
    cp "$fixtures/simple_span_c.dat" bridge_c.dat
    "$bin/ORVALDB" --input bridge_c.dat --report c.txt --results c.json > /dev/null || fail "ORVALDB status $?"
    grep -q '"status": "complete"' c.json || fail "ORVALDB's results are not complete"
    for scratch in MEMBERS 'ARMOM$' 'ARSHR$' 'AREAC$' 'ARCON$'; do
        [ -e "$scratch" ] && fail "$scratch left behind"
    done
    no_temporary_files
    ;;
design_options)
    # The design options need a place for what they make, and may not name
    # a file the run reads or writes: refused before anything is read or
    # written, status 2, the option or the name named.
    cp "$fixtures/echo_small.dat" bridge.dat
    cp "$fixtures/simple_span_c.dat" bridge_c.dat
    printf 'OLD DESIGN\n' > design.txt
    printf '{}\n' > comb.json
    while IFS='|' read -r name program arguments status line; do
        [ -z "$name" ] && continue
        # shellcheck disable=SC2086
        "$bin/$program" $arguments > console.txt 2>&1 < /dev/null
        got=$?
        [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status"
        grep -qF -- "$line" console.txt || fail "$name: the console lacks: $line -- $(tail -2 console.txt)"
        [ "$(cat design.txt)" = "OLD DESIGN" ] || fail "$name: the old design report was touched"
        [ "$(cat comb.json)" = "{}" ] || fail "$name: the combinations file was touched"
        [ "$(ls -A | sort | tr '\n' ' ')" = "bridge.dat bridge_c.dat comb.json console.txt design.txt " ] ||
            fail "$name: files made: $(ls -A)"
    done <<'ROWS'
influence lines without results|ORVALDA1|--input bridge.dat --report r.txt --influence-lines|2|--influence-lines: needs --results FILE.json
critical placement without results|ORVALDB|--input bridge_c.dat --report r.txt --critical-placement --design-report d.txt|2|--critical-placement: needs --results FILE.json
deflections without results|ORVALDA1|--input bridge.dat --report r.txt --deflections|2|--deflections: needs --results FILE.json
combinations with nowhere to go|ORVALDB|--input bridge_c.dat --report r.txt --combinations comb.json|2|--combinations: needs --results FILE.json or --design-report FILE
design report named as the input|ORVALDA1|--input bridge.dat --report r.txt --design-report ./bridge.dat|2|the design report "./bridge.dat" is the input data file: nothing was read or written
design report named as the report|ORVALDB|--input bridge_c.dat --report r.txt --design-report ./r.txt|2|the design report "./r.txt" is the report file
design report named as the results|ORVALDA1|--input bridge.dat --report r.txt --results r.json --design-report r.json|2|the design report "r.json" is the results file
design report named as the combinations|ORVALDA1|--input bridge.dat --report r.txt --combinations comb.json --design-report comb.json|2|the design report "comb.json" is the combinations file
results named as the combinations|ORVALDB|--input bridge_c.dat --report r.txt --combinations comb.json --results ./comb.json|2|the results file "./comb.json" is the combinations file
report named as the combinations|ORVALDA1|--input bridge.dat --report comb.json --combinations comb.json --design-report d.txt|2|the combinations file "comb.json" is the report file
design report in a missing folder|ORVALDA1|--input bridge.dat --report r.txt --design-report none/d.txt|4|cannot create the design report "none/d.txt"
design report on a device|ORVALDB|--input bridge_c.dat --report r.txt --design-report /dev/null|4|cannot create the design report "/dev/null": it is not a file
ROWS
    # A finished run moves its design report onto the name, in ORVALDA2
    # after the hand-over and in ORVALDB; without --results the document it
    # is made from goes to ORVALDA2 in the run folder and nowhere else.
    for program in ORVALDA1 ORVALDB; do
        input=bridge.dat
        [ $program = ORVALDB ] && input=bridge_c.dat
        "$bin/$program" --input $input --report plain.txt > /dev/null || fail "$program: status $?"
        "$bin/$program" --input $input --report r.txt --design-report design.txt > console.txt ||
            fail "$program --design-report: status $?"
        grep -qx 'design report written to "design.txt"' console.txt || fail "$program: no design report line"
        [ "$(cat design.txt)" = "OLD DESIGN" ] && fail "$program: the design report was not written"
        cmp -s plain.txt r.txt || fail "$program: asking for the design report changed the report"
        printf 'OLD DESIGN\n' > design.txt
        expect_no_scratch_left "$program"
        no_temporary_files
        rm -f plain.txt r.txt console.txt
    done
    # Every option is recorded with the results.
    "$bin/ORVALDA1" --input bridge.dat --report r.txt --results r.json --influence-lines \
        --critical-placement --deflections --design-report d.txt > /dev/null || fail "all options: status $?"
    tr -d ' \n' < r.json | grep -qF '"options":{"influenceLines":true,"criticalPlacement":true,"deflections":true,"combinations":null,"designReport":"d.txt"}' ||
        fail "the results do not record the options: $(grep -A7 '"options"' r.json)"
    "$bin/ORVALDB" --input bridge_c.dat --report r.txt --results r.json > /dev/null || fail "no option: status $?"
    tr -d ' \n' < r.json | grep -qF '"options":{"influenceLines":false,"criticalPlacement":false,"deflections":false,"combinations":null,"designReport":null}' ||
        fail "the results do not record the absence of the options: $(grep -A7 '"options"' r.json)"
    rm -f r.txt r.json d.txt
    # --quiet goes on to ORVALDA2 with the design options: the quiet run's
    # console stays empty to the end, and its report, results and design
    # report (written by ORVALDA2) are the loud run's, with a results file
    # and without one (its document then goes to ORVALDA2 in the run folder).
    cp "$fixtures/twenty_metre_span.dat" span.dat
    for options in "--results r.json --critical-placement --deflections --influence-lines" ""; do
        # shellcheck disable=SC2086
        "$bin/ORVALDA1" --input span.dat --report r.txt $options --design-report d.txt > loud.txt 2>&1 < /dev/null ||
            fail "the loud run with '$options': status $?"
        grep -qx 'design report written to "d.txt"' loud.txt || fail "the loud run with '$options' wrote no design report"
        mkdir loud && mv r.txt d.txt loud/ && { [ -z "$options" ] || mv r.json loud/; }
        # shellcheck disable=SC2086
        "$bin/ORVALDA1" --input span.dat --report r.txt $options --design-report d.txt --quiet > console.txt 2>&1 \
            < /dev/null || fail "the quiet run with '$options': status $?"
        [ ! -s console.txt ] || fail "the quiet run with '$options' said: $(cat console.txt)"
        for file in r.txt d.txt ${options:+r.json}; do
            cmp -s "$file" "loud/$file" || fail "the quiet run with '$options' wrote another $file"
        done
        if [ -n "$options" ]; then
            grep -qF '"critical": {' r.json && grep -qF '"deflections": {' r.json &&
                grep -qF '"influenceLines": {' r.json || fail "the quiet run's results lack the design values"
        fi
        expect_no_scratch_left "quiet design options '$options'"
        no_temporary_files
        rm -rf loud r.txt d.txt r.json loud.txt console.txt
    done
    rm -f span.dat
    # A stopped run writes no design report, says so, and leaves a file of
    # its name as it was: in ORVALDA1 (bad input), in ORVALDA2 (bad dead
    # load), when ORVALDA2 cannot be started, in ORVALDB.
    sed 's/^4$/9/' "$fixtures/echo_small.dat" > bad.dat
    sed 's/^1,conc,10,5$/1,BEAM,10,5/' "$fixtures/all_sections.dat" > bad_b.dat
    sed 's/^1,3$/1,9/' bridge_c.dat > bad_c.dat
    mkdir alone && cp "$bin/ORVALDA1" alone/
    while IFS='|' read -r name program input status; do
        [ -z "$name" ] && continue
        "$program" --input "$input" --report r.txt --design-report design.txt > console.txt 2>&1
        got=$?
        [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status: $(tail -3 console.txt)"
        grep -qxF 'the design report "design.txt" was not written: the run stopped' console.txt ||
            fail "$name: the console does not say the design report was not written: $(tail -3 console.txt)"
        grep -q 'RUN STOPPED' r.txt || fail "$name: the report does not say the run stopped"
        [ "$(cat design.txt)" = "OLD DESIGN" ] || fail "$name: the old design report was touched"
        expect_no_scratch_left "$name"
        no_temporary_files
    done <<ROWS
bad input in ORVALDA1|$bin/ORVALDA1|bad.dat|1
bad input in ORVALDA2|$bin/ORVALDA1|bad_b.dat|1
ORVALDA2 missing|alone/ORVALDA1|bridge.dat|4
bad input in ORVALDB|$bin/ORVALDB|bad_c.dat|1
ROWS
    # Influence lines are measured from the left end at 0, as the truck
    # positions are: a bridge without trucks whose joint 1 stands elsewhere
    # stops the run, naming them.
    sed 's/^3,1,0,6$/3,1,2,6/' "$fixtures/echo_small.dat" > shifted.dat
    "$bin/ORVALDA1" --input shifted.dat --report r.txt --results r.json --influence-lines > console.txt 2>&1
    got=$?
    [ "$got" = 1 ] || fail "influence lines from x = 2: exit status $got, expected 1"
    grep -qF 'influence lines: expected joint 1 at x = 0 (the unit load positions are measured from the left end at 0)' console.txt ||
        fail "influence lines from x = 2: $(tail -3 console.txt)"
    "$bin/ORVALDA1" --input shifted.dat --report r.txt --results r.json > /dev/null 2>&1 ||
        fail "the bridge from x = 2 does not run without the influence lines"
    ;;
combinations_file)
    # A combinations file that cannot be used stops the run before the
    # input data file is opened: status 4 when it cannot be opened or read,
    # 2 when it is no valid combinations file, with the file, the item and
    # what was expected; the report, the results and the design report of
    # an earlier run stay as they were, and nothing is made.
    cp "$fixtures/echo_small.dat" bridge.dat
    cp "$fixtures/simple_span_c.dat" bridge_c.dat
    printf 'deadLoad = 1.25\n' > not_json.json
    sed 's/"deadLoad": 1.0,/"deadLoad": "1.0",/' "$source/examples/combinations.json" > bad_factor.json
    sed 's/"dynamicAllowance": 0.33, "liveLoadFrom": "larger"}$/"dynamicAllowance": 33}/' \
        "$source/examples/combinations.json" > per_cent.json
    mkdir folder.json
    for old in r.txt r.json d.txt; do printf 'OLD %s\n' "$old" > "$old"; done
    files="bad_factor.json bridge.dat bridge_c.dat console.txt d.txt folder.json not_json.json per_cent.json r.json r.txt "
    while IFS='|' read -r name program input file status line; do
        [ -z "$name" ] && continue
        "$bin/$program" --input "$input" --report r.txt --results r.json --combinations "$file" \
            --design-report d.txt > console.txt 2>&1 < /dev/null
        expect_exit_status $? "$status" "$name"
        grep -qF -- "$line" console.txt || fail "$name: the console lacks: $line -- $(tail -2 console.txt)"
        for old in r.txt r.json d.txt; do
            [ "$(cat "$old")" = "OLD $old" ] || fail "$name: $old was touched"
        done
        [ "$(ls -A | sort | tr '\n' ' ')" = "$files" ] || fail "$name: files made: $(ls -A)"
        expect_no_scratch_left "$name"
    done <<'ROWS'
missing file|ORVALDA1|bridge.dat|missing.json|4|the combinations file "missing.json" cannot be opened: No such file or directory
a folder|ORVALDB|bridge_c.dat|folder.json|4|the combinations file "folder.json" cannot be read
not JSON|ORVALDA1|bridge.dat|not_json.json|2|the combinations file "not_json.json": expected JSON (docs/combinations.md): parse error at line 1, column 1
a factor as a text|ORVALDB|bridge_c.dat|bad_factor.json|2|the combinations file "bad_factor.json", combination 1 ("SERVICE"): "deadLoad": expected a factor from 0 to 10
an allowance in per cent|ORVALDA1|bridge.dat|per_cent.json|2|combination 2 ("ULTIMATE"): "dynamicAllowance": expected a fraction from 0 to 1 (0.33 for 33 %), found "33"
ROWS
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
