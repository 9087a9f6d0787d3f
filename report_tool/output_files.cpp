#include "report_tool/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

// A new temporary file beside `target`, holding `content`.
fs::path writeTemporary(const fs::path& target, const std::string& content) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0;; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += ".part-";
        name += std::to_string(getpid());
        name += '-';
        name += std::to_string(attempt);
        const fs::path temporary = folder / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST && attempt < 100) continue;
        if (fd < 0) throw FileError("cannot create a file in \"" + folder.string() + "\": " + reason());
        std::size_t written = 0;
        while (written < content.size()) {
            const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const std::string why = reason();
                ::close(fd);
                ::unlink(temporary.c_str());
                throw FileError("cannot write \"" + target.string() + "\": " + why);
            }
            written += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0) {
            const std::string why = reason();
            ::unlink(temporary.c_str());
            throw FileError("cannot write \"" + target.string() + "\": " + why);
        }
        return temporary;
    }
}

void moveIntoPlace(const fs::path& temporary, const fs::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        throw FileError("cannot put \"" + target.string() + "\" in place: " + reason());
    }
}

}  // namespace

void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath) {
    refuseReport(path, reportPath);
    const fs::path temporary = writeTemporary(path, content);
    try {
        moveIntoPlace(temporary, path);
    } catch (...) {
        ::unlink(temporary.c_str());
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
    std::vector<std::pair<fs::path, fs::path>> staged;  // temporary, target
    try {
        for (const OutputFile& file : files) {
            const fs::path target = fs::path(folder) / file.name;
            refuseReport(target, reportPath);
            staged.emplace_back(writeTemporary(target, file.content), target);
        }
        for (auto& [temporary, target] : staged) {
            moveIntoPlace(temporary, target);
            temporary.clear();
        }
    } catch (...) {
        for (const auto& entry : staged) {
            if (!entry.first.empty()) ::unlink(entry.first.c_str());
        }
        throw;
    }
}

}  // namespace bridge::report
