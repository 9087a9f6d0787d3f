/*
 * Reads an input data file through with a reading function supplied by the caller, gathers what
 * was read and what went wrong in one InputCheck, and prints the outcome with an exit status.
 * checkInput first refuses an unusable sketch name, then readCheckedInput opens the file and runs
 * the function, which can use readCheckedModel and describeAnalyses to fill the check. The
 * findings are printed only after the reading has ended, because the console is kept quiet until
 * then. The sketch comes last and needs a reading that reached its end.
 */
#include "model/input_check.h"

#include <exception>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/run_stop.h"
#include "engine/analysis_engine.h"
#include "model/input_reader.h"
#include "model/model_summary.h"
#include "model/sketch_program.h"

namespace bridge {

namespace {

// What the exit status of a stop means, after it.
std::string statusMeaning(int status) {
    switch (status) {
    case kExitDone:
        return "the run would read the whole file";
    case kExitBadInput:
        return "the run would stop, the input data file cannot be analysed";
    case kExitCommandLine:
        return "the command line is refused";
    case kExitUnstable:
        return "the run would stop, the structure is unstable";
    case kExitFileError:
        return "a file cannot be opened, read or written";
    default:
        return "the run would stop";
    }
}

// The count takes in warnings and stops but not the detail lines: two warnings and one stop with a
// detail give "3:" followed by four messages, the warnings first.
void printProblems(const InputCheck& check) {
    Console& console = check.console;
    const std::size_t count = check.warnings.size() + check.stops.size();
    console.writeLine();
    if (count == 0) {
        console.writeLine("Problems     none");
        return;
    }
    console.writeLine("Problems     " + std::to_string(count) + ":");
    for (const std::string& warning : check.warnings) console.warn(warning);
    for (const StopDescription& stop : check.stops) {
        console.writeStopLine(stop.message);
        if (!stop.detail.empty()) console.writeStopLine(stop.detail);
    }
}

}  // namespace

void refuseSketchRequest(const BatchAnswers& answers) {
    const std::string& sketch = answers.sketchFileName;
    if (sketch.empty()) return;
    if (!sketchesDrawn()) {
        throw CommandLineError("--sketch: this build of the programs was made without cairo and draws no sketch");
    }
    // The first match gives the message. An empty name means that the run has no such file, so it
    // is left out of the comparison.
    std::string clash;
    if (namesSameFile(sketch, answers.inputFileName)) {
        clash = "the input data file";
    } else if (!answers.reportFileName.empty() && namesSameFile(sketch, answers.reportFileName)) {
        clash = "the report file";
    } else if (!answers.resultsFileName.empty() && namesSameFile(sketch, answers.resultsFileName)) {
        clash = "the results file";
    } else if (!answers.design.designReportFileName.empty() &&
               namesSameFile(sketch, answers.design.designReportFileName)) {
        clash = "the design report";
    } else if (!answers.design.combinationsFileName.empty() &&
               namesSameFile(sketch, answers.design.combinationsFileName)) {
        clash = "the combinations file";
    }
    if (!clash.empty()) {
        throw CommandLineError("the sketch file " + quotedName(sketch) + " is " + clash +
                               ": nothing was read or written; name another sketch file");
    }
}

InputCheck::InputCheck(Console& checkConsole, std::string program, std::string fileName)
    : console(checkConsole), programName(std::move(program)), inputFileName(std::move(fileName)) {
    // The readers write their echo straight to the report, so it has to be open before the first
    // of them runs.
    report.openMemory();
}

void InputCheck::describe(const std::vector<std::string>& lines) {
    description.insert(description.end(), lines.begin(), lines.end());
}

bool readCheckedInput(InputCheck& check, const InputReading& read) {
    // The readers' headings and progress are the run's, not the check's.
    const bool quiet = check.console.quiet();
    check.console.setQuiet(true);
    // The console outlives the check in checkInput, so this pointer to the check's own list must
    // be taken back below, after a stop as well as after a full reading.
    check.console.collectWarnings(&check.warnings);
    bool toTheEnd = false;
    try {
        check.input.open(check.inputFileName);
        read(check);
        // A stop that was only noted, not thrown, still leads here: an unstable structure can give
        // true together with an entry in the stops.
        toTheEnd = true;
    } catch (const std::exception& e) {
        check.noteStop(describeStop(e));
    }
    check.console.collectWarnings(nullptr);
    check.console.setQuiet(quiet);
    return toTheEnd;
}

void readCheckedModel(InputCheck& check, const ModelReadingStyle& style) {
    ModelReading reading{check.input, check.report, check.members, check.model, check.inputFileName,
                         todayMonthDayYear(), {}, style};
    // The warnings in the order of the file: the labels' and the flags' come
    // before the springs', which are the bridge's last section.
    const auto keepWarnings = [&] {
        check.warnings.insert(check.warnings.end(), reading.consoleWarnings.begin(), reading.consoleWarnings.end());
        // warnings and warningLines run in step: entry i of one belongs to entry i of the other.
        for (std::size_t i = 0; i < reading.warnings.size(); ++i) {
            // substr(9) drops the nine characters of "WARNING: " that the reader put in front,
            // since the prefix is set anew before the line's position.
            check.warnings.push_back("WARNING: " + check.input.messageAt(reading.warningLines[i], "spring supports",
                                                                        reading.warnings[i].substr(9)));
        }
    };
    try {
        readBridgeModel(reading);
    } catch (...) {
        // The reading is local to this function, so warnings met before the stop would be lost if
        // they were not copied before it is passed on.
        keepWarnings();
        throw;
    }
    keepWarnings();
    check.describe(describeBridge(check.model, style.units));
    sketchBridge(check.model, style.units, check.sketch);
    // Comes after the whole bridge is read, since supports and member records must be complete.
    // The stop is built only to be described; noted here, it stands ahead of stops from later
    // sections and so decides the status.
    const MechanismFinding finding = findMechanism(check.model, check.members);
    if (finding.mechanism) check.noteStop(describeStop(StructureUnstable(finding.cause)));
}

void describeAnalyses(InputCheck& check, const std::string& text) {
    check.describe(summaryLines("Analyses", text));
    check.sketch.notes.push_back("Analyses: " + text);
}

int checkInput(Console& console, const BatchAnswers& answers, const std::string& program,
               const InputReading& read) {
    console.setQuiet(answers.quiet);
    try {
        refuseSketchRequest(answers);
    } catch (const RunStop& refused) {
        console.writeStopLine(refused.what());
        // Leaves before the InputCheck is made, so the input data file is not opened and no result
        // line is printed.
        return exitStatusFor(refused.cause());
    }
    InputCheck check(console, program, answers.inputFileName);
    const bool toTheEnd = readCheckedInput(check, read);
    console.writeLine(program + " --check " + quotedName(answers.inputFileName) +
                      ": read as a run reads it; nothing is analysed and no report written.");
    if (!check.description.empty()) console.writeLine();
    for (const std::string& line : check.description) console.writeLine(line);
    printProblems(check);
    int status = check.status();
    if (!answers.sketchFileName.empty()) {
        if (!toTheEnd) {
            console.warn("WARNING: no sketch drawn: the input data file does not read to its end");
        } else {
            try {
                drawSketchBeside(console, program, answers.inputFileName, answers.sketchFileName);
            } catch (const RunStop& failed) {
                console.writeStopLine(failed.what());
                // A failed sketch changes only a status of 0; an unstable structure, whose sketch
                // is still tried, keeps its own status.
                if (status == kExitDone) status = exitStatusFor(failed.cause());
            }
        }
    }
    console.writeLine("Result       exit status " + std::to_string(status) + ": " + statusMeaning(status));
    return status;
}

void sketchBeforeRun(ProgramRun& run) {
    if (run.answers.sketchFileName.empty()) return;
    // A stop thrown while drawing is not caught here, unlike in checkInput, and passes to the
    // caller.
    drawSketchBeside(run.console, run.programName, run.inputFileName, run.answers.sketchFileName);
}

}  // namespace bridge
