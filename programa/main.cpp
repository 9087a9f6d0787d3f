// ORVALDA1: continuous beam bridge analysis, input, echo and truck loading.
#include "common/command_line.h"
#include "common/console.h"
#include "common/process_setup.h"
#include "programa/program_a.h"
#include "programa/program_a_check.h"

// Turns the command line into one of three outcomes, tried in this order: end at once with the
// status it carries, check the input data file only, or run the full analysis.
int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        const bridge::CommandLine line = bridge::readCommandLine(argc, argv, bridge::programAUsage());
        if (line.endNow) return line.exitStatus;
        bridge::Console console;
        if (line.answers.checkOnly) return bridge::checkProgramAInput(console, line.answers);
        return bridge::runProgramA(console, line.answers);
    });
}
