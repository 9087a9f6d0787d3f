#pragma once
// A condition that ends the run: the program's main flow catches it, writes
// its message and exits with a non-zero status. Libraries never print or exit.

#include <stdexcept>
#include <string>

namespace bridge {

class RunStop : public std::runtime_error {
public:
    explicit RunStop(const std::string& message, std::string detail = std::string())
        : std::runtime_error(message), detail_(std::move(detail)) {}
    // A second line that explains the message; empty when there is none.
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// The console ran out of answers while a question was waiting.
class EndOfConsoleInput : public RunStop {
public:
    using RunStop::RunStop;
};

}  // namespace bridge
