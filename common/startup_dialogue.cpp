#include "common/startup_dialogue.h"

namespace bridge {

void showStartupScreen(Console& console, const StartupScreen& screen) {
    console.clearScreen();
    console.cursorAt(4, 1);
    for (const std::string& line : screen.bodyLines) console.writeLine(line);
    console.cursorAt(21, 1);
    for (const std::string& line : screen.liabilityLines) console.writeLine(line);
    console.cursorAt(24, 50);
    console.ask("press ENTER to continue");
}

void chooseReportDestination(Console& console, ReportChannel& report) {
    console.clearScreen();
    console.writeLine();
    std::string answer;
    do {
        answer = upperCase(console.ask("DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) "));
    } while (answer != "P" && answer != "F");
    if (answer == "F") {
        console.writeLine();
        const std::string outputFileName = console.ask("OUTPUT FILE NAME (with path & extensions) ");
        report.openFile(outputFileName);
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
