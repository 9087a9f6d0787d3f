#include "report_tool/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/stop_signals.h"
#include "model/run_stage.h"
#include "report_tool/report_error.h"

namespace bridge::report {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::strerror(error); }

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

// A device or a pipe: the bytes go straight to it, nothing is replaced. A
// reader that goes away is a write error to report (EPIPE: the process
// ignores SIGPIPE, common/process_setup.h).
void writeDirectly(const std::string& path, const std::string& content) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) throw FileError("cannot open " + quotedName(path) + " for writing: " + reason(errno));
    int error = writeAll(descriptor, content);
    if (::close(descriptor) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) throw FileError("cannot write " + quotedName(path) + ": " + reason(error));
}

// The temporary file of an output, removed unless it is moved into place:
// by a stop signal while it exists, else when it goes out of scope.
class StagedOutput {
public:
    StagedOutput() = default;
    ~StagedOutput() { discard(); }
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Creates it for `path`; returns 0 or the error.
    int create(const std::string& path, const struct stat* existing) {
        // No signal between making the file and entering it in the table.
        const StopSignalsHeld untilEntered;
        if (const int error = createTemporaryFile(path, existing, file_); error != 0) return error;
        onStop_.set(file_.path);
        return 0;
    }
    int descriptor() const { return file_.descriptor; }

    // Moves it onto its place; returns 0 or the error of the move. The
    // signals are held until the table no longer names it, or a stop just
    // after the move would remove a new file of its name.
    int moveIntoPlace() {
        const StopSignalsHeld untilTakenOut;
        if (const int error = bridge::moveIntoPlace(file_.path, file_.finalPath); error != 0) return error;
        onStop_.clear();
        file_.path.clear();
        return 0;
    }

    void discard() {
        if (file_.path.empty()) return;
        const StopSignalsHeld untilTakenOut;
        ::unlink(file_.path.c_str());
        onStop_.clear();
        file_.path.clear();
    }

private:
    TemporaryFile file_;
    RemovedOnStop onStop_{StopCleanup::removeFile};
};

}  // namespace

int writeAndClose(int descriptor, const std::string& content) {
    int error = writeAll(descriptor, content);
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
}

void refuseReportAsOutput(const fs::path& target, const std::string& reportPath) {
    std::error_code error;
    if (fs::equivalent(target, reportPath, error)) {
        throw RefusedOutput(quotedName(target.string()) + " is the report itself: it is not overwritten");
    }
    if (fs::is_directory(target, error)) {
        throw FileError(quotedName(target.string()) + " is a folder, not a file that can be written");
    }
}

void writeOutputFile(const std::string& path, const std::string& content, const std::string& reportPath) {
    refuseReportAsOutput(path, reportPath);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        writeDirectly(path, content);
        return;
    }
    StagedOutput staged;
    if (const int error = staged.create(path, exists ? &existing : nullptr); error != 0) {
        const fs::path target(path);
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        throw FileError("cannot create a file in " + quotedName(folder.string()) + ": " + reason(error));
    }
    if (const int error = writeAndClose(staged.descriptor(), content); error != 0) {
        throw FileError("cannot write " + quotedName(path) + ": " + reason(error));
    }
    enterStage("output staged");
    if (const int moved = staged.moveIntoPlace(); moved != 0) {
        throw FileError("cannot put " + quotedName(path) + " in place: " + reason(moved));
    }
}

}  // namespace bridge::report
