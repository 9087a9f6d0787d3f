#!/usr/bin/env bash
# Runs stopped in the middle of a stage: by a signal, by a console that goes
# away, or by a fault thrown from inside the stage. The test builds of the
# programs in STAGE_BIN (stage_hook.cpp) fail at the stage a row names, or
# wait there until the test has done what the row asks, so every row hits
# its stage for certain, without sleeps.
# Usage: interrupted_runs.sh STAGE_BIN SOURCE_DIR signals|faults
set -u
bin=$1
source=$2
case_name=$3

. "$(dirname "${BASH_SOURCE[0]}")/case_helpers.sh"
enter_work_folder

# Job control: a run started in the background must take SIGINT as one in
# the foreground does (without it bash starts background jobs with SIGINT
# ignored, and the programs leave an ignored signal ignored).
set -m

failures=0
row_failed() {
    echo "FAIL: $name: $*"
    failures=$((failures + 1))
    ok=0
}

# The fixtures: A is ORVALDA1 (then ORVALDA2) on the example with trucks and
# every analysis of program B, C is ORVALDB on its example; both batch runs
# with a results file. D is A's run with a design report and no results
# file, whose results document goes to ORVALDA2 in the run folder. P is A's run by the console dialogue with the report
# on the print queue: a stand-in lp, in queue/, that holds queue/lock while
# it lives, says "lp" on reached.fifo once it holds it, and notes a job in
# queue/jobs.txt once it has read the whole report.
examples=$source/examples

# A fresh folder for a row, entered: the input data file, an old report and
# old results of the names the run writes, and the user's own files of the
# scratch files' names (a file MEMBERS, a link ARMOM$ to a file of theirs).
prepare_row_folder() {  # fixture
    row=$(mktemp -d "$work/row.XXXXXX")
    cd "$row" || exit 2
    case $1 in
    C) cp "$examples/british_loading_bridge.dat" bridge.dat ;;
    *) cp "$examples/three_span_bridge.dat" bridge.dat ;;
    esac
    printf 'OLD REPORT\n' > report.txt
    printf 'OLD RESULTS\n' > r.json
    printf 'OLD DESIGN\n' > design.txt
    printf 'USER MEMBERS\n' > MEMBERS
    printf 'USER TARGET\n' > target.txt
    ln -s target.txt 'ARMOM$'
    if [ "$1" = P ]; then
        mkdir queue
        printf '%s\n' '#!/bin/sh' "exec 9> '$row/queue/lock'" 'flock 9' "echo lp > '$row/reached.fifo'" \
            "cat > '$row/queue/printed.txt'" "echo job >> '$row/queue/jobs.txt'" > queue/lp
        chmod +x queue/lp
    fi
    # The run says on reached.fifo that it has reached its stage, then waits
    # for a line on go.fifo. The test holds both open both ways, so that
    # neither side blocks in opening one and a run that dies early cannot
    # hang the test.
    mkfifo reached.fifo go.fifo
    exec 3<>reached.fifo 4<>go.fifo
}

# The row's run in the background, its console to `console`; sets $pid.
# `action` and `stage` go to the test build's stage hook.
start_run() {  # fixture stage action console
    local fixture=$1 console=$4
    export ORVALD_TEST_STAGE=$2 ORVALD_TEST_ACTION=$3
    export ORVALD_TEST_REACHED=$row/reached.fifo ORVALD_TEST_GO=$row/go.fifo
    case $fixture in
    A) "$bin/ORVALDA1" --input bridge.dat --report report.txt --results r.json --nodal-moments yes \
           > "$console" 2> stderr.txt < /dev/null & ;;
    C) "$bin/ORVALDB" --input bridge.dat --report report.txt --results r.json \
           > "$console" 2> stderr.txt < /dev/null & ;;
    D) "$bin/ORVALDA1" --input bridge.dat --report report.txt --design-report design.txt --nodal-moments yes \
           > "$console" 2> stderr.txt < /dev/null & ;;
    P) printf '\nP\nbridge.dat\nY\n' | PATH="$row/queue:$PATH" "$bin/ORVALDA1" > "$console" 2> stderr.txt & ;;
    esac
    pid=$!
    unset ORVALD_TEST_STAGE ORVALD_TEST_ACTION ORVALD_TEST_REACHED ORVALD_TEST_GO
}

