#pragma once
// The console dialogue that opens a run: the start-up screen, the report
// destination and the input file name.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/report_channel.h"

namespace bridge {

struct StartupScreen {
    std::vector<std::string> bodyLines;     // from row 4
    std::vector<std::string> liabilityLines;  // from row 21
};

// The start-up screen of the programs that read the input data file; the
// title (row 4) and the line that says how the truck moves (row 16) are
// each program's own.
StartupScreen bridgeStartupScreen(const std::string& title, const std::string& truckSteps);

// Shows the screen and waits for ENTER.
void showStartupScreen(Console& console, const StartupScreen& screen);
// Asks "P" (printer) or "F" (file) until one of them is given, then opens the
// report channel accordingly. A report file name that is one of the scratch
// files (kScratchFileNames, in the working directory) is refused and asked
// again: the run would write over its own report.
void chooseReportDestination(Console& console, ReportChannel& report);
// Why a report file name is refused (it is a scratch file), or an empty
// text when it is not.
std::string refusedReportName(const std::string& name);
// Asks for the input file name until a non-empty one is given; used as typed.
std::string askInputFileName(Console& console);

}  // namespace bridge
