#pragma once
// One CSV file per table: a header row of column names with their units,
// then the values exactly as the report prints them.

#include <vector>

#include "report_tool/output_files.h"
#include "report_tool/report_model.h"

namespace bridge::report {

std::vector<OutputFile> csvFiles(const ParsedReport& report);

}  // namespace bridge::report
