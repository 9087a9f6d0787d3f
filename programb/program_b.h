#pragma once
// Program B's main flow: continue program A's report and input file with the
// handed-over model; lane loading in feet, then the conversion to metres and
// the dead load, prestressing and settlement analyses the flags select.

#include "common/console.h"

namespace bridge {

// Runs program B from the hand-over named on the command line; returns the
// process exit status. Without a valid hand-over it says that ORVALDA1
// starts it and returns non-zero having touched no file.
int runProgramB(Console& console, int argc, char** argv);

}  // namespace bridge
