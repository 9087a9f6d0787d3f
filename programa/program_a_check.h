#pragma once
// ORVALDA1's check of its input data file (--check FILE), and the reading
// behind it and behind a batch run's --sketch: the bridge, the trucks, then
// the sections ORVALDA2 goes on to read (lane loading, dead load,
// prestressing, settlement), each with the programs' own reader, in the
// units each program reads it in, nothing analysed.

#include "common/command_line.h"
#include "common/console.h"
#include "model/input_check.h"

namespace bridge {

void readProgramAInput(InputCheck& check);

// Returns the exit status the run would end with.
int checkProgramAInput(Console& console, const BatchAnswers& answers);

}  // namespace bridge
