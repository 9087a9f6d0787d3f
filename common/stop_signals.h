#pragma once
// The signals that stop a run from outside: SIGINT (Ctrl-C), SIGTERM and
// SIGHUP (the terminal went away). A run stopped by one of them leaves
// nothing behind and puts nothing in place: the temporary files of the
// report and the results, the run folder with its scratch files are
// removed, a print job not yet complete is ended, one line "RUN STOPPED:
// interrupted (SIGINT)" goes to standard error and the process ends with
// status 128 + the signal's number. The report tool stops the same way,
// its line led by "orvald-report: " in place of "RUN STOPPED: ".
//
// The handler does all of it itself, with unlink, unlinkat, open, close,
// rmdir, kill, poll, write and _exit only, which are safe in a signal handler
// whatever the program was doing: the paths it removes stand in a small
// fixed table filled beforehand. Each owner of such a file holds a
// RemovedOnStop entry while the file exists. An entry is marked in use only
// once it is filled, and marked free before it changes again (an atomic
// mark, stored with release and loaded with acquire), so the handler, which
// runs on the thread it interrupts, never sees an entry half written; a run
// that has only a handler and no second thread needs nothing more. Making a
// file and entering it still wants the signals held in between
// (StopSignalsHeld).
//
// A signal ignored when the program starts (nohup's SIGHUP) stays ignored.
// Blocked stop signals stay pending: program A blocks them before it is
// replaced by program B, and program B takes them once it holds the run's
// files, so a signal in between stops B as it would have stopped A. A run
// that has begun to end (its stop or its normal close) blocks them for
// good: it ends as it began to, and a signal that comes then is dropped
// with the process.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>
#include <sys/types.h>

namespace bridge {

// What the handler's line starts with, before "interrupted (SIGINT)".
inline constexpr std::string_view kRunStoppedLead = "RUN STOPPED: ";

// Installs the handler for every stop signal not ignored at start, its line
// led by `lead` (at most 63 bytes are kept). The signal mask is left as it
// is.
void catchStopSignals(std::string_view lead = kRunStoppedLead);
// Blocks the stop signals: one that comes is held until they are released.
void holdStopSignals();
// Unblocks them; one held meanwhile stops the run now.
void releaseStopSignals();

// The stop signals held for a scope, then as they were: around making a
// file and entering it in the table below, so that no signal falls between
// the two. Within a scope that holds them already, another one changes
// nothing: the outermost gives them back at its end.
// `released` gives them back released whatever the mask was before: the
// scope that begins a run, whose signals may have come in held, needs no
// call of its own to release them first.
enum class StopSignalsAfter { asBefore, released };
class StopSignalsHeld {
public:
    explicit StopSignalsHeld(StopSignalsAfter after = StopSignalsAfter::asBefore);
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    bool outermost_;
    sigset_t previous_{};
};

// Bytes given to standard output and not yet written (the console's
// buffer). While one is entered with showPendingOnStop, the handler writes
// its first `length` bytes before its own line, so that a stop loses
// nothing the console was given; it leaves them unwritten when standard
// output cannot take them at once (a full pipe), so that a stalled reader
// never holds up the stop. `length` never exceeds kPendingOutputBytes, the
// most a pipe takes in one piece.
inline constexpr std::size_t kPendingOutputBytes = 4096;
struct PendingOutput {
    char bytes[kPendingOutputBytes] = {};
    std::atomic<std::size_t> length{0};  // stored after the bytes it counts
};
// Enters `pending` (null: none); one at a time.
void showPendingOnStop(PendingOutput* pending);
// Takes `pending` out again, if it is the one entered.
void forgetPendingOnStop(const PendingOutput* pending);

// What the handler does with one entry.
enum class StopCleanup {
    removeFile,            // unlink
    removeFolder,          // rmdir, after every file
    endProcess,            // kill with SIGTERM, before anything is removed
    removeFolderAndFiles,  // unlinkat the files named, then rmdir, with the files
};

// One entry of the handler's table, held by whatever owns the file or the
// process. Empty until set; clear() (or the destructor) takes it out again.
// When the table is full, or a path is longer than PATH_MAX, the entry stays
// empty: the file is then left behind by a signal, never anything else.
class RemovedOnStop {
public:
    explicit RemovedOnStop(StopCleanup cleanup) : cleanup_(cleanup) {}
    ~RemovedOnStop() { clear(); }
    RemovedOnStop(const RemovedOnStop&) = delete;
    RemovedOnStop& operator=(const RemovedOnStop&) = delete;

    // The path to remove (removeFile, removeFolder).
    void set(const std::string& path);
    // A folder and the files of these names in it (removeFolderAndFiles);
    // names without a slash. The entry keeps its own copy of them.
    void set(const std::string& folder, const std::vector<std::string>& names);
    // The process to end (endProcess).
    void set(pid_t process);
    void clear();

private:
    StopCleanup cleanup_;
    int slot_ = -1;
    // The names of a removeFolderAndFiles entry, as the handler reads them.
    std::vector<std::string> names_;
    std::vector<const char*> namePointers_;
};

}  // namespace bridge
