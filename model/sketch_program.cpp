/*
 * Draws a sketch by running a separate program from the directory of the running executable, and
 * turns its failures into exceptions here. drawSketchBeside builds the path, runs the program with
 * the arguments from sketchProgramArguments and returns normally only on kExitDone. A program that
 * cannot be found or started gives a FileError; one that fails afterwards gives a RunStop, worded
 * where possible by reportedStop from what it wrote.
 */
#include "model/sketch_program.h"

#include <cstring>

#include "common/exit_status.h"
#include "common/message_text.h"
#include "common/program_start.h"
#include "common/run_stop.h"

namespace bridge {

namespace {

// The message and the line that explains it, as the sketch program wrote
// them to its standard error.
StopDescription reportedStop(const std::string& text, int status) {
    StopDescription stop;
    stop.status = status;
    std::string lines = text;
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    // With "bad joint\nsee item 4\n" the message is "bad joint" and the detail "see item 4";
    // without a line break, end is npos and substr takes the whole text.
    const std::size_t end = lines.find('\n');
    stop.message = lines.substr(0, end);
    if (end != std::string::npos) stop.detail = lines.substr(end + 1);
    return stop;
}

}  // namespace

// Fixed when the program is built, by whether BRIDGE_SKETCH_PROGRAM is defined.
bool sketchesDrawn() {
#ifdef BRIDGE_SKETCH_PROGRAM
    return true;
#else
    return false;
#endif
}

std::vector<std::string> sketchProgramArguments(const std::string& program, const std::string& input,
                                                const std::string& sketch, bool quiet) {
    // By convention "--" ends the options, so a file name that begins with a dash is not taken for
    // one.
    std::vector<std::string> arguments{kSketchProgramName, "--as", program};
    if (quiet) arguments.emplace_back("--quiet");
    arguments.insert(arguments.end(), {"--", input, sketch});
    return arguments;
}

void drawSketchBeside(Console& console, const std::string& program, const std::string& input,
                      const std::string& sketch) {
    const std::string directory = executableDirectory();
    if (directory.empty()) {
        throw FileError("cannot start the sketch program " + quotedName(kSketchProgramName) +
                        ": the directory of " + program + " cannot be found");
    }
    // For the root directory the prefix is emptied, so that the path does not begin with two
    // slashes.
    const std::string path = (directory == "/" ? std::string() : directory) + "/" + kSketchProgramName;
    // Its lines come after those the console has gathered.
    console.flush();
    const ProgramOutcome outcome =
        runBesideProcess(path, sketchProgramArguments(program, input, sketch, console.quiet()));
    if (!outcome.startFailure.empty()) {
        throw FileError("cannot start the sketch program " + quotedName(path) + ": " + outcome.startFailure);
    }
    if (outcome.exited && outcome.status == kExitDone) return;
    // The signal is reported before the exit status is used, since a process ended by a signal has
    // no exit status of its own.
    if (!outcome.exited) {
        throw RunStop("the sketch program " + quotedName(path) + " was ended by signal " +
                      std::to_string(outcome.signal) + " (" + strsignal(outcome.signal) +
                      "): no sketch drawn");
    }
    StopDescription stop = reportedStop(outcome.errorText, outcome.status);
    if (stop.message.empty()) {
        stop.message = "the sketch program " + quotedName(path) + " ended with exit status " +
                       std::to_string(outcome.status) + " and said nothing: no sketch drawn";
    }
    throw RunStop(stop.message, stop.detail, stopCauseFor(outcome.status));
}

}  // namespace bridge
