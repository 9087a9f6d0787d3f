// ORVALDA2: continuous beam bridge analysis, lane loading, dead load,
// prestressing and settlement; started by ORVALDA1.
#include "common/console.h"
#include "common/process_setup.h"
#include "programb/program_b.h"

int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        bridge::Console console;
        return bridge::runProgramB(console, argc, argv);
    });
}