# Waits (a minute at most for each) until the run says it has reached its
# stage and, on the print queue, the stand-in lp says it has started; they
# may come in either order.
await_stage() {  # stage
    local waiting=("$1") reached word rest
    [ "$fixture" = P ] && waiting+=(lp)
    while [ ${#waiting[@]} -gt 0 ]; do
        reached=
        read -r -t 60 -u 3 reached
        rest=()
        for word in "${waiting[@]}"; do [ "$word" = "$reached" ] || rest+=("$word"); done
        if [ ${#rest[@]} = ${#waiting[@]} ]; then
            row_failed "the run did not reach the stage \"$1\" (it said \"$reached\")"
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return 1
        fi
        waiting=("${rest[@]}")
    done
}

release_stage() { printf 'go\n' >&4; }

# The folder holds the user's and the test's files and nothing else (no run
# folder, no temporary file), and the user's files are as they were.
expect_only_user_files() {  # other names expected...
    local expected found
    expected=$(printf '%s\n' 'ARMOM$' MEMBERS bridge.dat design.txt go.fifo r.json reached.fifo report.txt \
        stderr.txt target.txt "$@" | LC_ALL=C sort | tr '\n' ' ')
    found=$(ls -A | LC_ALL=C sort | tr '\n' ' ')
    [ "$found" = "$expected" ] || row_failed "the folder holds: $found; expected: $expected"
    [ "$(cat MEMBERS)" = "USER MEMBERS" ] || row_failed "the user's MEMBERS changed"
    [ -L 'ARMOM$' ] && [ "$(readlink 'ARMOM$')" = target.txt ] || row_failed "the link ARMOM\$ changed"
    [ "$(cat target.txt)" = "USER TARGET" ] || row_failed "the file the link ARMOM\$ points to changed"
}

# A finished run's report and results (or design report): the same as the
# run gives when nothing happens to it (made once per fixture, in plain_A,
# plain_C and plain_D).
expect_finished_like_plain() {  # fixture
    cmp -s "$work/plain_$1/report.txt" report.txt || row_failed "the report differs from the plain run's"
    if [ "$1" = D ]; then
        cmp -s "$work/plain_$1/design.txt" design.txt || row_failed "the design report differs from the plain run's"
    else
        cmp -s "$work/plain_$1/r.json" r.json || row_failed "the results differ from the plain run's"
    fi
}

# The one line a stop signal writes, and its status: 128 + the signal's
# number (SIGHUP 1, SIGINT 2, SIGTERM 15).
expect_interrupted() {  # signal-name status
    local number
    case $1 in HUP) number=1 ;; INT) number=2 ;; TERM) number=15 ;; esac
    [ "$2" = $((128 + number)) ] || row_failed "exit status $2, expected $((128 + number))"
    printf 'RUN STOPPED: interrupted (SIG%s)\n' "$1" | cmp -s - stderr.txt ||
        row_failed "standard error is not the one line: $(head -c 300 stderr.txt | cat -A)"
    [ "$(cat report.txt)" = "OLD REPORT" ] || row_failed "the old report was touched"
    [ "$(cat r.json)" = "OLD RESULTS" ] || row_failed "the old results were touched"
    [ "$(cat design.txt)" = "OLD DESIGN" ] || row_failed "the old design report was touched"
}

end_row() {
    exec 3>&- 4>&-
    [ "$ok" = 1 ] && echo "PASS: $name"
    cd "$work" || exit 2
}

for fixture in A C D; do
    name="the plain run of $fixture"
    ok=1
    prepare_row_folder "$fixture"
    rm report.txt r.json design.txt
    start_run "$fixture" none none console.txt
    wait "$pid" || fail "$name ended with status $?"
    mv "$row" "$work/plain_$fixture"
    cd "$work" || exit 2
done

case "$case_name" in
signals)
    # name | fixture | stage | what comes at the stage: a signal, or
    # "console" for the end of the console's reader | how the run ends
    while IFS='|' read -r name fixture stage what outcome; do
        [ -z "$name" ] && continue
        ok=1
        prepare_row_folder "$fixture"
        if [ "$what" = console ]; then
            # The console is a pipe; its reader ends at the stage.
            mkfifo console.fifo
            cat console.fifo > /dev/null &
            reader=$!
            start_run "$fixture" "$stage" pause console.fifo
            if await_stage "$stage"; then
                kill "$reader"
                wait "$reader" 2>/dev/null
            fi
            console_file=
        else
            start_run "$fixture" "$stage" pause console.txt
            await_stage "$stage" && kill -s "$what" "$pid"
            console_file=console.txt
        fi
        # A run that holds its signals back (over the hand-over, or while a
        # finished run puts its files in place) goes on to where it takes
        # them, or to its end.
        release_stage
        wait "$pid"
        status=$?
        rm -f console.fifo
        case $outcome in
        stopped)
            expect_interrupted "$what" "$status"
            expect_only_user_files $console_file
            ;;
        finished)
            [ "$status" = 0 ] || row_failed "exit status $status, expected 0"
            [ -s stderr.txt ] && row_failed "standard error: $(head -c 300 stderr.txt)"
            expect_finished_like_plain "$fixture"
            expect_only_user_files $console_file
            ;;
        stopped-print)
            expect_interrupted "$what" "$status"
            # lp has ended (or read to the end of the report) once it lets go.
            flock -w 60 queue/lock true || row_failed "lp did not end"
            [ -e queue/jobs.txt ] && row_failed "the print queue took a job: the report cut short was printed"
            expect_only_user_files $console_file queue
            ;;
        esac
        end_row
    done <<'ROWS'
