#include "model/program_run.h"

#include "common/exit_status.h"
#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"
#include "model/input_reader.h"
#include "model/model_results.h"

namespace bridge {

namespace {

// Reading the report as input would read a file this run is replacing.
void refuseReportAsInput(const ProgramRun& run) {
    if (run.report.isReportFile(run.inputFileName)) {
        throw CommandLineError("the input data file " + quotedName(run.inputFileName) +
                               " is the report file: nothing was read or written; name another "
                               "report file or another input data file");
    }
}

// The results file may be none of the files the run reads or writes.
void refuseResultsName(const ProgramRun& run, const std::string& name) {
    std::string clash;
    if (run.report.isReportFile(name)) {
        clash = "the report file";
    } else if (namesSameFile(name, run.inputFileName)) {
        clash = "the input data file";
    } else if (const std::string scratch = scratchFileNamed(name); !scratch.empty()) {
        clash = "the scratch file " + scratch + " of this program";
    }
    if (!clash.empty()) {
        throw CommandLineError("the results file " + quotedName(name) + " is " + clash +
                               ": nothing was read or written; name another results file");
    }
}

// A batch run's answers, refused where a question would ask again.
void openBatchChannels(ProgramRun& run) {
    const BatchAnswers& answers = run.answers;
    const std::string refused = refusedReportName(answers.reportFileName);
    if (!refused.empty()) throw CommandLineError(refused);
    run.report.openFile(answers.reportFileName);
    run.inputFileName = answers.inputFileName;
    refuseReportAsInput(run);
    if (!answers.resultsFileName.empty()) {
        refuseResultsName(run, answers.resultsFileName);
        run.resultsFile.open(answers.resultsFileName);
    }
}

void startResults(ProgramRun& run) {
    if (!run.resultsFile.isOpen()) return;
    run.results = std::make_unique<RunResults>(run.programName, run.inputFileName,
                                               run.answers.reportFileName);
    run.report.recordTablesIn(run.results.get());
}

// The results of a stopped run land where its report lands; before the
// input data file was opened there is nothing to keep.
void finishStoppedResults(ProgramRun& run, int status, const std::string& message,
                          const std::string& detail) {
    if (!run.resultsFile.isOpen()) return;
    try {
        if (run.inputOpened && run.results != nullptr) {
            run.resultsFile.write(run.results->stopped(status, message, detail));
            run.console.writeLine(run.resultsFile.commit());
        } else {
            run.resultsFile.discard();
        }
    } catch (const RunStop& e) {
        run.console.writeLine(e.what());
    }
}

int stopRun(ProgramRun& run, int status, const std::string& message,
            const std::string& detail = {}) {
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
    finishStoppedResults(run, status, message, detail);
    run.members.closeAndDelete();
    return status;
}

}  // namespace

void openRun(ProgramRun& run, const StartupScreen& screen) {
    if (run.answers.active) {
        openBatchChannels(run);
    } else {
        showStartupScreen(run.console, screen);
        chooseReportDestination(run.console, run.report);
        run.inputFileName = askInputFileName(run.console);
        refuseReportAsInput(run);
    }
    run.members.open(kMembersFileName);
    run.input.open(run.inputFileName);
    run.inputOpened = true;
    startResults(run);
}

void readRunModel(ProgramRun& run, const ModelReadingStyle& style) {
    ModelReading reading{run.input,         run.report,          run.members, run.model,
                         run.inputFileName, todayMonthDayYear(), {},          style};
    readBridgeModel(reading);
    for (const std::string& warning : reading.warnings) run.console.writeLine(warning);
    for (const std::string& warning : reading.consoleWarnings) run.console.writeLine(warning);
    if (run.results != nullptr) recordModel(*run.results, run.model, run.members, style);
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
    if (run.results != nullptr) {
        run.resultsFile.write(run.results->complete(kExitDone));
        run.console.writeLine(run.resultsFile.commit());
    }
}

int runStoppable(ProgramRun& run, const std::function<void()>& steps) {
    try {
        steps();
        return kExitDone;
    } catch (const std::exception& caught) {
        const StopDescription stop = describeStop(caught);
        return stopRun(run, stop.status, stop.message, stop.detail);
    }
}

}  // namespace bridge
