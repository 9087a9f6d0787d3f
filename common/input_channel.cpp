/*
 * Turns the input data file into title lines, labels, integers and reals, and stops the run with
 * an InputError at the first one that does not fit. The bytes come either from text held in memory
 * or from a stdio stream, as the opening or adopting call chose. Everything is then taken one
 * character at a time through peek() and next(), so the item readers need not know the source.
 * next() keeps the byte offset and line number in step with what was taken; messages and the
 * hand-over to another program rest on these two.
 */
#include "common/input_channel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/message_text.h"

namespace bridge {

namespace {

bool isBlank(int c) { return c == ' ' || c == '\t'; }

// A decimal number: optional sign, digits with at most one point (at least
// one digit), optional exponent introduced by E or D.
bool isDecimalNumber(const std::string& s) {
    // One index walks sign, digits and exponent in turn; the text is a number only if the walk
    // ends exactly at its end. "1.2.3" stops at the second point (i = 3 of 5) and is refused, as
    // are "inf", "nan" and hexadecimal forms, which strtod alone would take.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone point; "5." and ".5" pass.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

bool startsWithByteOrderMark(const unsigned char* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

// Digits with an optional sign, nothing else: "3.0" is refused here and takes the decimal path of
// readInteger.
bool isWholeNumber(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

}  // namespace

InputChannel::~InputChannel() { close(); }

namespace {

// What became of the descriptor: `read` means the bytes are all in memory, `stream` that it is
// still to be read from its first byte, `failed` that errno holds the reason.
enum class WholeFile { read, stream, failed };

// A regular file's bytes, read in one call when its size holds still: one
// byte more than its size is asked for, so that a shorter answer is its
// end. A pipe, a device or a file too large to hold is read as a stream
// (and so is one that grew past that size meanwhile, from its first byte).
WholeFile readWholeFile(int fd, std::string& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kWholeFileBytes) {
        return WholeFile::stream;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // For a file of 100 bytes, 101 are asked for; an answer of 100 leaves the buffer short of full
    // with the size reached, so no second read is needed to see the end.
    bytes.resize(size + 1);
    std::size_t done = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return WholeFile::failed;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        if (done < bytes.size()) {
            if (done >= size) break;  // short of what was asked: the end
            continue;
        }
        // The buffer is full, so the file is longer than fstat said. Past the limit, the bytes
        // already taken are dropped and the descriptor goes back to the start, as the stream must
        // deliver them again.
        if (bytes.size() > static_cast<std::size_t>(kWholeFileBytes)) {
            bytes.clear();
            return ::lseek(fd, 0, SEEK_SET) == 0 ? WholeFile::stream : WholeFile::failed;
        }
        bytes.resize(bytes.size() * 2);  // it grew meanwhile
    }
    // Cuts off the spare room, which would otherwise be read as zero bytes of the file.
    bytes.resize(done);
    return WholeFile::read;
}

}  // namespace

void InputChannel::open(const std::string& path) {
    close();
    name_ = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string whole;
    const WholeFile read = fd >= 0 ? readWholeFile(fd, whole) : WholeFile::failed;
    if (read == WholeFile::read) {
        text_ = std::move(whole);
        textStart_ = 0;
        fromText_ = true;
        wholeFile_ = fd;
        startReading();
        const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
        // The mark stays in text_ and counts in the offset, so that offset() remains a true
        // position in the file.
        if (startsWithByteOrderMark(bytes, text_.size())) offset_ = 3;
        return;
    }
    // From here the stream owns the descriptor, and fclose will close it.
    if (read == WholeFile::stream) file_ = ::fdopen(fd, "rb");
    // close() left file_ null, so a failed open, a failed read and a failed fdopen all arrive
    // here.
    if (file_ == nullptr) {
        // Kept before ::close, which may change errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw InputError(std::string(fd >= 0 ? "cannot read" : "cannot open") + " the input data file " +
                             quotedName(path) + ": " + std::strerror(error),
                         StopCause::file);
    }
    // Must precede the first read: setvbuf is valid only before any other operation on the stream.
    giveBuffer();
    fromText_ = false;
    startReading();
    // A byte order mark written by some editors is not part of the first
    // title; bytes read to look for it are read again (the file may be a pipe).
    unsigned char mark[3] = {0, 0, 0};
    std::size_t count = 0;
    for (int c = 0; count < 3 && (c = std::fgetc(file_)) != EOF;) {
        mark[count++] = static_cast<unsigned char>(c);
    }
    if (startsWithByteOrderMark(mark, count)) {
        offset_ = 3;
    } else {
        // With fewer than three bytes in the file, `count` says how many were really read. peek()
        // hands these out before it turns to the stream; offset_ is still 0, as none has been
        // taken yet.
        leadingBytes_.assign(reinterpret_cast<const char*>(mark), count);
    }
}

// Sets the position to the start of a file. The adopting calls therefore set their own offset_ and
// line_ after it, not before. The section name and lastItemLine_ are left as they were.
void InputChannel::startReading() {
    leadingBytes_.clear();
    offset_ = 0;
    line_ = 1;
    lineLength_ = 0;
    carriageReturnsInLine_ = 0;
    peeked_ = -2;
}

void InputChannel::openText(const std::string& name, const std::string& text) {
    close();
    name_ = name;
    text_ = text;
    textStart_ = 0;
    fromText_ = true;
    startReading();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    if (startsWithByteOrderMark(bytes, text_.size())) offset_ = 3;
}

int InputChannel::descriptor() const { return file_ != nullptr ? ::fileno(file_) : -1; }

// Goes through next(), so a character already peeked is included and the limit on line length
// still applies. It also moves the position to the end: an offset and line that are to go with the
// remainder must be taken before this call.
std::string InputChannel::readRemainder() {
    std::string rest;
    for (int c = next(); c != EOF; c = next()) rest.push_back(static_cast<char>(c));
    return rest;
}

void InputChannel::adoptText(const std::string& name, const std::string& rest, long offset, int line) {
    close();
    name_ = name;
    text_ = rest;
    // peek() indexes text_ by offset_ - textStart_: with a hand-over at byte 500, offset 500 is
    // text_[0] and offset 510 is text_[10].
    textStart_ = offset;
    fromText_ = true;
    startReading();
    offset_ = offset;
    line_ = line;
}

void InputChannel::adopt(int descriptor, const std::string& name, long offset, int line) {
    close();
    name_ = name;
    // Program A's read-ahead buffer is gone with it: the position comes from
    // the offset it handed on, not from the descriptor.
    if (::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
        throw InputError("cannot reposition the input data file " + quotedName(name) + ": " +
                         std::strerror(errno),
                         StopCause::file);
    }
    // On success the stream takes over the descriptor; when either step of this method fails, the
    // descriptor is not closed here.
    file_ = ::fdopen(descriptor, "rb");
    if (file_ == nullptr) {
        throw InputError("cannot read the input data file " + quotedName(name) + ": " +
                         std::strerror(errno),
                         StopCause::file);
    }
    giveBuffer();
    fromText_ = false;
    startReading();
    offset_ = offset;
    line_ = line;
}

// The stream reads through the channel's own buffer, so that it does not
// ask for the file's block size before its first read.
void InputChannel::giveBuffer() { std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size()); }

// Each handle is reset once closed, so a second call, such as the destructor's, does nothing to
// it.
void InputChannel::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (wholeFile_ >= 0) {
        ::close(wholeFile_);
        wholeFile_ = -1;
    }
    fromText_ = false;
}

