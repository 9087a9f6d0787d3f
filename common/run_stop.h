#pragma once
// A condition that ends the run: the program's main flow catches it, writes
// its message and exits with a non-zero status. Libraries never print or exit.

#include <stdexcept>
#include <string>

namespace bridge {

class RunStop : public std::runtime_error {
public:
    explicit RunStop(const std::string& message) : std::runtime_error(message) {}
};

// The console ran out of answers while a question was waiting.
class EndOfConsoleInput : public RunStop {
public:
    using RunStop::RunStop;
};

}  // namespace bridge
