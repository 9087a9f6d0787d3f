#include "common/report_channel.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/run_stop.h"

extern char** environ;

namespace bridge {

namespace {

std::string reason(int error) { return std::strerror(error); }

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
    throw RunStop("cannot start the print queue command lp: " + reason(error));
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

void ReportChannel::openFile(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        throw RunStop("cannot create the report file \"" + path + "\": " + reason(errno));
    }
    name_ = "the report file \"" + path + "\"";
    column_ = 0;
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
    file_ = fdopen(pipeEnds[1], "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(pipeEnds[1]);
        awaitPrintQueue(pid);
        cannotStartPrintQueue(error);
    }
    printer_ = true;
    printerPid_ = pid;
    name_ = "the report on the print queue (lp)";
    column_ = 0;
}

void ReportChannel::openMemory() {
    close();
    memory_ = true;
    memoryText_.clear();
    name_ = "the report in memory";
    column_ = 0;
}

void ReportChannel::close() {
    column_ = 0;
    if (memory_) {
        memory_ = false;  // text() keeps what was written
        return;
    }
    if (file_ == nullptr) {
        return;
    }
    std::FILE* file = file_;
    const bool printer = printer_;
    const pid_t pid = printerPid_;
    file_ = nullptr;
    printer_ = false;
    printerPid_ = -1;

    std::string failure;
    {
        PipeSignalGuard guard(printer);
        if (std::fclose(file) != 0) {
            const int error = errno;
            failure = "cannot write " + name_ + ": " + reason(error);
        }
    }
    if (printer) {
        // A refusal by the queue explains a broken pipe better than EPIPE.
        const std::string refusal = awaitPrintQueue(pid);
        if (!refusal.empty()) {
            failure = refusal;
        }
    }
    if (!failure.empty()) {
        throw RunStop(failure);
    }
}

void ReportChannel::write(const std::string& text) {
    put(text);
    for (const char c : text) {
        column_ = c == '\n' ? 0 : column_ + 1;
    }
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

void ReportChannel::put(const std::string& bytes) {
    if (memory_) {
        memoryText_ += bytes;
        return;
    }
    if (file_ == nullptr) {
        throw RunStop("the report is not open");
    }
    PipeSignalGuard guard(printer_);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        const int error = errno;
        throw RunStop("cannot write " + name_ + ": " + reason(error));
    }
}

}  // namespace bridge
