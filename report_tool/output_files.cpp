#include "report_tool/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/file_paths.h"
#include "report_tool/report_error.h"

namespace bridge::report {

namespace fs = std::filesystem;

namespace {

std::string reason() { return std::strerror(errno); }

void refuseReport(const fs::path& target, const std::string& reportPath) {
    std::error_code error;
    if (fs::equivalent(target, reportPath, error)) {
        throw FileError("\"" + target.string() + "\" is the report itself: it is not overwritten");
    }
    if (fs::is_directory(target, error)) {
        throw FileError("\"" + target.string() + "\" is a folder, not a file that can be written");
    }
}

// A file written whole beside where it belongs, not yet moved there.
struct StagedFile {
    std::string temporary;
    std::string finalPath;  // the target, or the file a link there points to
};

// A new temporary file beside `target`, holding `content`, made the way the
// programs make their reports: a file it replaces must be writable and
// keeps its permissions, a link keeps pointing where it did.
StagedFile writeTemporary(const fs::path& target, const std::string& content) {
    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    TemporaryFile file;
    if (const int error = createTemporaryFile(target.string(), replaces ? &existing : nullptr, file);
        error != 0) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        throw FileError("cannot create a file in \"" + folder.string() + "\": " +
                        std::strerror(error));
    }
    const auto fail = [&](const std::string& why) {
        ::close(file.descriptor);
        ::unlink(file.path.c_str());
        throw FileError("cannot write \"" + target.string() + "\": " + why);
    };
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(file.descriptor, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(reason());
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.descriptor) != 0) fail(reason());
    if (::close(file.descriptor) != 0) {
        const std::string why = reason();
        ::unlink(file.path.c_str());
        throw FileError("cannot write \"" + target.string() + "\": " + why);
    }
    return StagedFile{file.path, file.finalPath};
}

void putInPlace(const StagedFile& staged, const fs::path& target) {
    if (const int error = moveIntoPlace(staged.temporary, staged.finalPath); error != 0) {
        throw FileError("cannot put \"" + target.string() + "\" in place: " + std::strerror(error));
    }
}

}  // namespace

void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath) {
    refuseReport(path, reportPath);
    const StagedFile staged = writeTemporary(path, content);
    try {
        putInPlace(staged, path);
    } catch (...) {
        ::unlink(staged.temporary.c_str());
        throw;
    }
}

void writeOutputFiles(const std::string& folder, const std::vector<OutputFile>& files,
                      const std::string& reportPath) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw FileError("cannot make the folder \"" + folder + "\": " +
                        (error ? error.message() : std::string("a file of that name is there")));
    }
    std::vector<std::pair<StagedFile, fs::path>> staged;  // written, and where it goes
    std::size_t placed = 0;
    try {
        for (const OutputFile& file : files) {
            const fs::path target = fs::path(folder) / file.name;
            refuseReport(target, reportPath);
            staged.emplace_back(writeTemporary(target, file.content), target);
        }
        for (; placed < staged.size(); ++placed) putInPlace(staged[placed].first, staged[placed].second);
    } catch (...) {
        for (std::size_t i = placed; i < staged.size(); ++i) ::unlink(staged[i].first.temporary.c_str());
        throw;
    }
}

}  // namespace bridge::report