int InputChannel::peek() {
    // -2 marks "nothing peeked" because EOF is itself a result worth remembering.
    if (peeked_ != -2) return peeked_;
    if (fromText_) {
        const long at = offset_ - textStart_;
        // By way of unsigned char, so that a byte 0xFF is not mistaken for EOF.
        peeked_ = at < static_cast<long>(text_.size()) ? static_cast<unsigned char>(text_[static_cast<std::size_t>(at)])
                                                       : EOF;
    } else if (!leadingBytes_.empty()) {
        peeked_ = static_cast<unsigned char>(leadingBytes_.front());
        leadingBytes_.erase(0, 1);
    } else if (file_ != nullptr) {
        peeked_ = std::fgetc(file_);
        // fgetc gives EOF for a failed read as well; without this test a read error would pass for
        // the end of the file.
        if (peeked_ == EOF && std::ferror(file_)) {
            throw InputError("cannot read the input data file " + quotedName(name_) + ": " +
                             std::strerror(errno),
                             StopCause::file);
        }
    } else {
        peeked_ = EOF;
    }
    return peeked_;
}

int InputChannel::next() {
    const int c = peek();
    peeked_ = -2;
    // The end of the input is no character: offset and line stay put, and a further call may meet
    // it again.
    if (c == EOF) return c;
    ++offset_;
    if (c == '\n') {
        ++line_;
        lineLength_ = 0;
        carriageReturnsInLine_ = 0;
        return c;
    }
    // A line ending in CR LF counts one CR, and the LF then clears it. The count only matters when
    // the line grows too long, to choose the more helpful message.
    if (c == '\r') ++carriageReturnsInLine_;
    // A line without end (a binary file, /dev/zero) would grow without bound.
    if (++lineLength_ > kMaxInputLineLength) {
        // A CR before this character that no LF followed: the lines end in CR.
        if (carriageReturnsInLine_ > (c == '\r' ? 1 : 0)) failCarriageReturnsOnly();
        throw InputError(messageAt(line_, "a line longer than " +
                                              std::to_string(kMaxInputLineLength) +
                                              " characters: is this an input data file?"));
    }
    return c;
}

