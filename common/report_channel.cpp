#include "common/report_channel.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"

extern char** environ;

namespace bridge {

namespace {

std::string reason(int error) { return std::strerror(error); }

// The report gathers this much before it writes: a report goes out in a
// few large writes, not in one for every line.
constexpr std::size_t kReportBufferBytes = 120 * 1024;

// Every byte written; 0, or the error that stopped it.
int writeWhole(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

[[noreturn]] void cannotCreate(const std::string& path, int error) {
    throw FileError("cannot create the report file " + quotedName(path) + ": " + reason(error));
}

// While bytes go to the print queue, SIGPIPE is held back: a queue command
// that has ended makes the write fail with EPIPE (a run stop with a message)
// instead of killing the program. A SIGPIPE raised meanwhile is consumed.
class PipeSignalGuard {
public:
    explicit PipeSignalGuard(bool active) : active_(active) {
        if (!active_) {
            return;
        }
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipeSignal_, &previousMask_);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalGuard() {
        if (!active_) {
            return;
        }
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&pipeSignal_, nullptr, &noWait);
        }
        sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    PipeSignalGuard(const PipeSignalGuard&) = delete;
    PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

private:
    bool active_;
    bool wasPending_ = false;
    sigset_t pipeSignal_{};
    sigset_t previousMask_{};
};

[[noreturn]] void cannotStartPrintQueue(int error) {
    throw FileError("cannot start the print queue command lp: " + reason(error));
}

// Starts `lp` with a fixed argument list and no shell; its standard input is
// `readEnd`, the read end of the report pipe. Its own notices ("request id
// is ...") would break into the console dialogue, so its standard output is
// discarded; its error messages still reach the console.
pid_t spawnPrintQueue(int readEnd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char command[] = "lp";
    char* arguments[] = {command, nullptr};
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, command, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        cannotStartPrintQueue(result);
    }
    return pid;
}

// Waits for `lp`; returns the refusal message, or an empty text when the
// queue took the report.
std::string awaitPrintQueue(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return "the print queue refused the report: cannot wait for lp: " + reason(errno);
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return std::string();
    }
    if (WIFEXITED(status)) {
        return "the print queue refused the report (lp ended with status " +
               std::to_string(WEXITSTATUS(status)) + ")";
    }
    return "the print queue refused the report (lp ended by signal " +
           std::to_string(WTERMSIG(status)) + ")";
}

}  // namespace

ReportChannel::~ReportChannel() {
    try {
        close();
    } catch (...) {
        // The run is already ending; the message of the first failure counts.
    }
}

void ReportChannel::attach(int descriptor, ReportKind kind, const std::string& name) {
    descriptor_ = descriptor;
    pending_.clear();
    if (descriptor >= 0) pending_.reserve(kReportBufferBytes);
    kind_ = kind;
    failed_ = false;
    typedName_ = name;
    column_ = 0;
}

void ReportChannel::reset() {
    kind_ = ReportKind::none;
    descriptor_ = -1;
    pending_.clear();
    failed_ = false;
    printerPid_ = -1;
    temporaryOnStop_.clear();
    printerOnStop_.clear();
    temporaryPath_.clear();
    finalPath_.clear();
    finalFileExists_ = false;
    column_ = 0;
}

void ReportChannel::openFile(const std::string& path) {
    close();
    if (path.empty()) cannotCreate(path, ENOENT);
    const NameStatus name = lookAtName(path);
    if (name.exists) {
        if (S_ISDIR(name.file.st_mode)) cannotCreate(path, EISDIR);
        if (!S_ISREG(name.file.st_mode)) {
            // A device or a pipe: nothing to replace, the bytes go straight to it.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) cannotCreate(path, errno);
            attach(fd, ReportKind::directFile, path);
            finalPath_ = path;
            keepFinalFile(name);
            return;
        }
    }
    // The new report keeps the permissions of the one it replaces.
    const StopSignalsHeld untilEntered;
    TemporaryFile temporary;
    if (const int error = createTemporaryFile(path, name, temporary)) {
        cannotCreate(path, error);
    }
    attach(temporary.descriptor, ReportKind::temporaryFile, path);
    temporaryPath_ = temporary.path;
    finalPath_ = temporary.finalPath;
    keepFinalFile(name);
    temporaryOnStop_.set(temporaryPath_);
}

