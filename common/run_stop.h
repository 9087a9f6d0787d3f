#pragma once
// A condition that ends the run: the program's main flow catches it, writes
// its message and exits with the status of its cause (common/exit_status.h).
// Libraries never print or exit.

#include <stdexcept>
#include <string>

namespace bridge {

// Why a run stopped; each cause has an exit status of its own.
enum class StopCause {
    other,        // the console answers ran out, no memory, an internal fault
    badInput,     // the input data file cannot be analysed as it stands
    commandLine,  // the command line or the answers name what cannot be used
    unstable,     // the structure has no solution
    file,         // a file cannot be opened, read or written, or a program started
};

class RunStop : public std::runtime_error {
public:
    explicit RunStop(const std::string& message, std::string detail = std::string(),
                     StopCause cause = StopCause::other)
        : std::runtime_error(message), detail_(std::move(detail)), cause_(cause) {}
    // A second line that explains the message; empty when there is none.
    const std::string& detail() const { return detail_; }
    StopCause cause() const { return cause_; }

private:
    std::string detail_;
    StopCause cause_;
};

// The console ran out of answers while a question was waiting.
class EndOfConsoleInput : public RunStop {
public:
    explicit EndOfConsoleInput(const std::string& message) : RunStop(message) {}
};

// A file cannot be opened, created, read or written.
class FileError : public RunStop {
public:
    explicit FileError(const std::string& message) : RunStop(message, {}, StopCause::file) {}
};

// The command line (or an answer) names a file the run cannot use as asked.
class CommandLineError : public RunStop {
public:
    explicit CommandLineError(const std::string& message)
        : RunStop(message, {}, StopCause::commandLine) {}
};

}  // namespace bridge
