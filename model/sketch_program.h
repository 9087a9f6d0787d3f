#pragma once
// The sketch of the model (--sketch FILE) is drawn by a program of its own,
// orvald-sketch, installed beside ORVALDA1 and ORVALDB and found there as
// ORVALDA1 finds ORVALDA2. Only it links cairo and its fonts: the analysing
// programs stay wholly static, and a run that asks for no sketch pays
// nothing for the drawing. It reads the input data file as the program
// named reads it (model/input_check.h) and writes the sketch file whole or
// not at all; its console lines join the program's, and its failure is the
// run's, with its message.

#include <string>
#include <vector>

#include "common/console.h"

namespace bridge {

inline constexpr const char* kSketchProgramName = "orvald-sketch";

// False in a build made without cairo, which has no sketch program.
bool sketchesDrawn();

// The sketch program's command line for `program`'s reading of the input
// data file `input`, drawn as `sketch`; quiet, it says only its warnings.
// Names are given as they are, after "--", never through a shell.
std::vector<std::string> sketchProgramArguments(const std::string& program, const std::string& input,
                                                const std::string& sketch, bool quiet);

// Runs the sketch program beside this one and waits for it, after what the
// console gathered has gone out. A program that cannot be started, that
// fails or that is ended by a signal stops the run: a RunStop with its
// message and the cause its exit status tells.
void drawSketchBeside(Console& console, const std::string& program, const std::string& input,
                      const std::string& sketch);

}  // namespace bridge
