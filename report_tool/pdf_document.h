#pragma once
// The report as a printable PDF: pages of 66 lines, as on the line printer,
// in a monospace font with bold and underline; a table's heading never
// stands at the foot of a page without its first row; the diagrams follow
// the report, two to a page.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/report_model.h"

namespace bridge::report {

enum class Paper { A4, Letter };

constexpr int kLinesPerPage = 66;

// The first line (0-based) of every page of the report's text.
std::vector<std::size_t> pageStarts(const ParsedReport& report);

std::string pdfDocument(const ParsedReport& report, const std::vector<Diagram>& diagrams, Paper paper);

}  // namespace bridge::report
