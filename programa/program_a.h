#pragma once
// Program A's main flow: start-up, report destination, input file, model and
// echo, stiffness set-up, truck envelopes, then the hand-over to program B.

#include <string>

#include "common/console.h"

namespace bridge {

// Runs program A. On a normal end the process becomes ORVALDA2 and this
// never returns; otherwise it returns the process exit status.
// `handOverDump`, when not empty, names a file that receives the state as it
// is handed over (test builds only).
int runProgramA(Console& console, const std::string& handOverDump = std::string());

}  // namespace bridge
