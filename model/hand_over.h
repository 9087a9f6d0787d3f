#pragma once
// The hand-over from program A to program B. Program A ends by starting
// ORVALDA2, found in its own directory, in place of itself (the process is
// replaced; control never returns). Program B receives:
//   - the state image (model/shared_state.h) in a sealed memory file whose
//     descriptor is named on its command line: ORVALDA2 --hand-over FD;
//     the seals guarantee that what B reads is what A wrote;
//   - the input data file with the byte offset and line of the next item:
//     for a file program A read whole (common/input_channel.h), what is
//     left of it, in the state; for one read as a stream, its descriptor,
//     still open, which program B repositions (program A's read-ahead is
//     not lost). An input that cannot be repositioned (a pipe) is handed on
//     as a memory file holding every byte not yet read;
//   - the report's descriptor, still open, with everything program A wrote
//     already written out; for a file its temporary and final names (B moves
//     it into place at its end), for the print queue the lp process (B
//     waits for it: after the replacement lp is still this process's child);
//   - for a batch run, its answers (program B asks nothing) and its results
//     file: program A's results document, whole, in the results file's
//     temporary file (as CBOR, which keeps every bit and reads back fast),
//     whose descriptor is handed on still open; program B reads it back,
//     adds its own tables, writes the whole document as JSON text over it
//     and moves the file into place at its end, as it does the report; a
//     run that builds its results document without a results file (for
//     its combinations or design report) hands it on in the run folder
//     (RESULTS$), where it goes with the folder;
//   - the design options, and the design report's temporary file, whose
//     descriptor is handed on still open: program B writes the design
//     report and moves it into place at its end;
//   - the run folder, which holds MEMBERS: program B removes it at its end;
//   - the stop signals blocked: one that comes between program A's last
//     step and program B's first waits for program B, which takes it once
//     it holds every file of the run (common/stop_signals.h);
//   - the process as program A prepared it (common/process_setup.h: the
//     standard descriptors open, SIGPIPE ignored), and whether standard
//     output is a terminal: program B takes the hand-over before anything
//     else and prepares afresh only a process it refuses.

#include <string>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "model/program_run.h"
#include "model/shared_state.h"

namespace bridge {

inline const std::string kProgramBName = "ORVALDA2";

// Hands the state, the open channels of `run` and a batch run's answers and
// results to ORVALDA2 and starts it. Returns only by throwing RunStop naming
// ORVALDA2 when it cannot be started; the channels and the results file are
// then still usable for program A's stop.
void startProgramB(const SharedState& state, ProgramRun& run);

// The line of the test builds' hand-over dumps (model/hand_over_hook.h) that
// gives where reading goes on: the byte offset and line of the next item of
// the input data file.
std::string describeNextItem(const InputChannel& input);

// Program B's side: the hand-over named on the command line, its channels
// checked to be open and of the kind the state says. Throws HandOverRejected
// (touching no file) when there is none or it is not a complete state of
// this version.
HandOverImage receiveHandOver(int argc, char** argv);

}  // namespace bridge
