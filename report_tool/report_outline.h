#pragma once
// Where the report's tables stand among its lines (the title, the heading
// lines down to the first row, the last row) and the parts they belong to:
// the input echo, each truck, the lane loading, the dead load, the
// prestressing and the settlement, each under its own banner line. The
// printed pages repeat a continued table's heading from it; the web page
// makes its headings and its table of contents from it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report_tool/report_model.h"

namespace bridge::report {

struct OutlineTable {
    const Table* table = nullptr;
    std::size_t titleLine = 0;  // 0-based, as every line index here
    // The title line and the lines under it that hold text, down to the
    // first row: what a page that continues the table repeats.
    std::vector<std::size_t> headingLines;
    std::size_t lastRowLine = 0;  // the first row's line for a table without rows
};

struct OutlinePart {
    std::string label;                       // the banner's words; empty for the input echo
    std::optional<std::size_t> bannerLine;   // none for the input echo
    std::vector<OutlineTable> tables;        // in the report's order
};

struct ReportOutline {
    std::size_t titleLine = 0;  // the report's first title
    std::vector<OutlinePart> parts;

    // The table of that name, or nullptr.
    const OutlineTable* find(const std::string& tableName) const;
};

ReportOutline reportOutline(const ParsedReport& report);

}  // namespace bridge::report
