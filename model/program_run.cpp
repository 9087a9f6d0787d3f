#include "model/program_run.h"

#include <new>

#include "common/message_text.h"
#include "common/run_stop.h"
#include "model/input_reader.h"

namespace bridge {

namespace {

// Reading the report as input would read a file this run is replacing.
void refuseReportAsInput(const ProgramRun& run) {
    if (run.report.isReportFile(run.inputFileName)) {
        throw RunStop("the input data file " + quotedName(run.inputFileName) +
                      " is the report file: nothing was read or written; name another report "
                      "file or another input data file");
    }
}

int stopRun(ProgramRun& run, const std::string& message, const std::string& detail = {}) {
    run.console.writeLine();
    run.console.writeLine(message);
    if (!detail.empty()) run.console.writeLine(detail);
    if (run.report.isOpen()) {
        try {
            if (run.report.lineOpen()) run.report.endLine();
            run.report.writeLine();
            run.report.writeLine("RUN STOPPED: " + message);
            if (!detail.empty()) run.report.writeLine(detail);
            if (run.inputOpened) {
                run.report.close();
            } else {
                run.report.discard();
            }
        } catch (const RunStop& e) {
            run.console.writeLine(e.what());
        }
    }
    run.members.closeAndDelete();
    return 1;
}

}  // namespace

void openRun(ProgramRun& run, const StartupScreen& screen) {
    showStartupScreen(run.console, screen);
    chooseReportDestination(run.console, run.report);
    run.inputFileName = askInputFileName(run.console);
    refuseReportAsInput(run);
    run.members.open(kMembersFileName);
    run.input.open(run.inputFileName);
    run.inputOpened = true;
}

void readRunModel(ProgramRun& run, const ModelReadingStyle& style) {
    ModelReading reading{run.input,         run.report,          run.members, run.model,
                         run.inputFileName, todayMonthDayYear(), {},          style};
    readBridgeModel(reading);
    for (const std::string& warning : reading.warnings) run.console.writeLine(warning);
}

void announce(ProgramRun& run, const std::string& line) {
    run.console.writeLine(line);
    run.report.writeLine(line);
    run.report.writeLine();
}

void closeReport(ProgramRun& run) {
    const std::string destination = run.report.destinationNote();
    run.report.close();
    if (run.console.lineOpen()) run.console.endLine();
    run.console.writeLine(destination);
}

int runStoppable(ProgramRun& run, const std::function<void()>& steps) {
    try {
        steps();
        return 0;
    } catch (const RunStop& stop) {
        return stopRun(run, stop.what(), stop.detail());
    } catch (const std::bad_alloc&) {
        return stopRun(run, "not enough memory: the run needs more memory than this machine "
                            "can give");
    } catch (const std::exception& fault) {
        return stopRun(run, std::string("internal fault: ") + fault.what());
    }
}

}  // namespace bridge
