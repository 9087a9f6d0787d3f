#pragma once
// The run shell of every program: one way to open a run (ORVALDA1 and
// ORVALDB: the start-up dialogue or the answers of a batch run; ORVALDA2:
// the run ORVALDA1 handed over), the channels and the model of the run,
// and one way every run stops and closes.
//
// A stop prints its message on the console and, so that a partial report is
// not taken for a complete one, at the end of the report after "RUN
// STOPPED: ". A run that stopped before it opened the input data file has
// nothing worth a report: the report is discarded and an existing file of
// its name is left as it was. The exit status names the cause
// (common/exit_status.h).
//
// The scratch files (MEMBERS, program C's position files) live in the run's
// own folder (common/run_folder.h), which goes with them at every end: the
// normal close, a stop, a failed start of ORVALDA2, a stop signal.
//
// A batch run that asked for --results keeps every table it prints as
// numbers in its recorder (common/run_results.h), which the run hands to
// whatever prints a table, and writes them whole, under the same rules as
// the report: a stopped run's results say so and land beside its report; a
// run that stopped before the input data file was opened leaves the name as
// it was.
//
// The design options (common/command_line.h) go on to ORVALDA2 with the
// rest of the run. --combinations and --design-report make the run build its
// results document even without --results: it goes to ORVALDA2 in the run
// folder and is written nowhere. The design report is opened with the
// report (a name that cannot be written stops the run before anything is
// analysed), handed on, written by the last program through
// writeDesignReport and moved into place by finishRun; a stopped run writes
// none and leaves a file of its name as it was.
//
// The stop signals (common/stop_signals.h) are taken once the run holds its
// files, and held from the moment it begins to end: a run that has begun
// its stop or its close ends that way.

#include <functional>
#include <memory>
#include <string>

#include "common/command_line.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/results_file.h"
#include "common/run_folder.h"
#include "common/run_results.h"
#include "common/startup_dialogue.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"
#include "model/shared_state.h"

namespace bridge {

inline const std::string kMembersFileName = "MEMBERS";

// The channels, the run folder, the model and the recorder of one run.
struct ProgramRun {
    ProgramRun(Console& runConsole, std::string program, BatchAnswers batchAnswers = {})
        : console(runConsole), programName(std::move(program)), answers(std::move(batchAnswers)) {}

    Console& console;
    std::string programName;  // "ORVALDA1", "ORVALDA2", "ORVALDB"
    BatchAnswers answers;     // inactive: the console dialogue asks
    // After a stop the console's last line says where the report went
    // (ORVALDA2, whose report is always kept).
    bool namesReportAfterStop = false;
    ReportChannel report;   // the report
    InputChannel input;     // the input data file
    RunFolder folder;       // the scratch files
    MembersFile members;    // the scratch file MEMBERS, in the run folder
    BridgeModel model;
    std::string inputFileName;
    bool inputOpened = false;  // from here on a stopped run's report is kept
    // Only when a batch run asked for --results.
    ResultsFile resultsFile;
    // When a batch run asked for --results, --combinations or --design-report.
    std::unique_ptr<RunResults> results;
    // Only when a batch run asked for --design-report.
    ResultsFile designReport{kDesignReportNaming};
    bool designReportWritten = false;

    // What records the tables as they are printed; null when nothing is recorded.
    RunResults* recorder() const { return results.get(); }
};

// The start-up screen, the report destination and the input file name (or
// a batch run's answers, checked as the questions check them), then the run
// folder with the scratch file MEMBERS open, and the input data file open.
// `readOwnFiles`, when given, reads what else the command line names to be
// read (the combinations file) once the names are checked and before the
// input data file is opened: a file that cannot be used stops the run with
// every file as it was.
void openRun(ProgramRun& run, const StartupScreen& screen,
             const std::function<void()>& readOwnFiles = std::function<void()>());

// ORVALDA2's start: the report, the input data file, the run folder, a
// batch run's answers and results, all as ORVALDA1 handed them over.
void continueRun(ProgramRun& run, const HandOverImage& handed);

// The model with its echo, in the program's layout, units and echo; the
// reading's warnings are shown on the console too, and so are those for the
// console alone.
void readRunModel(ProgramRun& run, const ModelReadingStyle& style);

// The whole text of the design report, which finishRun moves into place
// (the last program of the run calls it once its design values are known).
// Nothing when the run has no design report.
void writeDesignReport(ProgramRun& run, const std::string& text);

// A line that the console and the report both show; on the report an empty
// line follows it.
void announce(ProgramRun& run, const std::string& line);

// The close: the scratch files go with the run folder, the report lands
// under its name (and the results and the design report beside it) and the
// console's last lines say where. Returns `status`; a run that ends with a status other than 0
// without a stop (a settlement at a joint that is no support) gives its
// reason in `stop` and `detail` for its results.
int finishRun(ProgramRun& run, int status = kExitDone, const std::string& stop = std::string(),
              const std::string& detail = std::string());

// How the stop's message stands on the report.
enum class StopMark {
    runStopped,  // after "RUN STOPPED: "
    alone,       // as it is (ORVALDA2's unstable structure)
};

// The stop: its lines on the console and at the end of the report, the
// report kept (or discarded before the input data file was opened), the
// results likewise, the design report discarded, the run folder removed. Returns the stop's status and
// never throws.
int stopRun(ProgramRun& run, const StopDescription& stop, StopMark mark = StopMark::runStopped);

// Runs `steps`, which return the run's exit status; an exception of any
// kind (every RunStop, a lack of memory, any other fault) stops the run as
// above, and its status is returned.
int runStoppable(ProgramRun& run, const std::function<int()>& steps);

}  // namespace bridge
