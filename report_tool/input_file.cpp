#include "report_tool/input_file.h"

#include "design/design_report_headings.h"
#include "report_tool/report_error.h"

namespace bridge::report {

// The bytes already read, then the rest of the file.
class InputFile::Prefixed : public std::streambuf {
public:
    Prefixed(std::string& start, std::streambuf* rest) : start_(start), rest_(rest) {
        setg(start_.data(), start_.data(), start_.data() + start_.size());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::streamsize n = rest_->sgetn(chunk_, sizeof chunk_);
        if (n <= 0) return traits_type::eof();
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string& start_;
    std::streambuf* rest_;
    char chunk_[1 << 16];
};

const char* inputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::Report: return "a report";
        case InputKind::Results: return "a results file";
        case InputKind::DesignReport: break;
    }
    return "a design report";
}

InputFile::InputFile(const std::string& path) : path_(path), file_(path, std::ios::binary) {
    if (!file_) throw FileError("cannot open the report \"" + path + "\"");
    // The first line is all it takes to tell; a long one is not read whole.
    start_.resize(256);
    file_.read(start_.data(), static_cast<std::streamsize>(start_.size()));
    if (file_.bad()) throw FileError("cannot read the report \"" + path + "\"");
    start_.resize(static_cast<std::size_t>(file_.gcount()));
    file_.clear();
    const std::size_t first = start_.find_first_not_of(" \t\r\n");
    const std::string title = std::string(design_report::kTitle) + "\n";
    if (first != std::string::npos && start_[first] == '{') {
        kind_ = InputKind::Results;
    } else if (start_.compare(0, title.size(), title) == 0) {
        kind_ = InputKind::DesignReport;
    }
}

InputFile::~InputFile() = default;

std::string InputFile::bytes() {
    // Far above the report of the largest bridge the programs accept; a
    // device that never ends (/dev/zero) is stopped here instead of filling memory.
    constexpr std::size_t kLargestReport = std::size_t{512} << 20;
    std::string bytes = start_;
    char chunk[1 << 16];
    while (file_.read(chunk, sizeof chunk) || file_.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(file_.gcount()));
        if (bytes.size() > kLargestReport) {
            throw FileError("\"" + path_ + "\" is larger than 512 MiB: not a report");
        }
    }
    if (file_.bad()) throw FileError("cannot read the report \"" + path_ + "\"");
    return bytes;
}

std::istream& InputFile::stream() {
    if (!stream_) {
        buffer_ = std::make_unique<Prefixed>(start_, file_.rdbuf());
        stream_ = std::make_unique<std::istream>(buffer_.get());
    }
    return *stream_;
}

}  // namespace bridge::report
