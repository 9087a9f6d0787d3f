#include "report_tool/output_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/message_text.h"
#include "report_tool/report_error.h"

namespace bridge::report {

namespace fs = std::filesystem;

namespace {

const std::string kFileListHeading =
    "orvald-report: the files it wrote in this folder, one a line; it removes them before it writes again";

// A name the tool gives its files: letters, digits and "_" before ".csv",
// ".svg" or ".png", so that a list edited by hand never names a file
// elsewhere.
bool isToolFileName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) return false;
    const std::string extension = name.substr(dot);
    if (extension != ".csv" && extension != ".svg" && extension != ".png") return false;
    return std::all_of(name.begin(), name.begin() + static_cast<long>(dot), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

[[noreturn]] void refuseFolder(const fs::path& folder, const std::string& name, const std::string& why) {
    throw RefusedOutput("the folder " + quotedName(folder.string()) + " holds " + quotedName(name) + ", " + why +
                        ": name a new or empty folder, or move that file away");
}

// The names the folder's list holds.
std::set<std::string> readFileList(const fs::path& folder) {
    const fs::path path = folder / kFileListName;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot read " + quotedName(path.string()) + ": " + std::strerror(errno));
    std::string line;
    std::set<std::string> names;
    if (!std::getline(in, line) || line != kFileListHeading) {
        refuseFolder(folder, kFileListName, "which is not the list of files orvald-report keeps there");
    }
    while (std::getline(in, line)) {
        if (!isToolFileName(line)) {
            refuseFolder(folder, kFileListName, "whose line " + quotedName(line) + " is no file orvald-report writes");
        }
        names.insert(line);
    }
    return names;
}

// The earlier report's files the folder holds; refused when it holds any
// other entry.
std::set<std::string> earlierFiles(const fs::path& folder) {
    std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
    std::sort(entries.begin(), entries.end());
    std::set<std::string> listed;
    for (const fs::directory_entry& entry : entries) {
        if (entry.path().filename() == kFileListName) {
            if (!entry.is_regular_file() || entry.is_symlink()) {
                refuseFolder(folder, kFileListName, "which is not the list of files orvald-report keeps there");
            }
            listed = readFileList(folder);
        }
    }
    std::set<std::string> present;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name == kFileListName) continue;
        if (listed.count(name) == 0 || entry.is_symlink() || !entry.is_regular_file()) {
            refuseFolder(folder, name, "which orvald-report did not write there");
        }
        present.insert(name);
    }
    return present;
}

std::string fileListText(const std::set<std::string>& names) {
    std::string text = kFileListHeading + "\n";
    for (const std::string& name : names) text += name + "\n";
    return text;
}

void writeFileList(const fs::path& folder, const std::set<std::string>& names, const std::string& reportPath) {
    const StagedFile list = stageOutputFile(folder / kFileListName, fileListText(names), reportPath);
    try {
        putInPlace(list);
    } catch (...) {
        discardStaged(list);
        throw;
    }
}

void makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw FileError("cannot make the folder " + quotedName(folder) + ": " +
                        (error ? error.message() : std::string("a file of that name is there")));
    }
}

}  // namespace

void writeOutputFolder(const std::string& folder, const std::vector<OutputFile>& files,
                       const std::string& reportPath) {
    makeFolder(folder);
    const std::set<std::string> earlier = earlierFiles(folder);
    std::set<std::string> names;
    for (const OutputFile& file : files) names.insert(file.name);

    std::vector<StagedFile> staged;
    std::size_t placed = 0;
    try {
        for (const OutputFile& file : files) staged.push_back(stageOutputFile(fs::path(folder) / file.name, file.content, reportPath));
        // The list names the earlier files and the new ones while both may
        // stand, so that the folder never holds a file of the tool's that
        // its list does not name.
        std::set<std::string> both = earlier;
        both.insert(names.begin(), names.end());
        writeFileList(folder, both, reportPath);
        for (; placed < staged.size(); ++placed) putInPlace(staged[placed]);
    } catch (...) {
        for (std::size_t i = placed; i < staged.size(); ++i) discardStaged(staged[i]);
        throw;
    }
    for (const std::string& name : earlier) {
        if (names.count(name) != 0) continue;
        const fs::path stale = fs::path(folder) / name;
        if (::unlink(stale.c_str()) != 0 && errno != ENOENT) {
            throw FileError("cannot remove " + quotedName(stale.string()) + ", written for an earlier report: " +
                            std::strerror(errno));
        }
    }
    writeFileList(folder, names, reportPath);
}

}  // namespace bridge::report