void ReportChannel::keepFinalFile(const NameStatus& name) {
    finalFileExists_ = name.exists;
    finalFile_ = name.file;
}

void ReportChannel::openPrinter() {
    close();
    int pipeEnds[2];
    // Close-on-exec on both ends: `lp` must hold only its standard input,
    // or it would never see the end of the report.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        cannotStartPrintQueue(errno);
    }
    pid_t pid = -1;
    try {
        pid = spawnPrintQueue(pipeEnds[0]);
    } catch (...) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw;
    }
    ::close(pipeEnds[0]);
    attach(pipeEnds[1], ReportKind::printer, std::string());
    printerPid_ = pid;
    printerOnStop_.set(pid);
}

void ReportChannel::openMemory() {
    close();
    attach(-1, ReportKind::memory, std::string());
    memoryText_.clear();
}

// Closes the pipe and waits for `lp`; returns the failure to report, if any.
std::string ReportChannel::closePrinter(bool quiet) {
    std::string failure;
    if (descriptor_ >= 0) {
        int error = writePending();
        if (::close(descriptor_) != 0 && error == 0) error = errno;
        descriptor_ = -1;
        if (error != 0) failure = writeFailure(error);
    }
    // The queue has the whole report now: a stop signal leaves the job to it.
    printerOnStop_.clear();
    // A refusal by the queue explains a broken pipe better than EPIPE.
    const std::string refusal = awaitPrintQueue(printerPid_);
    if (!refusal.empty()) failure = refusal;
    return quiet ? std::string() : failure;
}

void ReportChannel::close() {
    const ReportKind kind = kind_;
    std::string failure;
    switch (kind) {
    case ReportKind::none:
    case ReportKind::memory:
        break;  // text() keeps what was written
    case ReportKind::printer:
        failure = closePrinter(failed_);
        break;
    case ReportKind::directFile:
        if (descriptor_ >= 0) {
            int error = writePending();
            if (::close(descriptor_) != 0 && error == 0) error = errno;
            if (error != 0 && !failed_) failure = writeFailure(error);
        }
        break;
    case ReportKind::temporaryFile:
        if (descriptor_ < 0) break;  // failed and removed already
        {
            int error = writePending();
            if (error == 0 && ::fsync(descriptor_) != 0) error = errno;
            if (::close(descriptor_) != 0 && error == 0) error = errno;
            descriptor_ = -1;
            if (error != 0) {
                ::unlink(temporaryPath_.c_str());
                failure = writeFailure(error) + "; nothing was written to " + quotedName(typedName_);
            } else if (const int moveError = moveIntoPlace(temporaryPath_, finalPath_)) {
                failure = "cannot move the finished report onto " + quotedName(typedName_) + ": " +
                          reason(moveError) + "; the report is in " + quotedName(temporaryPath_);
            }
        }
        break;
    }
    reset();
    if (!failure.empty()) throw FileError(failure);
}

void ReportChannel::discard() {
    if (kind_ == ReportKind::temporaryFile) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            ::unlink(temporaryPath_.c_str());
        }
        reset();
        return;
    }
    if (kind_ == ReportKind::directFile) {
        if (descriptor_ >= 0) {
            writePending();
            ::close(descriptor_);
        }
        reset();
        return;
    }
    close();
}

bool ReportChannel::isReportFile(const std::string& path) const {
    if (kind_ != ReportKind::temporaryFile && kind_ != ReportKind::directFile) return false;
    struct stat input {};
    if (::stat(path.c_str(), &input) != 0) {
        // A name of no file is the report's own name, resolved, when that
        // names no file either.
        return errno == ENOENT ? !finalFileExists_ && resolvedPath(path) == resolvedPath(finalPath_)
                               : namesSameFile(path, finalPath_);
    }
    // The file the report replaces, or the report being written under its
    // temporary name or any other.
    if (finalFileExists_ && sameFile(input, finalFile_)) return true;
    struct stat report {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &report) == 0 && sameFile(input, report);
}

