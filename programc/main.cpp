// ORVALDB: continuous beam bridge analysis in SI units under British loading.
#include "common/console.h"
#include "programc/program_c.h"

int main() {
    bridge::Console console;
    return bridge::runProgramC(console);
}
