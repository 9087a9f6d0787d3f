#pragma once
// The report on printed pages of 66 lines, as on the line printer: a
// table's heading never stands at the foot of a page without its first row,
// and a page that goes on with a table's rows first repeats the table's
// heading lines, the title marked "(continued)". The PDF and the web page's
// print share these pages.

#include <cstddef>
#include <vector>

#include "report_tool/report_lines.h"
#include "report_tool/report_model.h"

namespace bridge::report {

constexpr int kLinesPerPage = 66;

struct PrintedPage {
    std::size_t first = 0;  // the report's lines first .. end - 1 (0-based)
    std::size_t end = 0;
    // The heading of the table the page goes on with, above the report's
    // lines and counted among the page's 66; empty when none.
    std::vector<ReportLine> continuedHeading;
};

std::vector<PrintedPage> printedPages(const ParsedReport& report);

// " (continued)" after a repeated title.
inline constexpr const char* kContinuedMark = " (continued)";

}  // namespace bridge::report
