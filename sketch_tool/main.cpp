// orvald-sketch: the sketch of a bridge model, drawn for ORVALDA1's and
// ORVALDB's --sketch.
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/process_setup.h"
#include "sketch_tool/sketch_command.h"

// The request is read before a Console exists, so a refused command line leaves one line on
// standard error, nothing on the console, and the status of its cause. Once the request stands,
// drawRequestedSketch turns its own exceptions into a status.
int main(int argc, char** argv) {
    return bridge::runProcess([&] {
        bridge::SketchRequest request;
        try {
            request = bridge::readSketchRequest(std::vector<std::string>(argv + 1, argv + argc));
        } catch (const bridge::RunStop& refused) {
            const std::string line = std::string(refused.what()) + "\n";
            [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
            return bridge::exitStatusFor(refused.cause());
        }
        bridge::Console console;
        return bridge::drawRequestedSketch(console, request);
    }, "orvald-sketch: ");
}
