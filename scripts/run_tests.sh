#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the same tests under
# the address and undefined-behaviour sanitizers, and a short bounded run of
# the input reader's fuzz target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DBRIDGE_WARNINGS_AS_ERRORS=ON
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)"

bash "$here/scripts/build.sh" "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DBRIDGE_SANITIZE=ON \
    -DBRIDGE_BENCH=OFF -DBRIDGE_WARNINGS_AS_ERRORS=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$(nproc)"

cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBRIDGE_FUZZ=ON \
    -DBRIDGE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIDGE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$here/build-fuzz" --target input_reader_fuzz -j "$(nproc)"
bash "$here/tests/fuzz/run_fuzz.sh" "$here/build-fuzz/tests/fuzz/input_reader_fuzz" 30
