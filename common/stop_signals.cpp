#include "common/stop_signals.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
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
    // removeFolderAndFiles: the files' names in the folder `path`.
    const char* const* names = nullptr;
    std::size_t nameCount = 0;
};

// The handler's table: the one piece of process-wide state, because a
// signal handler can reach nothing else.
Entry stopTable[kEntries];

// The start of the handler's line, set before the handler is installed.
constexpr std::size_t kLongestLead = 63;
char stopLead[kLongestLead + 1] = {};
std::size_t stopLeadLength = 0;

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

// Only async-signal-safe calls from here to _exit.
void removeFolderAndFiles(const Entry& entry) {
    const int folder = ::open(entry.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        for (std::size_t i = 0; i < entry.nameCount; ++i) ::unlinkat(folder, entry.names[i], 0);
        ::close(folder);
    }
    ::rmdir(entry.path);
}

// The lead and the signal's words, written at once so that the line stays
// whole beside anything else written to standard error.
void tellStop(int signal) {
    const char* words = signal == SIGINT    ? "interrupted (SIGINT)\n"
                        : signal == SIGTERM ? "interrupted (SIGTERM)\n"
                                            : "interrupted (SIGHUP)\n";
    char line[kLongestLead + 32];
    std::size_t length = 0;
    for (std::size_t i = 0; i < stopLeadLength; ++i) line[length++] = stopLead[i];
    for (const char* c = words; *c != '\0'; ++c) line[length++] = *c;
    writeAll(line, length);
}

extern "C" void onStopSignal(int signal) {
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::endProcess)) ::kill(entry.process, SIGTERM);
    }
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::removeFile)) ::unlink(entry.path);
        if (entry.cleanup == code(StopCleanup::removeFolderAndFiles)) removeFolderAndFiles(entry);
    }
    for (const Entry& entry : stopTable) {
        if (entry.cleanup == code(StopCleanup::removeFolder)) ::rmdir(entry.path);
    }
    tellStop(signal);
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

void catchStopSignals(std::string_view lead) {
    stopLeadLength = std::min(lead.size(), kLongestLead);
    std::memcpy(stopLead, lead.data(), stopLeadLength);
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
        entry.names = nullptr;
        entry.nameCount = 0;
    });
}

void RemovedOnStop::set(const std::string& folder, const std::vector<std::string>& names) {
    clear();
    if (folder.empty() || folder.size() >= PATH_MAX) return;
    names_ = names;
    namePointers_.clear();
    for (const std::string& name : names_) namePointers_.push_back(name.c_str());
    slot_ = takeEntry(cleanup_, [this, &folder](Entry& entry) {
        std::memcpy(entry.path, folder.c_str(), folder.size() + 1);
        entry.process = -1;
        entry.names = namePointers_.data();
        entry.nameCount = namePointers_.size();
    });
}

void RemovedOnStop::set(pid_t process) {
    clear();
    if (process <= 0) return;
    slot_ = takeEntry(cleanup_, [process](Entry& entry) {
        entry.path[0] = '\0';
        entry.process = process;
        entry.names = nullptr;
        entry.nameCount = 0;
    });
}

void RemovedOnStop::clear() {
    if (slot_ < 0) return;
    const StopSignalsHeld change;
    stopTable[slot_].cleanup = 0;
    slot_ = -1;
}

}  // namespace bridge
