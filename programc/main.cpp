// ORVALDB: continuous beam bridge analysis in SI units under British loading.
#include "common/command_line.h"
#include "common/console.h"
#include "common/process_setup.h"
#include "programc/program_c.h"
#include "programc/program_c_check.h"

int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        const bridge::CommandLine line = bridge::readCommandLine(argc, argv, bridge::programCUsage());
        // A command line that already settles the outcome ends here with its own status, before
        // any Console is constructed.
        if (line.endNow) return line.exitStatus;
        bridge::Console console;
        // Checking returns before runProgramC, so the input is read but nothing is analysed.
        if (line.answers.checkOnly) return bridge::checkProgramCInput(console, line.answers);
        return bridge::runProgramC(console, line.answers);
    });
}
