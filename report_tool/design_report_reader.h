#pragma once
// Reading a design report (the plain UTF-8 text a run writes with
// --design-report FILE) for the web page, the PDF and the terminal: its
// lines, the bridge's titles and input data file from its head, and its
// parts and tables, so that the pages repeat a continued table's heading
// and the web page lists them. Its fixed lines are those the writer prints
// them from (design/design_report_headings.h); a line that is none of
// them where one is due stops the reading with a ReportError naming the
// line and what was expected there.

#include <string>

#include "report_tool/report_model.h"

namespace bridge::report {

ParsedReport parseDesignReport(const std::string& bytes);

}  // namespace bridge::report
