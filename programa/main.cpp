// ORVALDA1: continuous beam bridge analysis, input, echo and truck loading.
#include "common/console.h"
#include "programa/program_a.h"

int main() {
    bridge::Console console;
    return bridge::runProgramA(console);
}
