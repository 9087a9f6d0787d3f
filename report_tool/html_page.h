#pragma once
// The report as one self-contained web page: a table of contents linking
// every table and diagram; the printed lines in a monospace font with bold
// and underline, the report's titles and table headings as headings, each
// diagram right after the table it draws. Printed, the page gives the
// PDF's pages: 66 lines each, a continued table's heading repeated, the
// titles and the input data file above and the page's number below, and the
// diagrams after the report, two to a page.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/report_model.h"

namespace bridge::report {

std::string htmlPage(const ParsedReport& report, const std::vector<Diagram>& diagrams);

}  // namespace bridge::report
