#include "report_tool/keep_groups.h"

#include <algorithm>

namespace bridge::report {

std::vector<KeepGroup> keepGroups(const ParsedReport& report) {
    std::vector<KeepGroup> groups;
    for (const Table& table : report.tables) {
        // Blank lines before a heading may fall to the previous page.
        std::size_t first = table.headingLine;
        while (first < table.firstRowLine && report.lines[first].isBlank()) ++first;
        // A note just above the heading is about the table: it stays with it.
        for (std::size_t k = first; k > 0 && (report.lines[k - 1].isBlank() || report.lines[k - 1].isRunMessage());) {
            --k;
            if (report.lines[k].isRunMessage()) first = k;
        }
        if (table.firstRowLine > first) groups.push_back({first, table.firstRowLine});
    }
    std::sort(groups.begin(), groups.end(), [](const KeepGroup& a, const KeepGroup& b) { return a.first < b.first; });
    std::vector<KeepGroup> merged;
    for (const KeepGroup& group : groups) {
        if (!merged.empty() && group.first <= merged.back().last) {
            merged.back().last = std::max(merged.back().last, group.last);
        } else {
            merged.push_back(group);
        }
    }
    return merged;
}

}  // namespace bridge::report
