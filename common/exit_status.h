#pragma once
// The exit statuses of the programs, one per cause of a stop, the same for
// ORVALDA1 (whose status is ORVALDA2's once it has handed over), ORVALDA2
// and ORVALDB. Scripts rely on them: they are listed in --help and the
// README.

#include <exception>
#include <string>

#include "common/run_stop.h"

namespace bridge {

inline constexpr int kExitDone = 0;          // the run finished; the report is complete
inline constexpr int kExitBadInput = 1;      // the input data file cannot be analysed
inline constexpr int kExitCommandLine = 2;   // the command line or an answer is refused
inline constexpr int kExitUnstable = 3;      // the structure is unstable: no solution
inline constexpr int kExitFileError = 4;     // a file cannot be opened, read or written
inline constexpr int kExitOtherStop = 5;     // answers ran out, no memory, internal fault
// A stop signal (common/stop_signals.h) ends the run with 128 + its number:
// 130 SIGINT, 143 SIGTERM, 129 SIGHUP.
inline constexpr int kExitSignalBase = 128;

inline int exitStatusFor(StopCause cause) {
    switch (cause) {
    case StopCause::badInput:
        return kExitBadInput;
    case StopCause::commandLine:
        return kExitCommandLine;
    case StopCause::unstable:
        return kExitUnstable;
    case StopCause::file:
        return kExitFileError;
    case StopCause::other:
        break;
    }
    return kExitOtherStop;
}

// The cause an exit status of a stop tells (another program's); a status
// of none of the causes is another stop.
inline StopCause stopCauseFor(int status) {
    switch (status) {
    case kExitBadInput:
        return StopCause::badInput;
    case kExitCommandLine:
        return StopCause::commandLine;
    case kExitUnstable:
        return StopCause::unstable;
    case kExitFileError:
        return StopCause::file;
    default:
        return StopCause::other;
    }
}

// How a run that ended by an exception stopped: its status, its message,
// and the line that explains the message (empty when there is none).
struct StopDescription {
    int status = kExitOtherStop;
    std::string message;
    std::string detail;
};

// A RunStop by its cause; a lack of memory and any other fault are other
// stops, each with a message of its own.
StopDescription describeStop(const std::exception& caught);

// The lines of --help that list the statuses.
inline constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  the run finished and the report is complete\n"
    "  1  the input data file cannot be analysed (the report says where)\n"
    "  2  the command line is wrong, or it names files that cannot be used as asked\n"
    "  3  the structure is unstable: STRUCTURE UNSTABLE;NO SOLUTION\n"
    "  4  a file cannot be opened, read or written (input, report, results, scratch\n"
    "     files), or ORVALDA2, orvald-sketch or the print queue cannot be started\n"
    "  5  the run stopped otherwise: console answers ran out, not enough memory, a fault\n"
    "  130  interrupted by SIGINT; 143 by SIGTERM, 129 by SIGHUP (128 + the signal's\n"
    "       number): nothing is left behind, an earlier report or results file stays as\n"
    "       it was, and standard error says \"RUN STOPPED: interrupted (SIGINT)\"\n";

}  // namespace bridge