void InputChannel::failCarriageReturnsOnly() const {
    throw InputError(messageAt(line_, "line ends are CR only; save the file with LF (or CR LF) "
                                      "line ends"));
}

std::string InputChannel::readLine(const std::string& what) {
    // Only the end of the file is refused; an empty title line is returned as an empty text.
    if (peek() == EOF) fail(line_, what, "the end of the file");
    lastItemLine_ = line_;
    std::string text;
    int c = next();
    for (; c != EOF && c != '\n'; c = next()) text.push_back(static_cast<char>(c));
    // Drops the CR of a CR LF first, so a last line "A\r" without LF passes, while "A\rB\r" still
    // holds a CR and is reported.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Lines that end in CR alone run together into one, up to the end of the file.
    if (c == EOF && text.find('\r') != std::string::npos) failCarriageReturnsOnly();
    return text;
}

int InputChannel::nextItemLine() {
    for (int c = peek(); isBlank(c) || c == '\r' || c == '\n'; c = peek()) next();
    return peek() == EOF ? 0 : line_;
}

// The one place that splits the stream into items. At the end of the file `present` stays false
// and the caller words the message. An empty item is present: "1,,2" gives "1", an empty text and
// "2".
InputChannel::Item InputChannel::readItem(const std::string& what) {
    // Skip blanks and whole empty lines before the item.
    for (;;) {
        const int c = peek();
        if (isBlank(c) || c == '\r' || c == '\n') {
            next();
            continue;
        }
        break;
    }
    Item item;
    item.line = line_;
    lastItemLine_ = line_;
    int c = peek();
    if (c == EOF) return item;
    item.present = true;
    if (c == '"') {
        next();
        item.quoted = true;
        // Blanks and commas are kept as they stand. A quote cannot be written inside a quoted
        // text: in "a""b" the second quote ends the item and the third is refused as text after
        // it.
        for (c = next(); c != '"'; c = next()) {
            if (c == EOF || c == '\n') fail(item.line, what, "a quoted text without its closing quote");
            item.text.push_back(static_cast<char>(c));
        }
        while (isBlank(peek())) next();
        c = peek();
        if (c != ',' && c != '\r' && c != '\n' && c != EOF) {
            fail(item.line, what, "text after the closing quote");
        }
    } else {
        while (c != ',' && c != '\n' && c != EOF) {
            item.text.push_back(static_cast<char>(next()));
            c = peek();
        }
        // The loop above takes the CR of a CR LF into the text, so it is trimmed together with
        // trailing blanks.
        while (!item.text.empty() && (isBlank(item.text.back()) || item.text.back() == '\r')) {
            item.text.pop_back();
        }
    }
    // Consume the delimiter; a comma that ends its line ends the line too.
    if (peek() == ',') {
        // After "1,\r\n2" the position is at the 2, already on the next line, so that the line
        // break does not count as a second delimiter.
        next();
        while (isBlank(peek())) next();
        if (peek() == '\r') next();
        if (peek() == '\n') next();
    } else {
        // A CR is still waiting here only after a quoted item; an unquoted one has already taken
        // it in and trimmed it.
        if (peek() == '\r') next();
        if (peek() == '\n') next();
    }
    return item;
}

std::string InputChannel::readText(const std::string& what) {
    Item item = readItem(what);
    if (!item.present) fail(item.line, what, "the end of the file");
    return item.text;
}

