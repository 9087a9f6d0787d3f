#include "common/console.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <unistd.h>

#include "common/run_stop.h"

namespace bridge {

namespace {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

int clampTo(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Half a second of gathered output at most, so that a log or a program
// reading the console still sees the run's progress.
constexpr std::chrono::milliseconds kLongestGathering{500};

// Writes the bytes whole; false when the console can no longer be written.
bool putText(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads one byte of standard input; false at the end of input or on an
// error. Unbuffered on purpose: bytes after the line end stay in standard
// input for the program started after this one.
bool readInputByte(char& byte) {
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        if (count == 1) {
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

}  // namespace

Console::Console() : Console(::isatty(STDOUT_FILENO) == 1) {}

Console::Console(bool outputTerminal) : terminal_(outputTerminal), lastWritten_(std::chrono::steady_clock::now()) {
    if (!terminal_) showPendingOnStop(&pending_);
}

Console::~Console() {
    flush();
    forgetPendingOnStop(&pending_);
}

bool Console::inputTerminal() {
    if (!inputTerminal_) inputTerminal_ = ::isatty(STDIN_FILENO) == 1;
    return *inputTerminal_;
}

void Console::flush() {
    const std::size_t length = pending_.length.load(std::memory_order_relaxed);
    if (length == 0) return;
    if (!gone_ && !putText(pending_.bytes, length)) gone_ = true;
    pending_.length.store(0, std::memory_order_release);
    lastWritten_ = std::chrono::steady_clock::now();
}

void Console::clearScreen() {
    if (terminal_ && !quiet_) {
        send("\x1b[2J\x1b[H");
    }
}

void Console::cursorAt(int row, int column) {
    if (terminal_ && !quiet_) {
        send("\x1b[" + std::to_string(clampTo(row, 1, screenRows)) + ";" +
             std::to_string(clampTo(column, 1, screenColumns)) + "H");
    }
}

void Console::send(const std::string& bytes) {
    if (gone_) return;
    if (terminal_) {
        if (!putText(bytes.data(), bytes.size())) gone_ = true;
        return;
    }
    std::size_t length = pending_.length.load(std::memory_order_relaxed);
    if (length + bytes.size() > kPendingOutputBytes) {
        flush();
        length = 0;
        if (bytes.size() > kPendingOutputBytes) {
            if (!putText(bytes.data(), bytes.size())) gone_ = true;
            return;
        }
    }
    // The bytes first, then the length that shows them to a stop signal.
    std::memcpy(pending_.bytes + length, bytes.data(), bytes.size());
    pending_.length.store(length + bytes.size(), std::memory_order_release);
    if (std::chrono::steady_clock::now() - lastWritten_ >= kLongestGathering) flush();
}

void Console::put(const std::string& text) {
    send(text);
    if (!text.empty()) lineOpen_ = text.back() != '\n';
}

void Console::write(const std::string& text) {
    if (!quiet_) put(text);
}

void Console::endLine() {
    if (!quiet_) put("\n");
}

void Console::writeLine(const std::string& text) {
    if (!quiet_) put(text + "\n");
}

void Console::warn(const std::string& line) {
    if (collected_ != nullptr) {
        collected_->push_back(line);
        return;
    }
    put(line + "\n");
}

void Console::writeStopLine(const std::string& line) {
    if (collected_ != nullptr) return;
    // The empty lines that set a stop apart are of the dialogue's layout.
    if (quiet_ && line.empty()) return;
    put(line + "\n");
}

std::string Console::ask(const std::string& prompt) {
    const bool endsWithBlank = !prompt.empty() && prompt.back() == ' ';
    put(endsWithBlank ? prompt : prompt + " ");
    flush();  // the question shows before its answer is awaited
    std::string reply;
    if (!readReplyLine(reply)) {
        endLine();
        throw EndOfConsoleInput("end of console input while waiting for an answer to \"" +
                                trimmed(prompt) + "\"");
    }
    if (!inputTerminal()) {
        // Scripted answers are not echoed by a terminal: show them so that a
        // log of the run reads like the dialogue.
        writeLine(reply);
    }
    lineOpen_ = false;  // the answer's line end, echoed by the terminal or above
    return reply;
}

bool Console::readReplyLine(std::string& reply) {
    reply.clear();
    bool anything = false;
    char byte = 0;
    while (readInputByte(byte)) {
        anything = true;
        if (byte == '\n') {
            break;
        }
        if (reply.size() == kMaxReplyLength) {
            endLine();
            throw RunStop("a console answer longer than " + std::to_string(kMaxReplyLength) +
                          " characters: is standard input a console or a script of answers?");
        }
        reply.push_back(byte);
    }
    if (!reply.empty() && reply.back() == '\r') {
        reply.pop_back();
    }
    return anything;
}

std::string upperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string todayMonthDayYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

}  // namespace bridge
