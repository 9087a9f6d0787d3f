#pragma once
// A folder of the tool's files (the CSV tables, the diagrams): new, or
// holding only files the tool wrote there for an earlier report. The tool
// keeps the list of them in the folder, and the earlier report's files go
// when a new report's are written, so that no stale table or diagram stays
// mixed in. A folder that holds any other file is refused, naming it, and
// left as it was.

#include <string>
#include <vector>

#include "report_tool/output_files.h"

namespace bridge::report {

// The list of the tool's files in a folder it has written.
inline constexpr const char* kFileListName = ".orvald-report-files";

// Writes every file into `folder` (created when missing): all are written,
// with the new list, into a private folder inside it before any is moved
// into place; then the earlier report's files that this one does not
// replace are removed. A stop signal before the move removes the new files
// (and the folder, when made here) and leaves the earlier ones as they
// were; one during the move waits until the folder holds the new report's
// files alone.
void writeOutputFolder(const std::string& folder, const std::vector<OutputFile>& files,
                       const std::string& reportPath);

}  // namespace bridge::report
