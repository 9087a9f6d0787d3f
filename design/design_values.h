#pragma once
// The design values of a run (the design options of common/command_line.h),
// from the start to the end: the combinations file read before the input
// data file is opened and kept in the results document, which goes with
// the run to its last program; that program, once its analyses are done,
// adds the load combinations and the per-span live-load deflections to the
// document and writes the design report from it.

#include "common/command_line.h"
#include "model/program_run.h"

namespace bridge {

// Whether the run works out every load effect at every result point: the
// combinations and the deflections need them.
inline bool wantsPointEffects(const DesignOptions& design) {
    return !design.combinationsFileName.empty() || design.deflections;
}

// openRun (ORVALDA1, ORVALDB), with the combinations file of the command
// line read and checked once the run's names are checked and before the
// input data file is opened, and kept in the results document as the
// "combinations" the end of the run completes. A file that cannot be used
// stops the run with every file as it was.
void openDesignRun(ProgramRun& run, const StartupScreen& screen);

// The end of the last program's analyses (ORVALDA2, ORVALDB), `run.model`
// in metres: the combinations, the live-load deflections with
// --deflections, the design report with --design-report. The console warns
// once when a combination names an effect the run did not analyse.
void finishDesignValues(ProgramRun& run);

}  // namespace bridge
