// ORVALDA1 of the hand-over test: writes the state it hands over to
// HANDOVER_A.txt in the working directory before it starts ORVALDA2.
#include "common/console.h"
#include "common/process_setup.h"
#include "programa/program_a.h"

int main() {
    return bridge::runProcess([] {
        bridge::Console console;
        return bridge::runProgramA(console, bridge::BatchAnswers(), "HANDOVER_A.txt");
    });
}
