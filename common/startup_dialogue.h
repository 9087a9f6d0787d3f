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
// report channel accordingly (a file by the name asked for next).
void chooseReportDestination(Console& console, ReportChannel& report);
// Asks for the input file name until a non-empty one is given; used as typed.
std::string askInputFileName(Console& console);

}  // namespace bridge
