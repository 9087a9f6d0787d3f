#!/usr/bin/env bash
# The test command's reading of a ctest log (scripts/ctest_log.sh), on the log
# of a real ctest run of a small project: a test that passes, one that fails
# with output on both streams, one whose program is missing, one that is
# skipped and a slow one that finishes last. Usage: ctest_log_cases.sh SOURCE_DIR
set -u
source_dir=$1
. "$source_dir/tests/e2e/case_helpers.sh"
. "$source_dir/scripts/ctest_log.sh"
enter_work_folder

cat > CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(probe NONE)
enable_testing()
add_test(NAME quiet COMMAND sh -c "echo quiet-output")
add_test(NAME loud_failure COMMAND sh -c "echo boom-output; echo second-line >&2; exit 3")
add_test(NAME missing COMMAND /nonexistent/program)
add_test(NAME skipped COMMAND sh -c "echo skip-output; exit 77")
set_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME slow COMMAND sh -c "sleep 0.3; echo slow-output")
CMAKE
cmake -S . -B b > cmake.log 2>&1 || { cat cmake.log; fail "the probe project does not configure"; }
ctest --test-dir b --output-on-failure -j 4 > log.txt 2>&1

shown=$(ctest_failures log.txt)
# The failing test with its output from both streams; the one that did not
# run; ctest's list of both.
for wanted in 'Test #2: loud_failure \.+\*\*\*Failed' '^boom-output$' '^second-line$' 'Test #3: missing \.+\*\*\*Not Run' \
              '^The following tests FAILED:$' '2 - loud_failure \(Failed\)' '3 - missing \(Not Run\)'; do
    grep -qE -- "$wanted" <<< "$shown" || fail "not shown: $wanted; shown:
$shown"
done
# Nothing of the tests that passed or were skipped, and no Start lines.
for unwanted in quiet slow skip Start Passed '% tests passed'; do
    grep -qF -- "$unwanted" <<< "$shown" && fail "shown: $unwanted; shown:
$shown"
done
# Five tests, two failed: ctest's summary counts the skipped one among the
# three that did not fail.
[ "$(ctest_counts log.txt)" = "3 2" ] || fail "counts: $(ctest_counts log.txt), expected \"3 2\""

# A run whose tests all pass shows nothing and counts them.
printf 'cmake_minimum_required(VERSION 3.16)\nproject(good NONE)\nenable_testing()\nadd_test(NAME a COMMAND true)\nadd_test(NAME b COMMAND true)\n' > CMakeLists.txt
rm -rf b && cmake -S . -B b > cmake.log 2>&1 || fail "the second probe does not configure"
ctest --test-dir b --output-on-failure > good.txt 2>&1
[ -z "$(ctest_failures good.txt)" ] || fail "a passing run shows: $(ctest_failures good.txt)"
[ "$(ctest_counts good.txt)" = "2 0" ] || fail "counts: $(ctest_counts good.txt), expected \"2 0\""

# A log without a summary (ctest could not run) has no counts.
echo "Test project /nowhere" > broken.txt
ctest_counts broken.txt > /dev/null && fail "counts read from a log without a summary"
exit 0
