// ORVALDA1: continuous beam bridge analysis, input, echo and truck loading.
#include "common/command_line.h"
#include "common/console.h"
#include "common/process_setup.h"
#include "programa/program_a.h"

int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        const bridge::CommandLine line = bridge::readCommandLine(argc, argv, bridge::programAUsage());
        if (line.endNow) return line.exitStatus;
        bridge::Console console;
        return bridge::runProgramA(console, line.answers);
    });
}
