#pragma once
// Checking an input data file without analysing it (--check FILE). The
// program's own readers and checks read the file through, section by
// section, as the run would: the echo goes to a report kept in memory, the
// MEMBERS records stay in memory, the console's warnings are collected;
// nothing is analysed, no run folder is made and no file written (but the
// sketch, when one is asked for). Then the check tells in plain words what
// it read, lists every problem with its line, and ends with the exit status
// the run would end with: 0 when it would read the whole file (warnings do
// not count), else the status of the first stop it would meet.
//
// The sketch program (model/sketch_program.h) reads the file the same way
// to draw --sketch, after a check or before a batch run.

#include <functional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "drawing/sketch_model.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/program_run.h"
#include "model/reading_style.h"

namespace bridge {

struct InputCheck {
    InputCheck(Console& checkConsole, std::string program, std::string fileName);

    Console& console;          // collects the readers' warnings while the file is read
    std::string programName;   // "ORVALDA1", "ORVALDB"
    std::string inputFileName;
    InputChannel input;
    ReportChannel report;      // the echo, in memory, never shown
    MembersFile members;       // in memory
    BridgeModel model;

    // Filled by the reading, in the order of the file.
    std::vector<std::string> description;  // what was read, in plain words
    std::vector<std::string> warnings;     // each naming its line
    drawing::SketchModel sketch;
    // The stops, the first of them the one the run would meet. The reading
    // goes on beyond a stop that is no fault of the reading (an unstable
    // structure: the run finds it before it reads a truck), so that the rest
    // is checked too and a later stop listed as well.
    std::vector<StopDescription> stops;

    void describe(const std::vector<std::string>& lines);
    void noteStop(const StopDescription& found) { stops.push_back(found); }
    // The run's exit status: the first stop's, or 0.
    int status() const { return stops.empty() ? kExitDone : stops.front().status; }
};

// How one program's file is read: every section it and the programs after
// it read, in order, each checked, described and sketched.
using InputReading = std::function<void(InputCheck&)>;

// The file named in the check opened and read through with `read`, the
// console quiet and collecting the readers' warnings; a stop ends the
// reading (noted in the check). True when the reading reached the end.
bool readCheckedInput(InputCheck& check, const InputReading& read);

// The bridge sections in `style`, with their warnings, description and
// sketch; then whether the structure is a mechanism, which the run finds
// before it analyses anything.
void readCheckedModel(InputCheck& check, const ModelReadingStyle& style);

// The analyses that will run, the last line of the description.
void describeAnalyses(InputCheck& check, const std::string& text);

// --check FILE: reads it with `read`, prints the description, the problems
// and the status the run would end with, which it returns; draws --sketch
// when the file reads to its end.
int checkInput(Console& console, const BatchAnswers& answers, const std::string& program,
               const InputReading& read);

// The sketch may be none of the files the run reads or writes, and the
// build must be able to draw it: else a CommandLineError, before anything
// is read or written.
void refuseSketchRequest(const BatchAnswers& answers);

// A batch run's --sketch, drawn before the run by the sketch program
// (model/sketch_program.h) from the file read as the check reads it. The
// problems are left to the run, which meets them in turn; a file that does
// not read to its end draws no sketch, said in a warning.
void sketchBeforeRun(ProgramRun& run);

}  // namespace bridge
