#!/usr/bin/env bash
# orvald-report stopped by a signal in the middle of writing its outputs.
# The tool's test build (stage_hook.cpp) waits at the stage a row names
# until the test has sent the row's signal, so every row hits its moment for
# certain, without sleeps: "output staged" (every new file written beside
# its place, none moved there yet) and "output placing" (the first of a
# folder's new files in place, the others not yet). A named pipe that is
# opened but not read holds the tool in the middle of writing it.
# Usage: interrupted_writes.sh TOOL PROGRAM_DIR SOURCE_DIR
set -u
tool=$1
programs=$2
source=$3

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/case_helpers.sh"
enter_work_folder

# Job control: a tool started in the background must take SIGINT as one in
# the foreground does (bash otherwise starts background jobs with SIGINT
# ignored, and the tool leaves an ignored signal ignored).
set -m

# The reports: A's of the three-span example (every analysis, two trucks)
# and C's of the British example, whose tables and diagrams are fewer and
# partly of the same names.
"$programs/ORVALDA1" --input "$source/examples/three_span_bridge.dat" --report a.txt --nodal-moments yes \
    > /dev/null 2>&1 || fail "ORVALDA1 did not write its report"
"$programs/ORVALDB" --input "$source/examples/british_loading_bridge.dat" --report c.txt \
    > /dev/null 2>&1 || fail "ORVALDB did not write its report"
# What the folder commands write when nothing happens to them: A's report's
# files are the earlier set a row's folder holds, C's the new set.
for command in csv plot; do
    "$tool" "$command" a.txt "earlier_$command" 2> /dev/null || fail "$command of A's report failed"
    "$tool" "$command" c.txt "plain_$command" 2> /dev/null || fail "$command of C's report failed"
done
# Both sets hold files the other lacks, and files of one name that differ,
# so that a folder holding a mix of them differs from both.
for command in csv plot; do
    [ -n "$(comm -23 <(ls "earlier_$command") <(ls "plain_$command"))" ] ||
        fail "the earlier $command set holds no file the new one lacks"
    cmp -s "earlier_$command/truck1_moments.${command/plot/svg}" "plain_$command/truck1_moments.${command/plot/svg}" &&
        fail "the two $command sets' truck1_moments are the same"
done

failures=0
row_failed() {
    echo "FAIL: $name: $*"
    failures=$((failures + 1))
    ok=0
}

# The entries of a folder, hidden ones too, on one line; the names given, so.
entries() { ls -A "$1" | LC_ALL=C sort | tr '\n' ' '; }
entries_of() { printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' '; }

# name | command | the output before the command: "file" an earlier output
# of its name, "set" a folder of the earlier report's files, "new" no
# folder yet, "pipe" a named pipe whose reader holds it open without
# reading | the stage to stop at ("-" for a pipe) | the signal | what the
# output must be afterwards: "as-before", "replaced" (wholly the new
# set), "absent", "pipe" (still the named pipe)
while IFS='|' read -r name command before stage signal after; do
    [ -z "$name" ] && continue
    ok=1
    row=$(mktemp -d "$work/row.XXXXXX")
    cd "$row" || exit 2
    # The tool says on reached.fifo that it has reached its stage, then
    # waits for a line on go.fifo. The test holds both open both ways, so
    # that neither side blocks in opening one and a tool that dies early
    # cannot hang the test.
    mkfifo reached.fifo go.fifo
    exec 3<>reached.fifo 4<>go.fifo
    report=$work/a.txt
    case $command in csv | plot) report=$work/c.txt ;; esac
    out=out.$command
    case $before in
    file) printf 'EARLIER OUTPUT\n' > "$out" && cp -p "$out" before ;;
    set) cp -a "$work/earlier_$command" "$out" && cp -a "$out" before ;;
    pipe) mkfifo "$out" && exec 5<>"$out" ;;
    esac
    if [ "$stage" = - ]; then
        "$tool" "$command" "$report" "$out" 2> stderr.txt &
    else
        ORVALD_TEST_STAGE=$stage ORVALD_TEST_ACTION=pause \
            ORVALD_TEST_REACHED=$row/reached.fifo ORVALD_TEST_GO=$row/go.fifo \
            "$tool" "$command" "$report" "$out" 2> stderr.txt &
    fi
    pid=$!
    # Its stage reached, or the first byte of its output through the pipe
    # (the rest, far more than a pipe holds, waits for a reader); a minute
    # at most.
    reached=
    if [ "$stage" = - ]; then
        read -r -N 1 -t 60 -u 5 reached && reached=-
    else
        read -r -t 60 -u 3 reached
    fi
    if [ "$reached" = "$stage" ]; then
        kill -s "$signal" "$pid"
    else
        row_failed "the tool did not reach \"$stage\" (it said \"$reached\")"
        kill -KILL "$pid" 2> /dev/null
    fi
    # A tool that holds its signals back while it puts a folder's files in
    # place goes on to the end of that, then takes the signal.
    printf 'go\n' >&4
    wait "$pid"
    status=$?

    case $signal in HUP) number=1 ;; INT) number=2 ;; TERM) number=15 ;; esac
    [ "$status" = $((128 + number)) ] || row_failed "exit status $status, expected $((128 + number))"
    printf 'orvald-report: interrupted (SIG%s)\n' "$signal" | cmp -s - stderr.txt ||
        row_failed "standard error is not the one line: $(head -c 300 stderr.txt | cat -A)"
    # Nothing beside the output: no temporary file, no folder of the new
    # set's files; inside a folder, the comparisons below see any.
    case $before in
    new) expected=$(entries_of go.fifo reached.fifo stderr.txt) ;;
    pipe) expected=$(entries_of "$out" go.fifo reached.fifo stderr.txt) ;;
    *) expected=$(entries_of "$out" before go.fifo reached.fifo stderr.txt) ;;
    esac
    [ "$(entries .)" = "$expected" ] || row_failed "the folder holds: $(entries .); expected: $expected"
    case $after in
    as-before)
        if [ -d before ]; then
            diff -r before "$out" > /dev/null || row_failed "the folder differs from before: $(diff -rq before "$out" | head -5)"
        else
            cmp -s before "$out" || row_failed "the earlier output changed"
        fi
        ;;
    replaced)
        diff -r "$work/plain_$command" "$out" > /dev/null ||
            row_failed "the folder is not wholly the new set: $(diff -rq "$work/plain_$command" "$out" | head -5)"
        ;;
    absent) [ -e "$out" ] && row_failed "the folder it made stays: $(entries "$out")" ;;
    pipe) [ -p "$out" ] || row_failed "the named pipe was replaced" ;;
    esac
    exec 3>&- 4>&- 5>&-
    [ "$ok" = 1 ] && echo "PASS: $name"
    cd "$work" || exit 2
