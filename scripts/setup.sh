#!/usr/bin/env bash
# Installs what is missing (Debian/Ubuntu, apt-get):
#   setup.sh          what building and running the programs (and the
#                     example script) need
#   setup.sh --tests  that and the test tools: GoogleTest, Google Benchmark,
#                     clang with libFuzzer and the sanitizer runtimes,
#                     pdftotext and Chromium for the report tool's outputs
set -euo pipefail

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v ninja >/dev/null || missing+=(ninja-build)
# The report tool: cairo draws, CLI11 reads its command line.
command -v pkg-config >/dev/null || missing+=(pkg-config)
[ -f /usr/include/cairo/cairo-svg.h ] || missing+=(libcairo2-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
# The programs: CLI11 reads their batch command lines, nlohmann-json writes
# the results file of a batch run.
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
fc-list 2>/dev/null | grep -q DejaVuSansMono || missing+=(fonts-dejavu-core)
# scripts/run_example.sh reads the results file back with Python's json module.
command -v python3 >/dev/null || missing+=(python3)
if [ "${1:-}" = "--tests" ]; then
    command -v clang++ >/dev/null || missing+=(clang)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    command -v pdftotext >/dev/null || missing+=(poppler-utils)
    command -v chromium >/dev/null || missing+=(chromium)
    if command -v clang++ >/dev/null; then
        # libFuzzer and the sanitizer runtimes come with clang's runtime package.
        echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' |
            clang++ -x c++ -fsanitize=fuzzer - -o /tmp/fuzz-probe.$$ 2>/dev/null || missing+=(libclang-rt-dev)
        rm -f /tmp/fuzz-probe.$$
    fi
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
