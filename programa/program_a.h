#pragma once
// Program A's main flow: start-up, report destination, input file, model and
// echo, stiffness set-up, truck envelopes, then the hand-over to program B.

#include "common/console.h"

namespace bridge {

// Runs program A; returns the process exit status.
int runProgramA(Console& console);

}  // namespace bridge
