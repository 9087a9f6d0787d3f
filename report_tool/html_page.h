#pragma once
// The report as one self-contained web page: the printed lines in a
// monospace font with bold and underline, a table's heading kept with its
// first row when printed, and the diagrams embedded after the report.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/report_model.h"

namespace bridge::report {

std::string htmlPage(const ParsedReport& report, const std::vector<Diagram>& diagrams);

}  // namespace bridge::report