done <<'ROWS'
html over an earlier page, SIGINT|html|file|output staged|INT|as-before
html over an earlier page, SIGTERM|html|file|output staged|TERM|as-before
html over an earlier page, SIGHUP|html|file|output staged|HUP|as-before
pdf over an earlier PDF, SIGINT|pdf|file|output staged|INT|as-before
pdf over an earlier PDF, SIGTERM|pdf|file|output staged|TERM|as-before
pdf over an earlier PDF, SIGHUP|pdf|file|output staged|HUP|as-before
csv over an earlier report's tables, none in place yet, SIGINT|csv|set|output staged|INT|as-before
csv over an earlier report's tables, none in place yet, SIGTERM|csv|set|output staged|TERM|as-before
csv over an earlier report's tables, none in place yet, SIGHUP|csv|set|output staged|HUP|as-before
plot over an earlier report's diagrams, none in place yet, SIGINT|plot|set|output staged|INT|as-before
plot over an earlier report's diagrams, none in place yet, SIGTERM|plot|set|output staged|TERM|as-before
plot over an earlier report's diagrams, none in place yet, SIGHUP|plot|set|output staged|HUP|as-before
csv over an earlier report's tables, while they go in place, SIGINT|csv|set|output placing|INT|replaced
csv over an earlier report's tables, while they go in place, SIGTERM|csv|set|output placing|TERM|replaced
csv over an earlier report's tables, while they go in place, SIGHUP|csv|set|output placing|HUP|replaced
plot over an earlier report's diagrams, while they go in place, SIGINT|plot|set|output placing|INT|replaced
plot over an earlier report's diagrams, while they go in place, SIGTERM|plot|set|output placing|TERM|replaced
plot over an earlier report's diagrams, while they go in place, SIGHUP|plot|set|output placing|HUP|replaced
csv into a folder not there before, SIGINT|csv|new|output staged|INT|absent
plot into a folder not there before, SIGTERM|plot|new|output staged|TERM|absent
html into a named pipe not read yet, SIGINT|html|pipe|-|INT|pipe
html into a named pipe not read yet, SIGTERM|html|pipe|-|TERM|pipe
html into a named pipe not read yet, SIGHUP|html|pipe|-|HUP|pipe
pdf into a named pipe not read yet, SIGINT|pdf|pipe|-|INT|pipe
pdf into a named pipe not read yet, SIGTERM|pdf|pipe|-|TERM|pipe
pdf into a named pipe not read yet, SIGHUP|pdf|pipe|-|HUP|pipe
ROWS
echo "$failures rows failed"
[ "$failures" = 0 ] || exit 1
echo "PASS: interrupted writes"
