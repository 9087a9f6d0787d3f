#include "report_tool/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/stop_signals.h"
#include "model/run_stage.h"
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

// The output folder, made when missing. One made here is removed again by
// a stop signal that comes before the new files are in it (folders above
// it that were made with it stay).
void makeFolder(const std::string& folder, RemovedOnStop& madeHere) {
    std::error_code error;
    bool made = false;
    {
        const StopSignalsHeld untilEntered;
        made = fs::create_directories(folder, error);
        if (made) madeHere.set(folder);
    }
    if (error || !fs::is_directory(folder)) {
        throw FileError("cannot make the folder " + quotedName(folder) + ": " +
                        (error ? error.message() : std::string("a file of that name is there")));
    }
}

// A private folder inside the output folder that holds the new files until
// they are moved out: a stop signal removes it with what it holds, and so
// does its destructor, with whatever was not moved out.
class StagingFolder {
public:
    StagingFolder(const fs::path& folder, std::vector<std::string> names) : names_(std::move(names)) {
        std::string path = (folder / ".orvald-report.XXXXXX").string();
        const StopSignalsHeld untilEntered;
        if (::mkdtemp(path.data()) == nullptr) {
            throw FileError("cannot create a folder in " + quotedName(folder.string()) + ": " + std::strerror(errno));
        }
        path_ = path;
        onStop_.set(path_.string(), names_);
    }
    ~StagingFolder() {
        const StopSignalsHeld untilTakenOut;
        for (const std::string& name : names_) ::unlink((path_ / name).c_str());
        ::rmdir(path_.c_str());
        onStop_.clear();
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Writes `name` whole, for the file `replaces` (whose permissions it
    // takes, when it is there; it must be writable).
    void write(const std::string& name, const std::string& content, const fs::path& replaces) {
        struct stat existing {};
        const bool replacing = ::stat(replaces.c_str(), &existing) == 0;
        if (replacing && ::access(replaces.c_str(), W_OK) != 0) cannotCreate(replaces, errno);
        // A new name gets a new file's permissions, under the umask.
        const int descriptor = ::open((path_ / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) cannotCreate(replaces, errno);
        if (replacing && ::fchmod(descriptor, existing.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(descriptor);
            cannotCreate(replaces, error);
        }
        if (const int error = writeAndClose(descriptor, content); error != 0) {
            throw FileError("cannot write " + quotedName(replaces.string()) + ": " + std::strerror(error));
        }
    }

    // Moves `name` onto `target`.
    void moveOut(const std::string& name, const fs::path& target) const {
        if (::rename((path_ / name).c_str(), target.c_str()) != 0) {
            throw FileError("cannot put " + quotedName(target.string()) + " in place: " + std::strerror(errno));
        }
    }

private:
    [[noreturn]] static void cannotCreate(const fs::path& target, int error) {
        throw FileError("cannot create a file in " + quotedName(target.parent_path().string()) + ": " +
                        std::strerror(error));
    }

    fs::path path_;
    std::vector<std::string> names_;
    RemovedOnStop onStop_{StopCleanup::removeFolderAndFiles};
};

}  // namespace

void writeOutputFolder(const std::string& folder, const std::vector<OutputFile>& files,
                       const std::string& reportPath) {
    RemovedOnStop madeHere(StopCleanup::removeFolder);
    makeFolder(folder, madeHere);
    const fs::path place(folder);
    const std::set<std::string> earlier = earlierFiles(place);
    std::set<std::string> names;
    for (const OutputFile& file : files) {
        refuseReportAsOutput(place / file.name, reportPath);
        names.insert(file.name);
    }
    refuseReportAsOutput(place / kFileListName, reportPath);

    // The new set is written whole beside the earlier one before any of it
    // goes in place. Its list comes twice: first naming the earlier files
    // and the new ones, while both may stand, so that the folder never
    // holds a file of the tool's that its list does not name; then the new
    // ones alone.
    const std::string bothList = std::string(kFileListName) + ".both";
    std::vector<std::string> staged{kFileListName, bothList};
    for (const OutputFile& file : files) staged.push_back(file.name);
    StagingFolder staging(place, staged);
    for (const OutputFile& file : files) staging.write(file.name, file.content, place / file.name);
    std::set<std::string> both = earlier;
    both.insert(names.begin(), names.end());
    staging.write(bothList, fileListText(both), place / kFileListName);
    staging.write(kFileListName, fileListText(names), place / kFileListName);
    enterStage("output staged");

    // Then it goes in place with the stop signals held: a signal that comes
    // meanwhile stops the tool once the folder holds the new set alone, so
    // that it never stops with the earlier files and the new mixed.
    const StopSignalsHeld placing;
    staging.moveOut(bothList, place / kFileListName);
    syncFolder(folder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        staging.moveOut(files[i].name, place / files[i].name);
        if (i == 0) enterStage("output placing");
    }
    syncFolder(folder);
    for (const std::string& name : earlier) {
        if (names.count(name) != 0) continue;
        const fs::path stale = place / name;
        if (::unlink(stale.c_str()) != 0 && errno != ENOENT) {
            throw FileError("cannot remove " + quotedName(stale.string()) + ", written for an earlier report: " +
                            std::strerror(errno));
        }
    }
    staging.moveOut(kFileListName, place / kFileListName);
    syncFolder(folder);
    madeHere.clear();
}

}  // namespace bridge::report
