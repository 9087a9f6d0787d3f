#pragma once
// The check behind every round trip: each CSV row, written back through the
// report template of its table with the programs' own formatter, must give
// the report's line, so every number in the CSV is the number printed.

#include <map>
#include <string>
#include <vector>

namespace report_tool_test {

// Reads a CSV file (a cell in quotes may hold commas and doubled quotes:
// the tool quotes a results file's texts of what a combination took).
std::vector<std::vector<std::string>> csvRows(const std::string& text);

// Checks every table given (file name -> CSV text) against the report's
// lines; returns one message per failure (empty when every row is found).
// `british` selects program C's templates for the echo.
std::vector<std::string> roundTripFailures(const std::string& reportText,
                                           const std::map<std::string, std::string>& csvByFile, bool british);

}  // namespace report_tool_test
