#pragma once
// Program B's main flow: continue program A's report and input file with the
// handed-over model; lane loading in feet, then the conversion to metres and
// the dead load, prestressing and settlement analyses the flags select.

#include <string>

#include "common/console.h"
#include "model/shared_state.h"

namespace bridge {

// Runs program B from the hand-over of ORVALDA1 (model/hand_over.h);
// returns the process exit status.
int runProgramB(Console& console, HandOverImage& handed);

// Says that ORVALDA1 starts program B and why this hand-over cannot be
// taken; returns the exit status.
int refuseToStart(Console& console, const std::string& why);

}  // namespace bridge