SIGINT during program A's trucks|A|trucks|INT|stopped
SIGTERM during program A's trucks|A|trucks|TERM|stopped
SIGHUP during program A's trucks|A|trucks|HUP|stopped
SIGINT during program B's lane loading|A|lane loading|INT|stopped
SIGTERM during program B's lane loading|A|lane loading|TERM|stopped
SIGHUP during program B's lane loading|A|lane loading|HUP|stopped
SIGINT during program C's positions|C|positions|INT|stopped
SIGTERM during program C's positions|C|positions|TERM|stopped
SIGHUP during program C's positions|C|positions|HUP|stopped
SIGTERM while program A hands over to program B|A|hand-over|TERM|stopped
SIGINT during program A's trucks, with a design report|D|trucks|INT|stopped
SIGTERM while program A hands over to program B, with a design report|D|hand-over|TERM|stopped
SIGHUP during program B's lane loading, with a design report|D|lane loading|HUP|stopped
SIGTERM while program B's finished run puts its design report in place|D|end|TERM|finished
SIGTERM while program B's report goes to the print queue|P|lane loading|TERM|stopped-print
SIGTERM while program B's finished run puts its files in place|A|end|TERM|finished
SIGINT while program C's finished run puts its files in place|C|end|INT|finished
console gone during program A's trucks|A|trucks|console|finished
console gone during program B's lane loading|A|lane loading|console|finished
console gone during program C's positions|C|positions|console|finished
ROWS
    ;;
faults)
    # name | fixture | stage | the fault: "throw" a standard exception,
    # "throw-unknown" one of no standard type (an int)
    # Every fault takes the normal stop path: status 5, the message on the
    # console and after RUN STOPPED at the end of the report, the results
    # saying so, nothing left behind.
    while IFS='|' read -r name fixture stage fault; do
        [ -z "$name" ] && continue
        ok=1
        prepare_row_folder "$fixture"
        start_run "$fixture" "$stage" "$fault" console.txt
        wait "$pid"
        status=$?
        message="internal fault: test fault at stage $stage"
        [ "$fault" = throw-unknown ] && message="internal fault: an exception of unknown type"
        [ "$status" = 5 ] || row_failed "exit status $status, expected 5"
        grep -qxF "$message" console.txt || row_failed "the console lacks: $message; it ends: $(tail -2 console.txt)"
        [ "$(tail -1 report.txt)" = "RUN STOPPED: $message" ] ||
            row_failed "the report does not end with the stop: $(tail -1 report.txt)"
        if [ "$fixture" = D ]; then
            grep -qxF 'the design report "design.txt" was not written: the run stopped' console.txt ||
                row_failed "the console does not say the design report was not written"
            [ "$(cat design.txt)" = "OLD DESIGN" ] || row_failed "the old design report was touched"
        else
            grep -q '"status": "stopped"' r.json && grep -q '"exitStatus": 5' r.json ||
                row_failed "the results do not say the run stopped: $(head -c 200 r.json)"
        fi
        [ -s stderr.txt ] && row_failed "standard error: $(head -c 300 stderr.txt)"
        expect_only_user_files console.txt
        end_row
    done <<'ROWS'
program A, opening the run|A|open|throw
program A, reading the model|A|model|throw
program A, setting up the stiffness|A|stiffness|throw
program A, the trucks|A|trucks|throw
program A, the trucks, a fault of no standard type|A|trucks|throw-unknown
program A, handing over|A|hand-over|throw
program B, taking the run over|A|continue|throw
program B, lane loading|A|lane loading|throw
program B, the stiffness in metres|A|metric stiffness|throw
program B, dead load|A|dead load|throw
program B, dead load, a fault of no standard type|A|dead load|throw-unknown
program B, prestressing|A|prestress|throw
program B, settlement|A|settlement|throw
program B, closing the run|A|end|throw
program A with a design report, handing over|D|hand-over|throw
program B with a design report, taking the run over|D|continue|throw
program B with a design report, dead load|D|dead load|throw
program B with a design report, closing the run|D|end|throw
program C, opening the run|C|open|throw
program C, reading the model|C|model|throw
program C, setting up the stiffness|C|stiffness|throw
program C, the positions|C|positions|throw
program C, the positions, a fault of no standard type|C|positions|throw-unknown
program C, closing the run|C|end|throw
ROWS
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "$failures rows failed"
[ "$failures" = 0 ] || exit 1
echo "PASS: $case_name"
