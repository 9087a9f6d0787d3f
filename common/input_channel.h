#pragma once
// The input data file. The two title lines are read as whole
// lines; after them the file is a stream of items: an item ends at a comma or
// at the end of a line, blanks before it are skipped, a text item may be
// enclosed in double quotes (and may then hold commas). A comma and a line
// break are interchangeable, and empty lines between items are skipped.
//
// Every read names what it expects, so that a missing or malformed item stops
// the run with a message naming the file, the line, the section and the item.
// A UTF-8 byte order mark at the start of the file is skipped. A line longer
// than kMaxInputLineLength stops the run, and so do line ends of CR alone.

#include <array>
#include <cstdio>
#include <string>

#include "common/numeric.h"
#include "common/run_stop.h"

namespace bridge {

inline constexpr int kMaxInputLineLength = 65536;
inline constexpr long kWholeFileBytes = 16L * 1024 * 1024;

// The input data file cannot be analysed as it stands; an input data file
// that cannot be opened or read is a file error.
class InputError : public RunStop {
public:
    explicit InputError(const std::string& message, StopCause cause = StopCause::badInput)
        : RunStop(message, {}, cause) {}
};

class InputChannel {
public:
    InputChannel() = default;
    ~InputChannel();
    InputChannel(const InputChannel&) = delete;
    InputChannel& operator=(const InputChannel&) = delete;

    // Opens a file by name; a file that cannot be opened stops the run. A
    // regular file of up to kWholeFileBytes is read whole at once (its
    // descriptor stays open, close-on-exec, until the channel closes);
    // anything else is read as a stream.
    void open(const std::string& path);
    // Reads from text held in memory (tests and fuzzing); `name` is used in messages.
    void openText(const std::string& name, const std::string& text);
    void close();

    const std::string& name() const { return name_; }
    // Names the part of the file being read, for messages ("section 3, counts").
    void setSection(const std::string& section) { section_ = section; }
    const std::string& section() const { return section_; }

    // The rest of the current line, commas included (the title lines).
    std::string readLine(const std::string& what);
    // The next item as text; quotes are removed, an unquoted item loses its
    // trailing blanks.
    std::string readText(const std::string& what);
    // The next item as a label (text the program skips). A number where a
    // label belongs means the data before it did not fit their counts: that
    // stops the run, with `hint` after the message.
    std::string readLabel(const std::string& what, const std::string& hint = std::string());
    // The next item as a whole number within -32768..32767.
    Int16 readInteger(const std::string& what);
    // The next item as a decimal number, rounded to single precision.
    float readReal(const std::string& what);

    // Line of the next item, blanks and empty lines skipped (they are
    // consumed); 0 when nothing but them is left.
    int nextItemLine();

    // Line number of the item read last (for messages about values already read).
    int lastItemLine() const { return lastItemLine_; }
    // Builds the message of a stop about the item read last.
    std::string messageAtLastItem(const std::string& text) const;
    // Builds the message of a stop about an item read earlier, at `line`.
    std::string messageAt(int line, const std::string& text) const;
    // The same, naming the section the item was read in.
    std::string messageAt(int line, const std::string& section, const std::string& text) const;
    // Builds the message of a stop about the file as a whole.
    std::string messageAboutFile(const std::string& text) const;
    // Byte offset of the next character to be read (the hand-over point).
    long offset() const { return offset_; }

    // --- hand-over to the program that continues the run --------------------
    // Line of the next character to be read.
    int line() const { return line_; }
    // Descriptor of the file read as a stream; -1 when reading text in
    // memory, a file read whole included.
    int descriptor() const;
    // The file was read whole: what is left of it is readRemainder().
    bool inMemory() const { return fromText_; }
    // Every byte not yet read, up to the end of the input (for an input that
    // cannot be repositioned, such as a pipe); the channel is then at its end.
    std::string readRemainder();
    // Continues an input data file that another program opened: the open
    // `descriptor` is repositioned at byte `offset`, whose character is on
    // line `line`; `name` is the file's name for messages.
    void adopt(int descriptor, const std::string& name, long offset, int line);
    // Continues an input data file that another program read whole: `rest`
    // is what was left of it from byte `offset`, on line `line`.
    void adoptText(const std::string& name, const std::string& rest, long offset, int line);

private:
    int next();   // next character or EOF
    int peek();
    struct Item {
        std::string text;
        bool quoted = false;
        bool present = false;
        int line = 0;
    };
    Item readItem(const std::string& what);
    [[noreturn]] void fail(int line, const std::string& what, const std::string& found) const;
    [[noreturn]] void failCarriageReturnsOnly() const;
    void startReading();
    void giveBuffer();

    std::FILE* file_ = nullptr;
    std::array<char, 4096> buffer_{};  // the stream's buffer, outliving it
    std::string text_;
    long textStart_ = 0;  // the offset of text_'s first byte
    int wholeFile_ = -1;  // the descriptor of a file read whole
    std::string leadingBytes_;  // read while looking for a byte order mark, not yet taken
    bool fromText_ = false;
    std::string name_;
    std::string section_;
    long offset_ = 0;
    int line_ = 1;
    int lineLength_ = 0;             // characters of the current line so far
    int carriageReturnsInLine_ = 0;
    int lastItemLine_ = 0;
    int peeked_ = -2;  // -2: nothing peeked
};

}  // namespace bridge
