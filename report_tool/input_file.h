#pragma once
// The file a command reads, opened once (so that a pipe reads too) and told
// by its content, never by its name: a results file (a JSON document: "{"
// first, after any blanks), a design report (its first line is the design
// report's title), or else a report, whose reader then says where it stops
// being one.

#include <fstream>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace bridge::report {

enum class InputKind { Report, Results, DesignReport };

// "a report", "a results file", "a design report".
const char* inputKindName(InputKind kind);

class InputFile {
public:
    // FileError when the file cannot be opened or its start read.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }
    InputKind kind() const { return kind_; }

    // The whole file (a report's, a design report's); FileError when it
    // cannot be read or is larger than any report.
    std::string bytes();
    // The file from its first byte, read as it is taken (a results file's,
    // which can be far larger than memory should hold twice).
    std::istream& stream();

private:
    class Prefixed;

    std::string path_;
    std::ifstream file_;
    std::string start_;  // the bytes read to tell the kind
    InputKind kind_ = InputKind::Report;
    std::unique_ptr<Prefixed> buffer_;
    std::unique_ptr<std::istream> stream_;
};

}  // namespace bridge::report
