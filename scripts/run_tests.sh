#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the same tests under
# the address and undefined-behaviour sanitizers, and a short bounded run of
# the input reader's fuzz target. Shows one progress line per step, the
# failing tests with their output, each build's counts, and ends with one
# line, "N passed, M failed", over all of them (a build that fails counts as
# one failure), and a non-zero exit status when anything failed. Every
# test's line goes to ctest.log in its build folder.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/ctest_log.sh"

echo "setup: checking the build and test tools ..."
bash "$here/scripts/setup.sh" --tests || exit 1

passed=0
failed=0

# ctest into its log; shows the failures and the counts, adds these to the
# totals.
run_ctest() {  # BUILD_DIR [environment assignments...]
    local dir=$1
    shift
    local name log counts good bad
    name=$(basename "$dir")
    log="$dir/ctest.log"
    echo "$name: running the tests (each test's line in $log) ..."
    env "$@" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" > "$log" 2>&1
    ctest_failures "$log"
    if ! counts=$(ctest_counts "$log"); then
        tail -40 "$log"
        echo "no test summary from ctest in $dir"
        failed=$((failed + 1))
        return
    fi
    read -r good bad <<< "$counts"
    echo "$name: $good passed, $bad failed"
    passed=$((passed + good))
    failed=$((failed + bad))
}

build_and_test() {  # BUILD_DIR [cmake options...] -- [environment assignments...]
    local dir=$1
    shift
    local options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    echo "$(basename "$dir"): building (progress in $dir/build.log) ..."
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
fuzz_dir="$here/build-fuzz"
echo "build-fuzz: building the fuzz target (progress in $fuzz_dir/build.log) ..."
if bash "$here/scripts/build.sh" --target input_reader_fuzz "$fuzz_dir" -DCMAKE_CXX_COMPILER=clang++ \
       -DBRIDGE_FUZZ=ON -DBRIDGE_TESTS=ON -DBRIDGE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DBRIDGE_WARNINGS_AS_ERRORS=ON; then
    echo "build-fuzz: fuzzing the input reader for 30 s (its lines in $fuzz_dir/fuzz.log) ..."
    if bash "$here/tests/fuzz/run_fuzz.sh" "$fuzz_dir/tests/fuzz/input_reader_fuzz" 30 > "$fuzz_dir/fuzz.log" 2>&1; then
        echo "build-fuzz: 1 passed, 0 failed ($(tail -1 "$fuzz_dir/fuzz.log"))"
        passed=$((passed + 1))
    else
        cat "$fuzz_dir/fuzz.log"
        echo "build-fuzz: 0 passed, 1 failed"
        failed=$((failed + 1))
    fi
else
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
