#!/usr/bin/env bash
# Sets up what building and running need, builds ORVALDA1 and runs it on the
# shipped example, answering the console questions from a script; the console
# dialogue shows as it runs, and at the end where the report is and how to
# read it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
echo "building ORVALDA1 (progress in build/build.log) ..."
bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DBRIDGE_TESTS=OFF -DBRIDGE_BENCH=OFF

out="$here/out"
mkdir -p "$out"
cp "$here/examples/three_span_bridge.dat" "$out/"
cd "$out"
report="$out/three_span_bridge.report.txt"
status=0
# ENTER, report to a file, its name, the input file name; Y for the lane
# loading's moments at every joint.
printf '\nF\nthree_span_bridge.report.txt\nthree_span_bridge.dat\nY\n' | "$here/build/bin/ORVALDA1" || status=$?
echo
if [ -f "$report" ]; then
    echo "report: $report"
    # The report holds printer codes and code page 437 characters.
    echo "view it on a terminal: $here/build/bin/orvald-report view --attributes always $report | less -R"
fi
exit "$status"
