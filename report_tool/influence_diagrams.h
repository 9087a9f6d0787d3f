#pragma once
// The influence lines of one joint as diagrams over the bridge (a results
// file's, written with --influence-lines): the moment at the joint, the
// shears just left and just right of it (one diagram; none beyond the ends
// of the bridge), and at a support its reaction, each as the effect of a
// unit load of 1 kN downward at x, at every load position of the file.

#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/results_reader.h"

namespace bridge::report {

// `report` is the results' tables (report_tool/results_tables.h), for the
// beam; the lines of `joint` must be among those read (ResultsError
// otherwise, naming what is missing).
std::vector<Diagram> influenceDiagrams(const ResultsDocument& results, const ParsedReport& report, int joint,
                                       const DiagramOptions& options);

}  // namespace bridge::report
