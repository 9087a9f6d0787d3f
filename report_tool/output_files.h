#pragma once
// Writing the tool's files by the rules the programs write their reports
// by: a file is written whole to a temporary beside its place and renamed
// onto it, so that none is ever left half-written (a file it replaces must
// be writable and keeps its permissions; a link keeps pointing where it
// did); a name that is a device or a pipe is written directly, there being
// nothing to replace. The report itself is never a target.

#include <filesystem>
#include <string>

namespace bridge::report {

struct OutputFile {
    std::string name;  // file name inside the output folder
    std::string content;
};

// Writes one file at `path`.
void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath);

// A file written whole beside where it belongs, not yet moved there.
struct StagedFile {
    std::string temporary;
    std::string finalPath;  // the target, or the file a link there points to
    std::filesystem::path target;
};

// Stages `content` for the regular file (or new name) `target`: refused
// when `target` is the report or a folder.
StagedFile stageOutputFile(const std::filesystem::path& target, const std::string& content,
                           const std::string& reportPath);
// Moves a staged file onto its place.
void putInPlace(const StagedFile& staged);
// Removes a staged file that is not to be put in place.
void discardStaged(const StagedFile& staged);

}  // namespace bridge::report
