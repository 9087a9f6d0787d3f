#pragma once
// The signals that stop a run from outside: SIGINT (Ctrl-C), SIGTERM and
// SIGHUP (the terminal went away). A run stopped by one of them leaves
// nothing behind and puts nothing in place: the temporary files of the
// report and the results, the run folder with its scratch files are
// removed, a print job not yet complete is ended, one line "RUN STOPPED:
// interrupted (SIGINT)" goes to standard error and the process ends with
// status 128 + the signal's number.
//
// The handler does all of it itself, with unlink, rmdir, kill, write and
// _exit only, which are safe in a signal handler whatever the program was
// doing: the paths it removes stand in a small fixed table filled
// beforehand. Each owner of such a file holds a RemovedOnStop entry while
// the file exists. The table changes with the stop signals blocked, so the
// handler never sees an entry half written; a run that has only a handler
// and no second thread needs nothing more.
//
// A signal ignored when the program starts (nohup's SIGHUP) stays ignored.
// Blocked stop signals stay pending: program A blocks them before it is
// replaced by program B, and program B takes them once it holds the run's
// files, so a signal in between stops B as it would have stopped A. A run
// that has begun to end (its stop or its normal close) blocks them for
// good: it ends as it began to, and a signal that comes then is dropped
// with the process.

#include <string>

#include <signal.h>
#include <sys/types.h>

namespace bridge {

// Installs the handler for every stop signal not ignored at start. The
// signal mask is left as it is.
void catchStopSignals();
// Blocks the stop signals: one that comes is held until they are released.
void holdStopSignals();
// Unblocks them; one held meanwhile stops the run now.
void releaseStopSignals();

// The stop signals held for a scope, then as they were: around making a
// file and entering it in the table below, so that no signal falls between
// the two.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

// What the handler does with one entry.
enum class StopCleanup {
    removeFile,    // unlink
    removeFolder,  // rmdir, after every file
    endProcess,    // kill with SIGTERM, before anything is removed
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
    // The process to end (endProcess).
    void set(pid_t process);
    void clear();

private:
    StopCleanup cleanup_;
    int slot_ = -1;
};

}  // namespace bridge