std::string InputChannel::readLabel(const std::string& what, const std::string& hint) {
    Item item = readItem(what);
    if (!item.present) fail(item.line, what, "the end of the file");
    // Quoting makes any text a label: "12" in quotes passes, a bare 12 stops the run.
    if (!item.quoted && isDecimalNumber(item.text)) {
        fail(item.line, what,
             "the number " + quotedItem(item.text) + (hint.empty() ? "" : "; " + hint));
    }
    return item.text;
}

Int16 InputChannel::readInteger(const std::string& what) {
    Item item = readItem(what);
    if (!item.present) fail(item.line, what, "the end of the file");
    if (item.quoted) fail(item.line, what, quotedItem(item.text));
    long value = 0;
    // strtol and strtod set errno on a range error but do not clear it on success, so an old value
    // would fail the test below.
    errno = 0;
    if (isWholeNumber(item.text)) {
        value = std::strtol(item.text.c_str(), nullptr, 10);
    } else {
        // A whole number written as a decimal ("3.0", "3E0") is still that
        // number; a fraction is not a count or a joint number.
        std::string text = item.text;
        for (char& ch : text) {
            if (ch == 'D' || ch == 'd') ch = 'E';
        }
        // 0.5 stands for "not a number": having a fraction, it is refused by the next line, as an
        // empty item is.
        const double real = isDecimalNumber(text) ? std::strtod(text.c_str(), nullptr) : 0.5;
        if (real != std::floor(real)) fail(item.line, what, quotedItem(item.text));
        // Converting a double that long cannot hold is undefined, so a large one becomes kInt16Max
        // + 1, which the range test below refuses: "1E300" ends there. The added 1.0 lets
        // "-32768.0" through.
        value = std::fabs(real) <= static_cast<double>(kInt16Max) + 1.0 ? static_cast<long>(real)
                                                                          : kInt16Max + 1;
    }
    if (errno == ERANGE || !fitsInt16(value)) {
        fail(item.line, what + " within -32768..32767", quotedItem(item.text));
    }
    return static_cast<Int16>(value);
}

float InputChannel::readReal(const std::string& what) {
    Item item = readItem(what);
    if (!item.present) fail(item.line, what, "the end of the file");
    std::string text = item.text;
    // strtof does not know the exponent letter D; "1.5D3" is converted as "1.5E3", while messages
    // quote the item as written.
    for (char& ch : text) {
        if (ch == 'D' || ch == 'd') ch = 'E';
    }
    if (item.quoted || !isDecimalNumber(text)) fail(item.line, what, quotedItem(item.text));
    errno = 0;
    const float value = std::strtof(text.c_str(), nullptr);
    // Only overflow is refused: "1E39" stops the run, but "1E-50", too small for a float, is
    // accepted as the tiny or zero value strtof returns.
    if (errno == ERANGE && std::isinf(value)) {
        fail(item.line, what + " within the range of a single-precision real",
             quotedItem(item.text));
    }
    return value;
}

std::string InputChannel::messageAtLastItem(const std::string& text) const {
    std::string where =
        "input data file " + quotedName(name_) + ", line " + std::to_string(lastItemLine_);
    if (!section_.empty()) where += " (" + section_ + ")";
    return where + ": " + text;
}

// Leaves out section_, which names the part being read now and need not be the one `line` belongs
// to.
std::string InputChannel::messageAt(int line, const std::string& text) const {
    return "input data file " + quotedName(name_) + ", line " + std::to_string(line) + ": " + text;
}

std::string InputChannel::messageAt(int line, const std::string& section, const std::string& text) const {
    std::string where = "input data file " + quotedName(name_) + ", line " + std::to_string(line);
    if (!section.empty()) where += " (" + section + ")";
    return where + ": " + text;
}

std::string InputChannel::messageAboutFile(const std::string& text) const {
    return "input data file " + quotedName(name_) + ": " + text;
}

// Does not return, so the readers go on after their checks with a valid item. `line` is where the
// item began, though section_ is the one set at the time of the call.
void InputChannel::fail(int line, const std::string& what, const std::string& found) const {
    std::string where = "input data file " + quotedName(name_) + ", line " + std::to_string(line);
    if (!section_.empty()) where += " (" + section_ + ")";
    throw InputError(where + ": expected " + what + ", found " + found);
}

}  // namespace bridge
