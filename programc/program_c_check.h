#pragma once
// ORVALDB's check of its input data file (--check FILE), and the reading
// behind it and behind a batch run's --sketch: the bridge in metres and its
// one truck of British loading, with ORVALDB's own reader, nothing
// analysed.

#include "common/command_line.h"
#include "common/console.h"
#include "model/input_check.h"

namespace bridge {

void readProgramCInput(InputCheck& check);

// Returns the exit status the run would end with.
int checkProgramCInput(Console& console, const BatchAnswers& answers);

}  // namespace bridge
