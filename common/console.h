#pragma once
// The text console: 25 rows by 80 columns. Answers are read line by line from
// standard input, one line per question and never more, so that a program
// started afterwards finds the rest of scripted answers. Screen control codes
// are sent only when standard output is a terminal. An answer longer than
// kMaxReplyLength stops the run: standard input is not a console then.
//
// A console that goes away (the reader of a pipe ended, the terminal hung
// up: writing fails with EPIPE, EIO or any other error) does not stop the
// run: from the first failed write on, console output is dropped and the
// run goes on to write its report.
//
// A quiet console (a batch run's --quiet) shows only warnings and the lines
// of a stop: progress, headings and closing lines are dropped. A console
// that collects its warnings (a check of the input) keeps them for its
// owner instead of showing them, and leaves the stops to its owner too.
//
// On a terminal every text is shown as it is written, progress numbers as
// the run goes. Anywhere else (a file, a pipe) the console's output is
// gathered and written in one piece before each question, by flush(), when
// the gathered text would outgrow kPendingOutputBytes, when half a second
// has passed since the last piece, and at the end; a stop signal writes out
// what is gathered before its own line (common/stop_signals.h).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/stop_signals.h"

namespace bridge {

inline constexpr std::size_t kMaxReplyLength = 65536;

class Console {
public:
    Console();
    // Standard output's kind already known (a terminal or not): the program
    // before, whose standard output this is, found it.
    explicit Console(bool outputTerminal);
    // Writes what is gathered.
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void clearScreen();
    void cursorAt(int row, int column);
    // Writes text on the current line / ends the line / both.
    void write(const std::string& text);
    void endLine();
    void writeLine(const std::string& text = std::string());
    // Shows the prompt and reads one reply line (without its line end). End
    // of input while the question waits stops the run (EndOfConsoleInput).
    std::string ask(const std::string& prompt);
    // A warning about the input or an analysis, a line of its own: shown on
    // a quiet console too; kept instead while warnings are collected.
    void warn(const std::string& line);
    // A line of a stop's message: shown on a quiet console too (but for an
    // empty one).
    void writeStopLine(const std::string& line);
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool quiet() const { return quiet_; }
    bool outputTerminal() const { return terminal_; }
    // Warnings go to `into` from now on and stop lines nowhere (null: both
    // shown again).
    void collectWarnings(std::vector<std::string>* into) { collected_ = into; }

    // True when the last text written did not end its line.
    bool lineOpen() const { return lineOpen_; }
    // True once writing the console has failed: nothing more is shown.
    bool gone() const { return gone_; }
    // Writes what is gathered (before the program hands over or ends).
    void flush();

private:
    // Reads one line byte by byte; false when the input ended before any byte.
    bool readReplyLine(std::string& reply);
    void put(const std::string& text);
    // Writes bytes unless the console has gone.
    void send(const std::string& bytes);

    // Standard input is a terminal (it echoes the answers); asked at the first question.
    bool inputTerminal();

    bool terminal_ = false;  // standard output is a terminal
    std::optional<bool> inputTerminal_;
    bool lineOpen_ = false;
    bool gone_ = false;
    bool quiet_ = false;
    std::vector<std::string>* collected_ = nullptr;
    // Off a terminal: the text not yet written, and when the last piece was.
    PendingOutput pending_;
    std::chrono::steady_clock::time_point lastWritten_;
};

// Upper case of a text (ASCII letters).
std::string upperCase(const std::string& text);
// Today's date as MM-DD-YYYY.
std::string todayMonthDayYear();

}  // namespace bridge