std::string ReportChannel::destinationNote() const {
    switch (kind_) {
    case ReportKind::temporaryFile:
    case ReportKind::directFile:
        return "report written to " + quotedName(typedName_);
    case ReportKind::printer:
        return "report sent to the print queue (lp)";
    case ReportKind::memory:
        return "report kept in memory";
    case ReportKind::none:
        break;
    }
    return std::string();
}

ReportHandOver ReportChannel::handOver() {
    if (descriptor_ < 0) throw RunStop("the report is not open for a hand-over");
    if (const int error = writePending()) failWriting(error);
    // Without close-on-exec the descriptor goes on into the next program.
    if (::fcntl(descriptor_, F_SETFD, 0) != 0) failWriting(errno);
    ReportHandOver state;
    state.kind = kind_;
    state.descriptor = descriptor_;
    state.name = typedName_;
    state.temporaryPath = temporaryPath_;
    state.finalPath = finalPath_;
    state.printerPid = printerPid_;
    reset();
    return state;
}

void ReportChannel::adopt(const ReportHandOver& state) {
    close();
    if (state.descriptor < 0) throw RunStop("no report was handed over");
    ::fcntl(state.descriptor, F_SETFD, FD_CLOEXEC);
    // The descriptor stands at the end of what the program before wrote:
    // it shares their position, and only write() ever moved it.
    attach(state.descriptor, state.kind, state.name);
    temporaryPath_ = state.temporaryPath;
    finalPath_ = state.finalPath;
    printerPid_ = state.printerPid;
    if (kind_ == ReportKind::temporaryFile) temporaryOnStop_.set(temporaryPath_);
    if (kind_ == ReportKind::printer) printerOnStop_.set(printerPid_);
}

void ReportChannel::write(const std::string& text) {
    put(text);
    // The line goes on by the characters after the text's last line end
    // (a forward search: most texts hold none).
    std::size_t lineStart = 0;
    bool newLine = false;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
        lineStart = end + 1;
        newLine = true;
    }
    const int written = static_cast<int>(text.size() - lineStart);
    column_ = newLine ? written : column_ + written;
}

// Lines end with LF alone, on the printer as in a file.
void ReportChannel::endLine() {
    put("\n");
    column_ = 0;
}

void ReportChannel::writeLine(const std::string& text) {
    write(text);
    endLine();
}

void ReportChannel::tab(int column) {
    const int target = column < 1 ? 1 : column;
    if (this->column() > target) {
        endLine();
    }
    const int blanks = target - 1 - column_;
    if (blanks > 0) {
        put(std::string(static_cast<std::size_t>(blanks), ' '));
        column_ += blanks;
    }
}

std::string ReportChannel::writeFailure(int error) const {
    const std::string report = kind_ == ReportKind::printer
                                   ? std::string("the report on the print queue (lp)")
                                   : "the report file " + quotedName(typedName_);
    return "cannot write " + report + ": " + reason(error);
}

// The first failure is reported; a report file that cannot be completed is
// removed at once, so that a partial report never lands under the name.
void ReportChannel::failWriting(int error) {
    std::string message = writeFailure(error);
    failed_ = true;
    pending_.clear();
    if (kind_ == ReportKind::temporaryFile && descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
        ::unlink(temporaryPath_.c_str());
        message += "; nothing was written to " + quotedName(typedName_);
    }
    throw FileError(message);
}

void ReportChannel::put(const std::string& bytes) {
    if (kind_ == ReportKind::memory) {
        memoryText_ += bytes;
        return;
    }
    if (failed_) return;
    if (descriptor_ < 0) {
        throw RunStop("the report is not open");
    }
    // The gathered text stays within the capacity it was given.
    if (pending_.size() + bytes.size() > kReportBufferBytes) {
        if (const int error = writePending()) failWriting(error);
        if (bytes.size() > kReportBufferBytes) {
            PipeSignalGuard guard(kind_ == ReportKind::printer);
            if (const int error = writeWhole(descriptor_, bytes.data(), bytes.size())) failWriting(error);
            return;
        }
    }
    pending_ += bytes;
}

int ReportChannel::writePending() {
    if (pending_.empty() || descriptor_ < 0) return 0;
    PipeSignalGuard guard(kind_ == ReportKind::printer);
    const int error = writeWhole(descriptor_, pending_.data(), pending_.size());
    pending_.clear();
    return error;
}

}  // namespace bridge
