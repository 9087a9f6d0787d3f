#pragma once
// Writing the tool's files so that none is ever left half-written: each is
// written whole to a temporary beside its place and renamed onto it; a
// failure removes the temporaries. The report itself is never a target.

#include <string>
#include <vector>

namespace bridge::report {

struct OutputFile {
    std::string name;  // file name inside the output folder
    std::string content;
};

// Writes one file at `path`.
void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath);

// Writes every file into `folder` (created when missing): all are written
// before any is renamed into place.
void writeOutputFiles(const std::string& folder, const std::vector<OutputFile>& files,
                      const std::string& reportPath);

}  // namespace bridge::report
