#pragma once
// Program C's main flow: program A's start-up, questions and echo with
// program C's differences (the model in kN and metres, no truck count and no
// analysis flags in the file), the stiffness set up once, one truck of
// British loading stepped in 1/1.64 m with its positions kept in scratch
// files, and the end of the run.

#include "common/command_line.h"
#include "common/console.h"
#include "model/reading_style.h"
#include "truck/truck_analysis.h"

namespace bridge {

// Program C's layout of the input data file, its units and its echo.
const ModelReadingStyle& programCReading();
// Program C's truck loading: one truck of British loading.
const TruckLoadingStyle& britishLoading();

// ORVALDB's command line: --input, --report, --results.
const ProgramUsage& programCUsage();

// Runs program C, holding the console dialogue unless `answers` is a batch
// run's; returns the process exit status.
int runProgramC(Console& console, const BatchAnswers& answers = BatchAnswers());

}  // namespace bridge
