#include "common/stop_signals.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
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
    // 0 while empty, else the StopCleanup + 1: stored last (release) when
    // an entry is filled, first when it is emptied, and loaded (acquire) by
    // the handler before it reads the rest. The handler runs on the thread
    // it interrupts: what that thread stored before the mark is complete
    // when the handler sees the mark.
    std::atomic<int> cleanup{0};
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

static_assert(std::atomic<int>::is_always_lock_free, "the handler may touch only lock-free atomics");

int code(StopCleanup cleanup) { return static_cast<int>(cleanup) + 1; }

// The signal whose handler is being installed, and whether it came
// meanwhile: until the previous action is known it may have been ignored.
volatile sig_atomic_t installing = 0;
volatile sig_atomic_t cameWhileInstalling = 0;

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals) sigaddset(&set, signal);
    return set;
}

// The console's bytes not yet written, if any.
std::atomic<PendingOutput*> pendingOutput{nullptr};
static_assert(std::atomic<PendingOutput*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free,
              "the handler may touch only lock-free atomics");

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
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
    writeAll(STDERR_FILENO, line, length);
}

// What the console was given and has not written, when standard output
// takes it without waiting.
void writePendingOutput() {
    const PendingOutput* pending = pendingOutput.load(std::memory_order_acquire);
    if (pending == nullptr) return;
    const std::size_t length = std::min(pending->length.load(std::memory_order_acquire), kPendingOutputBytes);
    if (length == 0) return;
    pollfd ready{STDOUT_FILENO, POLLOUT, 0};
    if (::poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) return;
    writeAll(STDOUT_FILENO, pending->bytes, length);
}

bool holds(const Entry& entry, StopCleanup cleanup) {
    return entry.cleanup.load(std::memory_order_acquire) == code(cleanup);
}

extern "C" void onStopSignal(int signal) {
    if (signal == installing) {
        cameWhileInstalling = 1;
        return;
    }
    for (const Entry& entry : stopTable) {
        if (holds(entry, StopCleanup::endProcess)) ::kill(entry.process, SIGTERM);
    }
    for (const Entry& entry : stopTable) {
        if (holds(entry, StopCleanup::removeFile)) ::unlink(entry.path);
        if (holds(entry, StopCleanup::removeFolderAndFiles)) removeFolderAndFiles(entry);
    }
    for (const Entry& entry : stopTable) {
        if (holds(entry, StopCleanup::removeFolder)) ::rmdir(entry.path);
    }
    writePendingOutput();
    tellStop(signal);
    ::_exit(kExitSignalBase + signal);
}

// A free entry filled with `fill`; -1 when the table is full.
template <class Fill>
int takeEntry(StopCleanup cleanup, Fill&& fill) {
    for (int i = 0; i < kEntries; ++i) {
        Entry& entry = stopTable[i];
        if (entry.cleanup.load(std::memory_order_relaxed) != 0) continue;
        fill(entry);
        entry.cleanup.store(code(cleanup), std::memory_order_release);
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
    // One call installs the handler and tells the previous action; an
    // ignored signal gets its ignoring back. One that comes in between is
    // held back by the handler and raised again once it is known to be
    // caught.
    for (const int signal : kStopSignals) {
        installing = signal;
        cameWhileInstalling = 0;
        struct sigaction previous {};
        const bool installed = sigaction(signal, &action, &previous) == 0;
        const bool ignored = installed && previous.sa_handler == SIG_IGN;
        if (ignored) sigaction(signal, &previous, nullptr);
        installing = 0;
        if (installed && !ignored && cameWhileInstalling != 0) ::raise(signal);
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

namespace {

// The StopSignalsHeld alive: the outermost one blocks and restores.
int heldScopes = 0;

}  // namespace

StopSignalsHeld::StopSignalsHeld(StopSignalsAfter after) : outermost_(heldScopes++ == 0) {
    if (!outermost_) return;
    const sigset_t set = stopSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
    if (after == StopSignalsAfter::released) {
        for (const int signal : kStopSignals) sigdelset(&previous_, signal);
    }
}

StopSignalsHeld::~StopSignalsHeld() {
    --heldScopes;
    if (outermost_) sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void showPendingOnStop(PendingOutput* pending) { pendingOutput.store(pending, std::memory_order_release); }

void forgetPendingOnStop(const PendingOutput* pending) {
    PendingOutput* entered = pendingOutput.load(std::memory_order_relaxed);
    if (entered == pending) pendingOutput.store(nullptr, std::memory_order_seq_cst);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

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
    // Emptied before anything of it (the names it points to) may change.
    stopTable[slot_].cleanup.store(0, std::memory_order_seq_cst);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot_ = -1;
}

}  // namespace bridge
