#include "report_tool/output_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "report_tool/report_error.h"

namespace bridge::report {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::strerror(error); }

void refuseReport(const fs::path& target, const std::string& reportPath) {
    std::error_code error;
    if (fs::equivalent(target, reportPath, error)) {
        throw RefusedOutput(quotedName(target.string()) + " is the report itself: it is not overwritten");
    }
    if (fs::is_directory(target, error)) {
        throw FileError(quotedName(target.string()) + " is a folder, not a file that can be written");
    }
}

// Writes all of `content`; returns 0 or the error that stopped it.
int writeAll(int descriptor, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(descriptor, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// While a pipe is written, a reader that goes away is a write error to
// report (EPIPE), not the end of the tool.
class BrokenPipeIsAnError {
public:
    BrokenPipeIsAnError() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~BrokenPipeIsAnError() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    BrokenPipeIsAnError(const BrokenPipeIsAnError&) = delete;
    BrokenPipeIsAnError& operator=(const BrokenPipeIsAnError&) = delete;

private:
    struct sigaction previous_ {};
};

// A device or a pipe: the bytes go straight to it, nothing is replaced.
void writeDirectly(const std::string& path, const std::string& content) {
    const BrokenPipeIsAnError pipeGuard;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) throw FileError("cannot open " + quotedName(path) + " for writing: " + reason(errno));
    int error = writeAll(descriptor, content);
    if (::close(descriptor) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) throw FileError("cannot write " + quotedName(path) + ": " + reason(error));
}

}  // namespace

StagedFile stageOutputFile(const fs::path& target, const std::string& content, const std::string& reportPath) {
    refuseReport(target, reportPath);
    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    TemporaryFile file;
    if (const int error = createTemporaryFile(target.string(), replaces ? &existing : nullptr, file);
        error != 0) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        throw FileError("cannot create a file in " + quotedName(folder.string()) + ": " + reason(error));
    }
    int error = writeAll(file.descriptor, content);
    if (error == 0 && ::fsync(file.descriptor) != 0) error = errno;
    if (::close(file.descriptor) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(file.path.c_str());
        throw FileError("cannot write " + quotedName(target.string()) + ": " + reason(error));
    }
    return StagedFile{file.path, file.finalPath, target};
}

void putInPlace(const StagedFile& staged) {
    if (const int error = moveIntoPlace(staged.temporary, staged.finalPath); error != 0) {
        throw FileError("cannot put " + quotedName(staged.target.string()) + " in place: " + reason(error));
    }
}

void discardStaged(const StagedFile& staged) { ::unlink(staged.temporary.c_str()); }

void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath) {
    refuseReport(path, reportPath);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        writeDirectly(path, content);
        return;
    }
    const StagedFile staged = stageOutputFile(path, content, reportPath);
    try {
        putInPlace(staged);
    } catch (...) {
        discardStaged(staged);
        throw;
    }
}

}  // namespace bridge::report
