/*
 * Runs the opening questions of a program on the console: it builds and shows the start-up screen,
 * then settles where the report goes and which input file is read. Each question is a function of
 * its own that holds no state, so the caller sets their order.
 */
#include "common/startup_dialogue.h"

namespace bridge {

// The empty strings hold the row positions: with the title on row 4, the thirteenth body line,
// truckSteps, lands on row 16, clear of the liability lines at row 21.
StartupScreen bridgeStartupScreen(const std::string& title, const std::string& truckSteps) {
    return StartupScreen{
        {
            title,
            "",
            "     Joints are numbered consecutively (starting with 1) from left",
            "     Members are numbered consecutively (starting with 1) from left",
            "",
            "",
            "            SI UNITS:",
            "                     LOADS                   kN",
            "                     DISTANCE                m",
            "                     MOMENT OF INERTIA       m^4",
            "                     MODULUS OF ELASTICITY   MPa",
            "",
            truckSteps,
        },
        {
            "                THE AUTHOR ACCEPTS NO LIABILITY WHATSOEVER ",
            "                    RELATED TO THE USE OF THIS PROGRAM",
        },
    };
}

void showStartupScreen(Console& console, const StartupScreen& screen) {
    console.clearScreen();
    console.cursorAt(4, 1);
    for (const std::string& line : screen.bodyLines) console.writeLine(line);
    console.cursorAt(21, 1);
    for (const std::string& line : screen.liabilityLines) console.writeLine(line);
    console.cursorAt(24, 50);
    // The answer is dropped; the call serves only to wait.
    console.ask("press ENTER to continue");
}

void chooseReportDestination(Console& console, ReportChannel& report) {
    console.clearScreen();
    console.writeLine();
    std::string answer;
    do {
        // Upper-casing lets "p" and "f" pass, while an empty answer or a whole word such as "file"
        // brings the question again.
        answer = upperCase(console.ask("DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) "));
    } while (answer != "P" && answer != "F");
    if (answer == "F") {
        console.writeLine();
        report.openFile(console.ask("OUTPUT FILE NAME (with path & extensions) "));
    } else {
        report.openPrinter();
    }
    console.writeLine();
    console.clearScreen();
}

std::string askInputFileName(Console& console) {
    std::string name;
    do {
        console.writeLine();
        name = console.ask(" NAME OF INPUT FILE");
    } while (name.empty());
    return name;
}

}  // namespace bridge
