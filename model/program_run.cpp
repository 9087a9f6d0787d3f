#include "model/program_run.h"

#include <stdexcept>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/stop_signals.h"
#include "model/input_reader.h"
#include "model/model_results.h"
#include "model/run_stage.h"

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
    }
    if (!clash.empty()) {
        throw CommandLineError("the results file " + quotedName(name) + " is " + clash +
                               ": nothing was read or written; name another results file");
    }
}

// A batch run's answers, refused where a question would ask again.
void openBatchChannels(ProgramRun& run) {
    const BatchAnswers& answers = run.answers;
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
}

// Program A's results, read back from the results file it handed on.
void continueResults(ProgramRun& run, const BatchHandOver& batch) {
    if (!batch.hasResults) return;
    run.resultsFile.adopt(batch.results);
    try {
        run.results = std::make_unique<RunResults>(
            RunResults::continued(run.resultsFile.readBack(), run.programName));
    } catch (const std::runtime_error& e) {
        throw FileError("the results file's temporary file " + quotedName(batch.results.temporaryPath) +
                        " cannot be read back: " + e.what());
    }
}

// The scratch files go with their folder; the input data file is closed.
void releaseRunFiles(ProgramRun& run) {
    run.members.close();
    run.folder.remove();
    run.input.close();
}

// A console line that cannot fail the stop.
void tellQuietly(ProgramRun& run, const std::string& line) noexcept {
    try {
        run.console.writeLine(line);
    } catch (...) {
        // The stop goes on: the console has nothing more to say.
    }
}

// The stop's lines at the end of the report, which then lands or, before
// the input data file was opened, is discarded.
void stopReport(ProgramRun& run, const StopDescription& stop, StopMark mark) noexcept {
    if (!run.report.isOpen()) return;
    try {
        if (run.report.lineOpen()) run.report.endLine();
        run.report.writeLine();
        run.report.writeLine(mark == StopMark::runStopped ? "RUN STOPPED: " + stop.message
                                                          : stop.message);
        if (!stop.detail.empty()) run.report.writeLine(stop.detail);
        if (run.inputOpened) {
            const std::string destination = run.report.destinationNote();
            run.report.close();
            if (run.namesReportAfterStop) run.console.writeLine(destination);
        } else {
            run.report.discard();
        }
    } catch (const std::exception& e) {
        tellQuietly(run, e.what());
    } catch (...) {
        tellQuietly(run, "the report cannot be closed");
    }
}

// The results of a stopped run land where its report lands; before the
// input data file was opened there is nothing to keep.
void stopResults(ProgramRun& run, const StopDescription& stop) noexcept {
    if (!run.resultsFile.isOpen()) return;
    try {
        if (run.inputOpened && run.results != nullptr) {
            run.resultsFile.write(run.results->stopped(stop.status, stop.message, stop.detail));
            run.console.writeLine(run.resultsFile.commit());
        } else {
            run.resultsFile.discard();
        }
    } catch (const std::exception& e) {
        run.resultsFile.discard();
        tellQuietly(run, e.what());
    } catch (...) {
        run.resultsFile.discard();
    }
}

// What an exception says as a stop; it may not throw in turn.
StopDescription stopOf(const std::exception& caught) noexcept {
    try {
        return describeStop(caught);
    } catch (...) {
        StopDescription stop;
        stop.status = kExitOtherStop;
        stop.message = "internal fault";
        return stop;
    }
}

}  // namespace

void openRun(ProgramRun& run, const StartupScreen& screen) {
    releaseStopSignals();
    if (run.answers.active) {
        // Nothing waits for an answer here: the signals are held once over
        // the files the batch run makes.
        const StopSignalsHeld untilEntered;
        openBatchChannels(run);
        run.folder.create();
    } else {
        showStartupScreen(run.console, screen);
        chooseReportDestination(run.console, run.report);
        run.inputFileName = askInputFileName(run.console);
        refuseReportAsInput(run);
        run.folder.create();
    }
    run.members.create(run.folder.pathOf(kMembersFileName));
    run.input.open(run.inputFileName);
    run.inputOpened = true;
    startResults(run);
    enterStage("open");
}

void continueRun(ProgramRun& run, const HandOverImage& handed) {
    // The folder first: whatever stops the run from here on removes it.
    run.folder.adopt(handed.runFolder);
    run.report.adopt(handed.report);
    run.input.adopt(handed.input.descriptor, handed.input.name,
                    static_cast<long>(handed.input.offset), handed.input.line);
    run.inputFileName = handed.input.name;
    run.inputOpened = true;
    run.answers.active = handed.batch.batch;
    run.answers.nodalMoments = handed.batch.nodalMoments;
    continueResults(run, handed.batch);
    // ORVALDA1 held the stop signals over the hand-over; one that came
    // meanwhile stops this program now, which holds every file of the run.
    releaseStopSignals();
    enterStage("continue");
}

void readRunModel(ProgramRun& run, const ModelReadingStyle& style) {
    enterStage("model");
    ModelReading reading{run.input,         run.report,          run.members, run.model,
                         run.inputFileName, todayMonthDayYear(), {},          style};
    reading.results = run.recorder();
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

int finishRun(ProgramRun& run, int status, const std::string& stop, const std::string& detail) {
    holdStopSignals();
    enterStage("end");
    releaseRunFiles(run);
    const std::string destination = run.report.destinationNote();
    if (run.report.lineOpen()) run.report.endLine();
    run.report.close();
    if (run.console.lineOpen()) run.console.endLine();
    run.console.writeLine(destination);
    if (run.results != nullptr) {
        run.resultsFile.write(status == kExitDone ? run.results->complete(status)
                                                  : run.results->stopped(status, stop, detail));
        run.console.writeLine(run.resultsFile.commit());
    }
    return status;
}

int stopRun(ProgramRun& run, const StopDescription& stop, StopMark mark) {
    holdStopSignals();
    tellQuietly(run, std::string());
    tellQuietly(run, stop.message);
    if (!stop.detail.empty()) tellQuietly(run, stop.detail);
    stopReport(run, stop, mark);
    stopResults(run, stop);
    try {
        releaseRunFiles(run);
    } catch (...) {
        // Closing and removing report nothing; the stop's status stands.
    }
    return stop.status;
}

int runStoppable(ProgramRun& run, const std::function<int()>& steps) {
    StopDescription stop;
    try {
        return steps();
    } catch (const std::exception& caught) {
        stop = stopOf(caught);
    } catch (...) {
        stop.status = kExitOtherStop;
        stop.message = "internal fault: an exception of unknown type";
    }
    return stopRun(run, stop);
}

}  // namespace bridge
