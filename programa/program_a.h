#pragma once
// Program A's main flow: start-up, report destination, input file, model and
// echo, stiffness set-up, truck envelopes, then the hand-over to program B.
// A batch run takes the answers from the command line instead.

#include "common/command_line.h"
#include "common/console.h"

namespace bridge {

// ORVALDA1's command line: --input, --report, --results, --nodal-moments.
const ProgramUsage& programAUsage();

// Runs program A. On a normal end the process becomes ORVALDA2 and this
// never returns; otherwise it returns the process exit status.
int runProgramA(Console& console, const BatchAnswers& answers = BatchAnswers());

}  // namespace bridge
