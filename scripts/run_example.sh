#!/usr/bin/env bash
# Sets up, builds and runs ORVALDA1 on the shipped example, answering the
# console questions from a script; prints where the report is.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release

out="$here/out"
mkdir -p "$out"
cp "$here/examples/three_span_bridge.dat" "$out/"
cd "$out"
# ENTER, report to a file, its name, the input file name.
printf '\nF\nthree_span_bridge.report.txt\nthree_span_bridge.dat\n' | "$here/build/programa/ORVALDA1" > console.log
echo "report: $out/three_span_bridge.report.txt"
