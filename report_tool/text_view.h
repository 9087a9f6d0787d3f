#pragma once
// The report as UTF-8 text for a terminal.

#include <string>
#include <vector>

#include "report_tool/report_lines.h"

namespace bridge::report {

// With `attributes`, bold and underlined runs carry the terminal's SGR
// sequences (each line ends with every attribute off, so a pager shows any
// line alone correctly); without, the plain text.
std::string renderText(const std::vector<ReportLine>& lines, bool attributes);

}  // namespace bridge::report
