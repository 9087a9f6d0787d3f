#pragma once
// The report (channel 4): a byte stream. Printer sequences (ESC/P) and code
// page 437 graphic bytes go through unchanged, into a file as to a printer.
// The channel keeps the current column so that text can be moved to a column
// and a line can stay open across several writes.

#include <cstdio>
#include <string>

namespace bridge {

class ReportChannel {
public:
    ReportChannel() = default;
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    // Creates (or replaces) a report file.
    void openFile(const std::string& path);
    // Sends the report to the system print queue (the `lp` command, started
    // with a fixed argument list and no shell).
    void openPrinter();
    // Collects the report in memory (tests and fuzzing); see text().
    void openMemory();
    // Flushes and closes; a report that could not be written stops the run.
    void close();
    bool isOpen() const { return file_ != nullptr || memory_; }

    // Writes text on the current line (it may hold printer bytes).
    void write(const std::string& text);
    // Ends the current line.
    void endLine();
    // write(text) and endLine().
    void writeLine(const std::string& text = std::string());
    // Moves to column n (from 1): pads with blanks up to column n - 1; if the
    // line is already past column n, the text continues at column n of the
    // next line.
    void tab(int column);
    // The column at which the next character will stand (from 1).
    int column() const { return column_ + 1; }
    bool lineOpen() const { return column_ > 0; }

    const std::string& text() const { return memoryText_; }

private:
    void put(const std::string& bytes);

    std::FILE* file_ = nullptr;
    bool memory_ = false;
    bool printer_ = false;
    int printerPid_ = -1;
    std::string memoryText_;
    std::string name_;
    int column_ = 0;  // characters written on the current line
};

}  // namespace bridge
