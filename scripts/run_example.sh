#!/usr/bin/env bash
# Runs the shipped three-span example through ORVALDA1 and ORVALDA2 as a batch
# run with a results file, then shows the governing values read back from the
# results and writes the report's web page, PDF and diagrams with
# orvald-report.
#   run_example.sh                       installs what is missing, builds into
#                                        build/, writes into out/
#   run_example.sh --bin DIR [--out DIR] uses the programs already built in DIR
# The exit status is the run's (0 done; see ORVALDA1 --help), or that of the
# first later step that fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=""
out="$here/out"
while [ $# -gt 0 ]; do
    case "$1" in
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --out) mkdir -p "$2"; out=$(cd "$2" && pwd); shift 2 ;;
    *) echo "usage: run_example.sh [--bin DIR] [--out DIR]" >&2; exit 2 ;;
    esac
done
if [ -z "$bin" ]; then
    bash "$here/scripts/setup.sh"
    echo "building the programs (progress in build/build.log) ..."
    bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DBRIDGE_TESTS=OFF -DBRIDGE_BENCH=OFF
    bin="$here/build/bin"
fi

if ! command -v python3 > /dev/null; then
    echo "python3 reads the results back; bash scripts/setup.sh installs it" >&2
    exit 4
fi

name=three_span_bridge
mkdir -p "$out"
cp "$here/examples/$name.dat" "$out/"
cd "$out"
report="$out/$name.report.txt"
results="$out/$name.results.json"

# The batch run asks nothing; lane loading's question for the moments at
# every joint is answered yes.
status=0
"$bin/ORVALDA1" --input "$name.dat" --report "$name.report.txt" --results "$name.results.json" \
    --nodal-moments yes < /dev/null || status=$?
echo
if [ ! -f "$results" ]; then
    echo "the run wrote no results file (exit status $status)"
    exit "$status"
fi
python3 "$here/scripts/governing_values.py" "$results" || { [ "$status" -ne 0 ] || status=$?; }
[ -f "$report" ] || exit "$status"

# The pages and pictures. The tool says on standard error what it wrote; its
# words are shown only when it fails, the paths are listed below.
tool="$bin/orvald-report"
html="$out/$name.html"
pdf="$out/$name.pdf"
plots="$out/$name.plots"
for step in "html|$html" "pdf|$pdf" "plot|$plots"; do
    command=${step%%|*}
    target=${step#*|}
    step_status=0
    said=$("$tool" "$command" "$report" "$target" 2>&1 > /dev/null) || step_status=$?
    if [ "$step_status" -ne 0 ]; then
        printf '%s\n' "$said" >&2
        [ "$status" -ne 0 ] || status=$step_status
    fi
done

echo
echo "Files of the run (in $out):"
echo "  report:       $report"
# The report holds printer codes and code page 437 characters.
echo "                on a terminal: $tool view --attributes always \\"
echo "                $report | less -R"
echo "  results:      $results"
[ -f "$html" ] && echo "  web page:     $html"
[ -f "$pdf" ] && echo "  PDF:          $pdf"
if [ -d "$plots" ]; then
    pictures=()
    for png in "$plots"/*.png; do [ -e "$png" ] && pictures+=("$(basename "$png")"); done
    echo "  diagrams:     $plots/ (${#pictures[@]} diagrams, each as PNG and SVG)"
    line="               "
    for picture in "${pictures[@]}"; do
        if [ $((${#line} + ${#picture} + 1)) -gt 79 ]; then
            echo "$line"
            line="               "
        fi
        line="$line $picture"
    done
    [ "$line" = "               " ] || echo "$line"
fi
exit "$status"
