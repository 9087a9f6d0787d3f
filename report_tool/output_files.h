#pragma once
// Writing the tool's files by the rules the programs write their reports
// by: a file is written whole to a temporary beside its place and renamed
// onto it, so that none is ever left half-written (a file it replaces must
// be writable and keeps its permissions; a link keeps pointing where it
// did); a name that is a device or a pipe is written directly, there being
// nothing to replace. The report itself is never a target. A stop signal
// (common/stop_signals.h) removes a temporary not yet renamed, so that the
// earlier file stays as it was; the rename itself is one step.

#include <filesystem>
#include <string>

namespace bridge::report {

struct OutputFile {
    std::string name;  // file name inside the output folder
    std::string content;
};

// Writes one file at `path`.
void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath);

// Writes all of `content` to a new file's `descriptor`, brings it to disk
// and closes it; returns 0 or the first error.
int writeAndClose(int descriptor, const std::string& content);

// Refuses `target` as an output when it is the report (or a folder).
void refuseReportAsOutput(const std::filesystem::path& target, const std::string& reportPath);

}  // namespace bridge::report
