# Reads a log of `ctest --output-on-failure`; sourced by run_tests.sh.

# Prints the status line of every test that failed, did not run or timed out,
# with the output ctest printed after it, then ctest's list of the failed
# tests. Passed and skipped tests print nothing.
ctest_failures() {  # LOG
    awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { showing = ($0 ~ /\*\*\*/ && $0 !~ /\*\*\*Skipped/) }
        /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { showing = 0 }
        /^The following tests FAILED:/ { listing = 1 }
        /^Errors while running CTest/ { listing = 0 }
        showing || listing { print }
    ' "$1"
}

# Prints "PASSED FAILED" from ctest's summary line ("N tests failed out of
# M"); fails when the log has none.
ctest_counts() {  # LOG
    local summary bad total
    summary=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$1" | tail -1)
    [ -n "$summary" ] || return 1
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<< "$summary")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<< "$summary")
    echo "$((total - bad)) $bad"
}
