#pragma once
// The report: a byte stream. Printer sequences (ESC/P) and code
// page 437 graphic bytes go through unchanged, into a file as to a printer.
// The channel keeps the current column so that text can be moved to a column
// and a line can stay open across several writes.
//
// A report file is never written in place. openFile creates a new temporary
// file beside the name given and leaves the name itself alone until the run
// ends: close() then flushes the report to disk and moves it onto the name;
// discard() removes the temporary file, so that a run which stopped before
// reading anything leaves whatever stood under the name as it was. A name
// that is a device or a pipe (/dev/null, /dev/full, a FIFO) is written
// directly: there is nothing to replace.
//
// While a report file's temporary file exists, and while the print queue
// takes the report, a stop signal removes the one and ends the other
// (common/stop_signals.h): a report cut short by a signal never lands.
//
// The first failure to write the report stops the run with one message;
// after it the channel takes further writes without a word and close() says
// nothing more. A report file that could not be written completely is
// removed, and the name given keeps what it held.
//
// Hand-over to a later process (the report goes on in another program):
//   ReportHandOver state = report.handOver();   // flushed; the channel lets go
//   ... start the other program with state.descriptor open ...
//   report.adopt(state);                        // in the other program
//   ... report.close() there moves the file into place at its end.

#include <string>

#include "common/file_paths.h"
#include "common/stop_signals.h"

namespace bridge {

enum class ReportKind {
    none,
    memory,         // collected in memory (tests, fuzzing)
    temporaryFile,  // written beside its name, moved onto it by close()
    directFile,     // a device or pipe, written as it stands
    printer,        // piped into the print queue command lp
};

// What a later process needs to go on with an open report.
struct ReportHandOver {
    ReportKind kind = ReportKind::none;
    int descriptor = -1;        // open for writing, positioned at the end, not close-on-exec
    std::string name;           // as the user typed it, for messages
    std::string temporaryPath;  // temporaryFile: the file being written
    std::string finalPath;      // temporaryFile, directFile: where the report belongs
    int printerPid = -1;        // printer: the lp process, a child of the handing process
};

class ReportChannel {
public:
    ReportChannel() = default;
    // An open report is closed as by close() (errors are not reported then).
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    // Starts a report to be moved onto `path` by close(). Stops the run when
    // `path` is a folder, an existing file that may not be written, or when
    // no file can be created beside it.
    void openFile(const std::string& path);
    // Sends the report to the system print queue (the `lp` command, started
    // with a fixed argument list and no shell).
    void openPrinter();
    // Collects the report in memory (tests and fuzzing); see text().
    void openMemory();
    // Ends the report: a file is flushed, synced and moved onto its name;
    // the print queue is waited for. A report that could not be written
    // stops the run (unless that was said already).
    void close();
    // Ends a report that is not to be kept: a report file's temporary file is
    // removed and its name left as it was. What has gone to the print queue
    // or to a device cannot be taken back: those are closed as by close().
    void discard();
    bool isOpen() const { return kind_ != ReportKind::none; }
    ReportKind kind() const { return kind_; }

    // True when `path` names the file the report goes to (the same file by
    // device and inode, or the same path once resolved): reading it as input
    // would read the report.
    bool isReportFile(const std::string& path) const;
    // The console line that tells the user where the report went.
    std::string destinationNote() const;

    // The report's temporary file and the name it will be moved onto.
    const std::string& temporaryPath() const { return temporaryPath_; }
    const std::string& finalPath() const { return finalPath_; }
    // Flushes the report and lets go of it without closing, moving or
    // removing anything: the returned descriptor is the report's.
    ReportHandOver handOver();
    // Goes on with a report handed over by an earlier process.
    void adopt(const ReportHandOver& state);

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
    // Writes what the channel has gathered; 0, or the error.
    int writePending();
    // "cannot write" the report, named by its kind, and why.
    std::string writeFailure(int error) const;
    [[noreturn]] void failWriting(int error);
    void attach(int descriptor, ReportKind kind, const std::string& name);
    // What stood under the name when the report was opened.
    void keepFinalFile(const NameStatus& name);
    void reset();
    std::string closePrinter(bool quiet);

    ReportKind kind_ = ReportKind::none;
    int descriptor_ = -1;
    // What is written and not yet gone out: the report goes out in large
    // pieces (nobody reads a report file before it lands).
    std::string pending_;
    bool failed_ = false;  // a write failed and was reported
    int printerPid_ = -1;
    std::string memoryText_;
    std::string typedName_;      // the file name as typed
    std::string temporaryPath_;
    std::string finalPath_;
    // The file under the name when the report was opened: the report is
    // recognised under its other names without looking at that name again.
    bool finalFileExists_ = false;
    struct stat finalFile_ {};
    int column_ = 0;  // characters written on the current line
    RemovedOnStop temporaryOnStop_{StopCleanup::removeFile};
    RemovedOnStop printerOnStop_{StopCleanup::endProcess};
};

}  // namespace bridge
