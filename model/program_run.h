#pragma once
// The start and the end of a run of a program that reads the input data file
// itself (ORVALDA1, ORVALDB): the start-up dialogue or the answers of a
// batch run, the channels, the model with its echo, and the one way every
// run stops.
//
// A stop prints its message on the console and, so that a partial report is
// not taken for a complete one, at the end of the report after "RUN
// STOPPED: ". A run that stopped before it opened the input data file has
// nothing worth a report: the report is discarded and an existing file of
// its name is left as it was. MEMBERS is scratch: a stopped run deletes it.
// The exit status names the cause (common/exit_status.h).
//
// A batch run that asked for --results keeps every table it prints as
// numbers (common/run_results.h) and writes them whole, under the same
// rules as the report: a stopped run's results say so and land beside its
// report; a run that stopped before the input data file was opened leaves
// the name as it was.

#include <functional>
#include <memory>
#include <string>

#include "common/command_line.h"
#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/results_file.h"
#include "common/run_results.h"
#include "common/startup_dialogue.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"

namespace bridge {

inline const std::string kMembersFileName = "MEMBERS";

// The channels and the model of one run.
struct ProgramRun {
    ProgramRun(Console& runConsole, std::string program, BatchAnswers batchAnswers = {})
        : console(runConsole), programName(std::move(program)), answers(std::move(batchAnswers)) {}

    Console& console;
    std::string programName;  // "ORVALDA1", "ORVALDB"
    BatchAnswers answers;     // inactive: the console dialogue asks
    ReportChannel report;   // channel 4
    InputChannel input;     // channel 3
    MembersFile members;    // channel 2
    BridgeModel model;
    std::string inputFileName;
    bool inputOpened = false;  // from here on a stopped run's report is kept
    // Only when a batch run asked for --results.
    ResultsFile resultsFile;
    std::unique_ptr<RunResults> results;
};

// The start-up screen, the report destination and the input file name (or
// a batch run's answers, checked as the questions check them), then MEMBERS
// on channel 2 and the input data file on channel 3.
void openRun(ProgramRun& run, const StartupScreen& screen);

// The model with its echo, in the program's layout, units and echo; the
// reading's warnings are shown on the console too, and so are those for the
// console alone.
void readRunModel(ProgramRun& run, const ModelReadingStyle& style);

// A line that the console and the report both show; on the report an empty
// line follows it.
void announce(ProgramRun& run, const std::string& line);

// The normal end: the report lands under its name (and the results beside
// it) and the console's last lines say where.
void closeReport(ProgramRun& run);

// Runs `steps`; returns 0 when they finish and the status of the stop's
// cause otherwise. Every RunStop (its detail on a second line), a lack of
// memory and any other fault stop the run as described above.
int runStoppable(ProgramRun& run, const std::function<void()>& steps);

}  // namespace bridge
