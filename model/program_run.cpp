#include "model/program_run.h"

#include <optional>
#include <stdexcept>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"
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
    } else if (!run.answers.design.combinationsFileName.empty() &&
               namesSameFile(name, run.answers.design.combinationsFileName)) {
        clash = "the combinations file";
    }
    if (!clash.empty()) {
        throw CommandLineError("the results file " + quotedName(name) + " is " + clash +
                               ": nothing was read or written; name another results file");
    }
}

// Nor may the design report; and the report may not replace the
// combinations file.
void refuseDesignNames(const ProgramRun& run) {
    const DesignOptions& design = run.answers.design;
    const std::string& combinations = design.combinationsFileName;
    if (!combinations.empty() && run.report.isReportFile(combinations)) {
        throw CommandLineError("the combinations file " + quotedName(combinations) +
                               " is the report file: nothing was read or written; name another "
                               "report file");
    }
    const std::string& name = design.designReportFileName;
    if (name.empty()) return;
    std::string clash;
    if (run.report.isReportFile(name)) {
        clash = "the report file";
    } else if (namesSameFile(name, run.inputFileName)) {
        clash = "the input data file";
    } else if (!run.answers.resultsFileName.empty() && namesSameFile(name, run.answers.resultsFileName)) {
        clash = "the results file";
    } else if (!combinations.empty() && namesSameFile(name, combinations)) {
        clash = "the combinations file";
    }
    if (!clash.empty()) {
        throw CommandLineError("the design report " + quotedName(name) + " is " + clash +
                               ": nothing was read or written; name another design report");
    }
}

// A batch run's answers, refused where a question would ask again.
void openBatchChannels(ProgramRun& run) {
    const BatchAnswers& answers = run.answers;
    run.report.openFile(answers.reportFileName);
    run.inputFileName = answers.inputFileName;
    refuseReportAsInput(run);
    refuseDesignNames(run);
    if (!answers.resultsFileName.empty()) {
        refuseResultsName(run, answers.resultsFileName);
        run.resultsFile.open(answers.resultsFileName);
    }
    if (!answers.design.designReportFileName.empty()) {
        run.designReport.open(answers.design.designReportFileName);
    }
}

// The design options as the results document records them.
ResultsJson optionsRecord(const DesignOptions& design) {
    const auto fileName = [](const std::string& name) {
        return name.empty() ? ResultsJson(nullptr) : ResultsJson(name);
    };
    ResultsJson options = ResultsJson::object();
    options["influenceLines"] = design.influenceLines;
    options["criticalPlacement"] = design.criticalPlacement;
    options["deflections"] = design.deflections;
    options["combinations"] = fileName(design.combinationsFileName);
    options["designReport"] = fileName(design.designReportFileName);
    return options;
}

void startResults(ProgramRun& run) {
    if (!run.resultsFile.isOpen() && !run.answers.design.needsResultsDocument()) return;
    run.results = std::make_unique<RunResults>(run.programName, run.inputFileName,
                                               run.answers.reportFileName);
    run.results->keepSectionTextsIn(run.folder.pathOf(kSectionTextsFileName));
    run.results->recordOptions(optionsRecord(run.answers.design));
}

