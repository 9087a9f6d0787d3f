// ORVALDA2 of the hand-over test: writes the state it received (and the
// position it reads on from) to HANDOVER_B.txt in the working directory.
#include "common/console.h"
#include "common/process_setup.h"
#include "programb/program_b.h"

int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        bridge::Console console;
        return bridge::runProgramB(console, argc, argv, "HANDOVER_B.txt");
    });
}
