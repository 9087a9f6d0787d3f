#include "common/stop_signals.h"

#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "common/exit_status.h"

namespace bridge {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A report, a results file, the print queue, the run folder and its five
// scratch files take nine entries; the rest is room for a second report in
// the tests.
constexpr int kEntries = 16;

struct Entry {
    // 0 while empty, else the StopCleanup + 1; written last when an entry
    // is filled, first when it is emptied.
    volatile sig_atomic_t cleanup = 0;
    pid_t process = -1;
    char path[PATH_MAX] = {};
};

// The handler's table: the one piece of process-wide state, because a
// signal handler can reach nothing else.
Entry stopTable[kEntries];

sig_atomic_t code(StopCleanup cleanup) { return static_cast<sig_atomic_t>(cleanup) + 1; }

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals) sigaddset(&set, signal);
    return set;
}

void writeAll(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

template <std::size_t N>
void writeLiteral(const char (&text)[N]) {
    writeAll(text, N - 1);
}

// Only async-signal-safe calls from here to _exit.
extern "C" void onStopSignal(int signal) {
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::endProcess)) ::kill(entry.process, SIGTERM);
    }
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::removeFile)) ::unlink(entry.path);
    }
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::removeFolder)) ::rmdir(entry.path);
    }
    switch (signal) {
    case SIGINT:
        writeLiteral("RUN STOPPED: interrupted (SIGINT)\n");
        break;
    case SIGTERM:
        writeLiteral("RUN STOPPED: interrupted (SIGTERM)\n");
        break;
    default:
        writeLiteral("RUN STOPPED: interrupted (SIGHUP)\n");
        break;
    }
    ::_exit(kExitSignalBase + signal);
}

// A free entry filled with `fill`; -1 when the table is full.
template <class Fill>
int takeEntry(StopCleanup cleanup, Fill&& fill) {
    const StopSignalsHeld change;
    for (int i = 0; i < kEntries; ++i) {
        Entry& entry = stopTable[i];
        if (entry.cleanup != 0) continue;
        fill(entry);
        entry.cleanup = code(cleanup);
        return i;
    }
    return -1;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // A second stop signal waits: the first one's handler ends the process.
    action.sa_mask = stopSignalSet();
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void holdStopSignals() {
    const sigset_t set = stopSignalSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void releaseStopSignals() {
    const sigset_t set = stopSignalSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignalsHeld::StopSignalsHeld() {
    const sigset_t set = stopSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void RemovedOnStop::set(const std::string& path) {
    clear();
    if (path.empty() || path.size() >= PATH_MAX) return;
    slot_ = takeEntry(cleanup_, [&path](Entry& entry) {
        std::memcpy(entry.path, path.c_str(), path.size() + 1);
        entry.process = -1;
    });
}

void RemovedOnStop::set(pid_t process) {
    clear();
    if (process <= 0) return;
    slot_ = takeEntry(cleanup_, [process](Entry& entry) {
        entry.path[0] = '\0';
        entry.process = process;
    });
}

void RemovedOnStop::clear() {
    if (slot_ < 0) return;
    const StopSignalsHeld change;
    stopTable[slot_].cleanup = 0;
    slot_ = -1;
}

}  // namespace bridge
