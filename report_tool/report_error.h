#pragma once
// A report the tool cannot take: the message names the line (from 1) where
// reading stopped and what was expected there.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace bridge::report {

class ReportError : public std::runtime_error {
public:
    ReportError(std::size_t lineNumber, const std::string& message)
        : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message),
          lineNumber_(lineNumber) {}
    std::size_t lineNumber() const { return lineNumber_; }

private:
    std::size_t lineNumber_;
};

// A results file the tool cannot take: the message names the item (a path
// into the document, "trucks[1].moments.rows[3].maxMoment") or the byte
// where the JSON breaks, and what was expected there.
class ResultsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An output the command line names that the tool will not write over: the
// report itself, or a folder holding files the tool did not write there.
class RefusedOutput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bridge::report
