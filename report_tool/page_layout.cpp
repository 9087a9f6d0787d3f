/*
 * Cuts the report into pages in one forward walk: each page starts at the line where the one
 * before it ended, so no line is lost or printed twice. A page that starts among a table's rows
 * gives up some of its lines to the repeated heading. The walk passes the keep groups once, in
 * order, so it relies on their being sorted by first line.
 */
#include "report_tool/page_layout.h"

#include <algorithm>

#include "report_tool/keep_groups.h"
#include "report_tool/report_outline.h"

namespace bridge::report {

namespace {

// The heading lines a page starting at `line` repeats: those of the table
// whose rows the page break falls among.
std::vector<ReportLine> continuedHeading(const ParsedReport& report, const ReportOutline& outline, std::size_t line) {
    std::vector<ReportLine> heading;
    for (const OutlinePart& part : outline.parts) {
        for (const OutlineTable& table : part.tables) {
            // Strictly after the first row: a page that starts on the first row itself gets no
            // repeated heading.
            if (!(table.table->firstRowLine < line && line <= table.lastRowLine) || table.headingLines.empty()) continue;
            for (const std::size_t i : table.headingLines) heading.push_back(report.lines[i]);
            ReportLine& title = heading.front();
            title.text += kContinuedMark;
            // The mark goes into the runs as well as the text, because the PDF draws a line from
            // its runs. The heading holds copies, so the report's own title stays unmarked.
            if (title.runs.empty()) title.runs.push_back({});
            title.runs.back().text += kContinuedMark;
            return heading;
        }
    }
    return heading;
}

}  // namespace

std::vector<PrintedPage> printedPages(const ParsedReport& report) {
    const std::vector<KeepGroup> groups = keepGroups(report);
    const ReportOutline outline = reportOutline(report);
    std::vector<PrintedPage> pages;
    std::size_t nextGroup = 0;
    std::size_t i = 0;
    while (i < report.lines.size()) {
        PrintedPage page;
        page.first = i;
        if (i > 0) page.continuedHeading = continuedHeading(report, outline, i);
        // A page keeps at least one of the report's lines.
        const std::size_t capacity =
            std::max<std::size_t>(1, kLinesPerPage - std::min<std::size_t>(page.continuedHeading.size(), kLinesPerPage - 1));
        std::size_t onPage = 0;
        while (i < report.lines.size() && onPage < capacity) {
            while (nextGroup < groups.size() && groups[nextGroup].first < i) ++nextGroup;
            // With 60 lines on a page of 66, a group of 10 moves to the next page. Without onPage
            // > 0, a group larger than the capacity would give empty pages for ever.
            if (nextGroup < groups.size() && groups[nextGroup].first == i && onPage > 0) {
                const std::size_t length = groups[nextGroup].last - i + 1;
                if (length <= kLinesPerPage && onPage + length > capacity) break;
            }
            ++onPage;
            ++i;
        }
        page.end = i;
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace bridge::report
