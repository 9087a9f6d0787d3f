#pragma once
// The line ranges a printed page must not split: each table's heading with
// its first row.

#include <cstddef>
#include <vector>

#include "report_tool/report_model.h"

namespace bridge::report {

struct KeepGroup {
    std::size_t first;  // 0-based line indexes, both included
    std::size_t last;
};

// Sorted, not overlapping.
std::vector<KeepGroup> keepGroups(const ParsedReport& report);

}  // namespace bridge::report
