#pragma once
// One CSV file per table: a header row of column names with their units,
// then the values exactly as the report prints them (from a results file:
// at the precision the file holds them). A results file's influence lines
// go to CSV files of their own, written straight from their numbers: a row
// per load position, a column per line.

#include <vector>

#include "report_tool/output_files.h"
#include "report_tool/report_model.h"
#include "report_tool/results_reader.h"

namespace bridge::report {

std::vector<OutputFile> csvFiles(const ParsedReport& report);

// influence_moments.csv, influence_shears_left.csv, influence_shears_right.csv
// and influence_reactions.csv, of the lines the reader kept; none without
// influence lines.
std::vector<OutputFile> influenceCsvFiles(const ResultsDocument& results);

}  // namespace bridge::report