// Program A's results, read back from the results file it handed on, or
// from the run folder when the run has no results file.
void continueResults(ProgramRun& run, const BatchHandOver& batch) {
    std::string bytes;
    std::string source;
    if (batch.hasResults) {
        run.resultsFile.adopt(batch.results);
        source = "the results file's temporary file " + quotedName(batch.results.temporaryPath);
        bytes = run.resultsFile.readBack();
    } else if (batch.resultsInFolder) {
        const std::string path = run.folder.pathOf(kHandedResultsFileName);
        source = "the scratch file " + quotedName(path);
        bytes = readWholeScratchFile(path);
    } else {
        return;
    }
    try {
        run.results = std::make_unique<RunResults>(RunResults::continued(bytes, run.programName));
    } catch (const std::runtime_error& e) {
        throw FileError(source + " cannot be read back: " + e.what());
    }
    run.results->keepSectionTextsIn(run.folder.pathOf(kSectionTextsFileName));
    run.results->truckDeflections() = batch.truckDeflections;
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
        run.console.writeStopLine(line);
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
            run.resultsFile.startWriting();
            run.results->stopped(stop.status, stop.message, stop.detail,
                                 [&run](std::string_view piece) { run.resultsFile.append(piece); });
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

// A stopped run writes no design report: a file of its name stays as it was.
void stopDesignReport(ProgramRun& run) noexcept {
    if (!run.designReport.isOpen()) return;
    run.designReport.discard();
    try {
        tellQuietly(run, "the design report " + quotedName(run.designReport.name()) +
                             " was not written: the run stopped");
    } catch (...) {
        // The stop goes on without the line.
    }
}

// The design report as the last program wrote it; one that wrote none
// leaves a report that names its run.
void commitDesignReport(ProgramRun& run) {
    if (!run.designReport.isOpen()) return;
    if (!run.designReportWritten) {
        run.designReport.write("DESIGN REPORT\n\nInput data file: " + run.inputFileName + "\n");
    }
    run.console.writeLine(run.designReport.commit());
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

void openRun(ProgramRun& run, const StartupScreen& screen, const std::function<void()>& readOwnFiles) {
    run.console.setQuiet(run.answers.quiet);
    // Nothing waits for an answer in a batch run: the signals are held once
    // over the files it makes, and released after them even if they came
    // in held. The console dialogue releases them before its first question.
    std::optional<StopSignalsHeld> untilEntered;
    if (run.answers.active) {
        untilEntered.emplace(StopSignalsAfter::released);
        openBatchChannels(run);
    } else {
        releaseStopSignals();
        showStartupScreen(run.console, screen);
        chooseReportDestination(run.console, run.report);
        run.inputFileName = askInputFileName(run.console);
        refuseReportAsInput(run);
    }
    if (readOwnFiles) readOwnFiles();
    run.folder.create();
    untilEntered.reset();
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
    if (handed.input.descriptor < 0) {
        run.input.adoptText(handed.input.name, handed.input.rest, static_cast<long>(handed.input.offset),
                            handed.input.line);
    } else {
        run.input.adopt(handed.input.descriptor, handed.input.name,
                        static_cast<long>(handed.input.offset), handed.input.line);
    }
    run.inputFileName = handed.input.name;
    run.inputOpened = true;
    run.answers.active = handed.batch.batch;
    run.answers.nodalMoments = handed.batch.nodalMoments;
    run.answers.quiet = handed.batch.quiet;
    run.console.setQuiet(run.answers.quiet);
    run.answers.design = handed.batch.design;
    if (handed.batch.hasDesignReport) run.designReport.adopt(handed.batch.designReport);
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
    const auto showWarnings = [&run, &reading] {
        for (const std::string& warning : reading.warnings) run.console.warn(warning);
        for (const std::string& warning : reading.consoleWarnings) run.console.warn(warning);
    };
    try {
        readBridgeModel(reading);
    } catch (...) {
        // A label out of place often explains the stop that follows it.
        showWarnings();
        throw;
    }
    showWarnings();
    if (run.results != nullptr) recordModel(*run.results, run.model, run.members, style);
}

void writeDesignReport(ProgramRun& run, const std::string& text) {
    if (!run.designReport.isOpen()) return;
    run.designReport.write(text);
    run.designReportWritten = true;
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
    if (run.results != nullptr && run.resultsFile.isOpen()) {
        const auto put = [&run](std::string_view piece) { run.resultsFile.append(piece); };
        run.resultsFile.startWriting();
        if (status == kExitDone) {
            run.results->complete(status, put);
        } else {
            run.results->stopped(status, stop, detail, put);
        }
        run.console.writeLine(run.resultsFile.commit());
    }
    if (status == kExitDone) {
        commitDesignReport(run);
    } else {
        stopDesignReport(run);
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
    stopDesignReport(run);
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
