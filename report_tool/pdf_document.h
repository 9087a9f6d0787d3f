#pragma once
// The report as a printable PDF: its printed pages of 66 lines in a
// monospace font with bold and underline, then the diagrams, two to a page.
// Above the lines of every page stand the report's titles and the input
// data file's name, under them the page's number: both in the margin, so
// that the 66 lines stay as the printer put them.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/page_layout.h"
#include "report_tool/report_model.h"

namespace bridge::report {

enum class Paper { A4, Letter };

std::string pdfDocument(const ParsedReport& report, const std::vector<Diagram>& diagrams, Paper paper);

// How many pages the diagrams take after the report's pages.
std::size_t diagramPageCount(std::size_t diagrams);

}  // namespace bridge::report
