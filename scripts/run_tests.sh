#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the same tests under
# the address and undefined-behaviour sanitizers, and a short bounded run of
# the input reader's fuzz target. Ends with one line, "N passed, M failed",
# over all of them (a build that fails counts as one failure), and a non-zero
# exit status when anything failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh" --tests || exit 1

passed=0
failed=0

# ctest with its own output; adds its counts to the totals.
run_ctest() {  # BUILD_DIR [environment assignments...]
    local dir=$1
    shift
    local log="$dir/ctest.log"
    env "$@" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
    if [ -z "$summary" ]; then
        echo "no test summary from ctest in $dir"
        failed=$((failed + 1))
        return
    fi
    local bad total
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<< "$summary")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<< "$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
}

build_and_test() {  # BUILD_DIR [cmake options...] -- [environment assignments...]
    local dir=$1
    shift
    local options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    if bash "$here/scripts/build.sh" "$dir" "${options[@]}"; then
        run_ctest "$dir" "$@"
    else
        failed=$((failed + 1))
    fi
}

build_and_test "$here/build" -DCMAKE_BUILD_TYPE=Release -DBRIDGE_TESTS=ON -DBRIDGE_BENCH=ON \
    -DBRIDGE_WARNINGS_AS_ERRORS=ON

build_and_test "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DBRIDGE_SANITIZE=ON -DBRIDGE_TESTS=ON \
    -DBRIDGE_BENCH=OFF -DBRIDGE_WARNINGS_AS_ERRORS=ON \
    -- ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# The fuzz target alone (clang with libFuzzer), then its bounded run: one
# count either way.
if bash "$here/scripts/build.sh" --target input_reader_fuzz "$here/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ \
       -DBRIDGE_FUZZ=ON -DBRIDGE_TESTS=ON -DBRIDGE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DBRIDGE_WARNINGS_AS_ERRORS=ON &&
   bash "$here/tests/fuzz/run_fuzz.sh" "$here/build-fuzz/tests/fuzz/input_reader_fuzz" 30; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
