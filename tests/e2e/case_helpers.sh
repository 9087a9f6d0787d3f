# Sourced by the end-to-end case scripts: their work folder, their failure
# line and the comparisons of a report with the text expected beside a
# fixture.

fail() { echo "FAIL: $*"; exit 1; }

# The date the report heading shows, for @DATE@ in the expected texts.
today=$(date +%m-%d-%Y)
esc=$(printf '\033')

# A fresh folder to run in, removed when the script ends (made writable
# first: a case may take the write permission away); sets $work.
enter_work_folder() {
    work=$(mktemp -d)
    trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
    cd "$work" || exit 2
}

# The exit statuses: 0 done, 1 the input data file cannot be analysed, 2 the
# command line or an answer refused, 3 unstable structure, 4 a file (or lp,
# or ORVALDA2) that cannot be used, 5 any other stop.
expect_exit_status() {  # status expected [what]
    [ "$1" = "$2" ] || fail "${3:+$3: }exit status $1, expected $2"
}

# The scratch files live in a run folder of their own (.orvald-run.XXXXXX),
# which goes with them at every end: neither it nor a MEMBERS is left in
# the working directory or a folder below it.
expect_no_scratch_left() {  # [what]
    local left
    left=$(find . -maxdepth 2 \( -name '.orvald-run.*' -o -name MEMBERS \) | head -3)
    [ -z "$left" ] || fail "${1:+$1: }left behind: $left"
}

# An expected text with today's date for @DATE@.
with_date() {  # expected-file
    sed "s/@DATE@/$today/" "$1"
}

# The whole report of a run that asks program B for no analysis: program A's
# part, then program B's two printer lines (ESC t 1, ESC 6).
report_without_program_b() {  # expected-file of program A's part
    with_date "$1"
    printf '%st1\n%s6\n' "$esc" "$esc"
}

# Fails with MESSAGE unless the two files are the same byte for byte; shows
# the first differences with the control bytes made visible.
expect_same_file() {  # expected-file actual-file message
    cmp -s "$1" "$2" && return 0
    diff <(cat -A "$1") <(cat -A "$2") | head -40
    fail "$3"
}

# Program B's part of a report, from its first printer line (ESC t 1) on,
# against the text worked out by hand.
expect_program_b_part() {  # expected-file report-file
    sed -n "/^${esc}t1\$/,\$p" "$2" > program_b_part.txt
    expect_same_file "$1" program_b_part.txt "program B's part of the report differs from $(basename "$1")"
}

# Why orvald-report does not read a report a run left as it should (empty
# when it does): every report the programs write reads (status 0); a file
# that is none of theirs, a user's old file the run left alone, is refused
# as not a report (status 1). Nothing is checked when the tool is not built.
report_tool_refusal() {  # tool report-file [expected status, 0 or 1]
    local tool=$1 report=$2 expected=${3:-0}
    [ -x "$tool" ] || return 0
    local folder status
    folder=$(mktemp -d)
    "$tool" csv "$report" "$folder/csv" > /dev/null 2> "$folder/stderr"
    status=$?
    [ "$status" = "$expected" ] ||
        echo "orvald-report csv $(basename "$report"): exit status $status, expected $expected: $(head -c 400 "$folder/stderr")"
    rm -rf "$folder"
}
