#pragma once
// The command line of the programs that read the input data file
// (ORVALDA1, ORVALDB). Without arguments a program holds its console
// dialogue. With --input and --report it runs in batch: no start-up screen
// and no question; the command line gives the answers, and what it does not
// give follows the rules the questions apply (a refused answer stops the run
// instead of being asked again). --check FILE reads and checks the input
// data file alone: nothing is analysed and no report written. --sketch
// draws the model (with --check or a batch run), --quiet leaves only
// warnings and stops on the console. --help and --version print and end.
//
// The design options add results beyond the report, which they never
// change: influence lines, critical axle placement and deflection envelopes
// go to the results file (so they need --results), load combinations to the
// results file or the design report, the design report to a file of its
// own, written whole like the report. They belong to a batch run, not to
// --check.

#include <string>

namespace bridge {

inline constexpr const char* kProgramVersion = "1.0";

// What a batch run asks for beyond the report.
struct DesignOptions {
    bool influenceLines = false;     // --influence-lines
    bool criticalPlacement = false;  // --critical-placement
    bool deflections = false;        // --deflections
    std::string combinationsFileName;  // --combinations FILE; empty: none
    std::string designReportFileName;  // --design-report FILE; empty: none

    // The run builds its results document even without --results: the
    // combinations and the design report are made from it.
    bool needsResultsDocument() const {
        return !combinationsFileName.empty() || !designReportFileName.empty();
    }
};

// The answers of a batch run.
struct BatchAnswers {
    bool active = false;          // false: the console dialogue asks
    bool checkOnly = false;       // --check: the input is read and checked, nothing analysed
    std::string inputFileName;    // as given, used as typed
    std::string reportFileName;
    std::string resultsFileName;  // empty: no results file
    std::string sketchFileName;   // empty: no sketch of the model; else FILE.svg or FILE.png
    bool quiet = false;           // the console shows only warnings and the stop
    // The answer to "DO YOU WANT + & - MOMENTS AT INTERIOR NODES(Y/N)":
    // 'Y', 'N', or 0 when the command line gives none.
    char nodalMoments = 0;
    DesignOptions design;
};

// What the command line of one program offers.
struct ProgramUsage {
    std::string name;        // "ORVALDA1"
    std::string purpose;     // the first lines of --help
    bool nodalMoments = false;  // the program's run asks the lane loading question
    std::string example;     // a batch run, for the end of --help
};

struct CommandLine {
    bool endNow = false;  // --help, --version or a mistake: end with exitStatus
    int exitStatus = 0;
    BatchAnswers answers;
};

// Reads argv; --help and --version print on standard output, a mistake is
// named on standard error with a pointer to --help.
CommandLine readCommandLine(int argc, char** argv, const ProgramUsage& usage);

}  // namespace bridge
