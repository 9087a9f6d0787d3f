#pragma once
// A results file's tables, as the tool gives a report's: every table the
// report prints, by the same name and columns (report_tool/table_forms.h)
// and in the same order, with the file's values at the precision they were
// written with, and the bridge's facts as the input echo states them. A
// table the report does not print is not made either (the joint coordinates
// of a program A input without generated coordinates), so that a report
// and the results file of the same run give the same tables. After them
// come the design values the file holds (report_tool/design_tables.h).

#include "report_tool/report_model.h"
#include "report_tool/results_reader.h"

namespace bridge::report {

ParsedReport reportOfResults(const ResultsDocument& results);

}  // namespace bridge::report
