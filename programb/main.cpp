// ORVALDA2: continuous beam bridge analysis, lane loading, dead load,
// prestressing and settlement; started by ORVALDA1.
#include <exception>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/process_setup.h"
#include "model/hand_over.h"
#include "programb/program_b.h"

int main(int argc, char** argv) {
    // The hand-over is taken first, touching no file and writing nothing:
    // a process ORVALDA1 handed over goes on as ORVALDA1 prepared it (its
    // stop signals held until program B holds the run's files); anything
    // else is prepared afresh and refused.
    std::optional<bridge::HandOverImage> handed;
    std::string refused;
    std::exception_ptr fault;
    try {
        handed = bridge::receiveHandOver(argc, argv);
    } catch (const bridge::HandOverRejected& rejected) {
        refused = rejected.what();
    } catch (...) {
        fault = std::current_exception();
    }
    const bridge::ProcessStart start = handed ? bridge::ProcessStart::continued : bridge::ProcessStart::fresh;
    return bridge::runProcess(
        [&] {
            if (fault) std::rethrow_exception(fault);
            if (!handed) {
                bridge::Console console;
                return bridge::refuseToStart(console, refused);
            }
            bridge::Console console(handed->outputTerminal);
            return bridge::runProgramB(console, *handed);
        },
        bridge::kRunStoppedLead, start);
}
