/*
 * Turns a command line into a SketchRequest, and a request into a sketch file and an exit status.
 * The request's names are checked first, then the input is read through the chosen program's
 * reader, which leaves the model in check.sketch, and writeSketch draws that and commits the file.
 * Failures travel as exceptions up to drawRequestedSketch, where describeStop gives the text and
 * the status.
 */
#include "sketch_tool/sketch_command.h"

#include <unistd.h>

#include <exception>

#include "common/exit_status.h"
#include "common/results_file.h"
#include "common/run_stop.h"
#include "drawing/sketch_model.h"
#include "model/input_check.h"
#include "programa/program_a_check.h"
#include "programc/program_c_check.h"

namespace bridge {

namespace {

constexpr const char* kUsage = "usage: orvald-sketch --as ORVALDA1|ORVALDB [--quiet] [--] INPUT SKETCH";

// The ending counts in either case, and a name must have something before it: "a.Png" gives PNG,
// while ".png" alone gives SVG, like every other name.
bool endsWithPng(const std::string& name) {
    const std::string upper = upperCase(name);
    return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0;
}

// The sketch drawn and written whole; the console line that says where.
std::string writeSketch(const std::string& name, const drawing::SketchModel& sketch) {
    std::string bytes;
    try {
        // Drawing finishes in memory before the file is opened, so a sketch that cannot be drawn
        // never touches the output name.
        bytes = endsWithPng(name) ? drawing::sketchPng(sketch) : drawing::sketchSvg(sketch);
    } catch (const std::runtime_error& e) {
        throw RunStop(e.what());
    }
    // A program draws one sketch.
    drawing::releaseSketchFonts();
    ResultsFile file(kSketchNaming);
    file.open(name);
    file.write(bytes);
    return file.commit();
}

void tellStop(const StopDescription& stop) {
    std::string text = stop.message + "\n";
    if (!stop.detail.empty()) text += stop.detail + "\n";
    const char* bytes = text.data();
    std::size_t count = text.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // ends it quietly, as there is nowhere left to report it.
    while (count > 0) {
        const ssize_t written = ::write(STDERR_FILENO, bytes, count);
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

}  // namespace

SketchRequest readSketchRequest(const std::vector<std::string>& arguments) {
    SketchRequest request;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a name, which also keeps argument[0] from being read on it.
        // After "--" a name may begin with a dash.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            names.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--quiet") {
            // "--as" as the last argument has no value to take and falls through to the refusal
            // below.
            request.quiet = true;
        } else if (argument == "--as" && i + 1 < arguments.size()) {
            request.program = arguments[++i];
        } else {
            throw CommandLineError("orvald-sketch: " + argument + " is not an option; " + kUsage);
        }
    }
    if (request.program != "ORVALDA1" && request.program != "ORVALDB") {
        throw CommandLineError("orvald-sketch: --as names ORVALDA1 or ORVALDB, whose reading of the file is drawn; " +
                               std::string(kUsage));
    }
    if (names.size() != 2) throw CommandLineError(std::string("orvald-sketch: ") + kUsage);
    request.inputFileName = names[0];
    request.sketchFileName = names[1];
    return request;
}

int drawRequestedSketch(Console& console, const SketchRequest& request) {
    console.setQuiet(request.quiet);
    try {
        BatchAnswers answers;
        answers.inputFileName = request.inputFileName;
        answers.sketchFileName = request.sketchFileName;
        // Comes before the reading, so a refused name costs no work and no file is opened for the
        // sketch.
        refuseSketchRequest(answers);
        InputCheck check(console, request.program, request.inputFileName);
        // ORVALDB's files are read by program C's reader.
        const InputReading read = request.program == "ORVALDA1" ? InputReading(readProgramAInput)
                                                                : InputReading(readProgramCInput);
        if (!readCheckedInput(check, read)) {
            console.warn("WARNING: no sketch drawn: the input data file does not read to its end");
            // An unreadable input is a warning here and not a failure, so the status is that of a
            // finished run.
            return kExitDone;
        }
        check.sketch.source = request.inputFileName + ", as " + request.program + " reads it";
        console.writeLine(writeSketch(request.sketchFileName, check.sketch));
        return kExitDone;
    } catch (const std::exception& e) {
        const StopDescription stop = describeStop(e);
        tellStop(stop);
        return stop.status;
    }
}

}  // namespace bridge
