/*
 * Turns a report's raw bytes into numbered lines of UTF-8 text with bold and underline runs.
 * decodeReport() cuts the bytes at line feeds, and decodeLine() takes each line apart into printer
 * sequences and text. One PrinterState passes through the lines in order, so a line's runs depend
 * on those before it. Whatever is not accepted ends the decoding with a ReportError, and no
 * partial result is returned.
 */
#include "report_tool/report_lines.h"

#include <cstdio>
#include <fstream>

#include "common/cp437.h"
#include "report_tool/report_error.h"

namespace bridge::report {

namespace {

constexpr char kEsc = 27;

struct PrinterState {
    bool bold = false;
    bool underline = false;
};

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Reads the sequence that starts at raw[i] (an ESC) and returns its length.
std::size_t readSequence(const std::string& raw, std::size_t i, std::size_t lineNumber,
                         PrinterControl& control) {
    // Reading past the end gives NUL, so an ESC at the very end of a line matches no code and is
    // reported.
    auto at = [&](std::size_t k) { return k < raw.size() ? raw[k] : '\0'; };
    const char code = at(i + 1);
    // ESC/P takes the digit or the byte value as the argument of ESC - and ESC t.
    const char arg = at(i + 2);
    if (code == 'E') { control = PrinterControl::BoldOn; return 2; }
    if (code == 'F') { control = PrinterControl::BoldOff; return 2; }
    if (code == '6') { control = PrinterControl::PrintableUpper; return 2; }
    if (code == '-' && (arg == '1' || arg == 1)) { control = PrinterControl::UnderlineOn; return 3; }
    // A missing byte also reads as 0, so the length is checked: a line ending in "ESC -" would
    // otherwise pass as underline off with a length of 3 where only 2 bytes remain.
    if (code == '-' && (arg == '0' || arg == 0) && i + 2 < raw.size()) {
        control = PrinterControl::UnderlineOff;
        return 3;
    }
    if (code == 't' && (arg == '1' || arg == 1)) { control = PrinterControl::GraphicTable; return 3; }
    std::string shown = "ESC";
    // Shows at most two bytes after the ESC, blanks and unprintable ones in hex: ESC, "x", byte 1
    // becomes "ESC x 0x01".
    for (std::size_t k = i + 1; k < raw.size() && k < i + 3; ++k) {
        const auto byte = static_cast<unsigned char>(raw[k]);
        shown += ' ';
        if (byte >= 33 && byte < 127) {
            shown += raw[k];
        } else {
            shown += hexByte(byte);
        }
    }
    throw ReportError(lineNumber, "printer sequence " + shown + " is not one a report holds");
}

void apply(PrinterControl control, PrinterState& state) {
    switch (control) {
        case PrinterControl::BoldOn: state.bold = true; break;
        case PrinterControl::BoldOff: state.bold = false; break;
        case PrinterControl::UnderlineOn: state.underline = true; break;
        case PrinterControl::UnderlineOff: state.underline = false; break;
        // These change no state, because bytes from 128 up are decoded as code page 437 whether or
        // not the sequences appear.
        case PrinterControl::GraphicTable:
        case PrinterControl::PrintableUpper: break;
    }
}

void appendText(ReportLine& line, const PrinterState& state, const std::string& text) {
    line.text += text;
    // Text in an unchanged style extends the last run, so a sequence that changes nothing does not
    // split it. The runs joined together always equal `line.text`.
    if (!line.runs.empty() && line.runs.back().bold == state.bold &&
        line.runs.back().underline == state.underline) {
        line.runs.back().text += text;
    } else {
        line.runs.push_back({text, state.bold, state.underline});
    }
}

ReportLine decodeLine(const std::string& raw, std::size_t number, PrinterState& state) {
    ReportLine line;
    line.number = number;
    // There is no increment here: each branch moves `i` past what it consumed or throws.
    for (std::size_t i = 0; i < raw.size();) {
        const auto byte = static_cast<unsigned char>(raw[i]);
        if (byte == kEsc) {
            PrinterControl control{};
            i += readSequence(raw, i, number, control);
            line.controls.push_back(control);
            apply(control, state);
        } else if (byte >= 128) {
            appendText(line, state, cp437ToUtf8(byte));
            ++i;
        } else if (byte >= 32 && byte != 127) {
            // Bytes 32 to 126 are the same in UTF-8, so the whole stretch is copied at once.
            std::size_t end = i;
            while (end < raw.size() && static_cast<unsigned char>(raw[end]) >= 32 &&
                   static_cast<unsigned char>(raw[end]) < 127) {
                ++end;
            }
            appendText(line, state, raw.substr(i, end - i));
            i = end;
        } else {
            throw ReportError(number, "byte " + hexByte(byte) +
                                          " (a control character) is not part of a report");
        }
    }
    return line;
}

}  // namespace

std::vector<ReportLine> decodeReport(const std::string& bytes) {
    std::vector<ReportLine> lines;
    PrinterState state;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // Fixed before `end` moves back over a carriage return: for "AB\r\nC\n" the first line is
        // "AB" and the next starts at 4.
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        // A report copied through a DOS tool may carry CR LF line ends.
        if (end > start && bytes[end - 1] == '\r') --end;
        // Decoding comes before the check for a missing line end, so a bad byte in an unfinished
        // last line is the error reported.
        lines.push_back(decodeLine(bytes.substr(start, end - start), lines.size() + 1, state));
        // The programs end every line they write: a file that ends inside
        // one was cut there.
        if (next == bytes.size() && bytes.back() != '\n') {
            throw ReportError(lines.size(), "the file ends inside this line (it has no line end): cut short");
        }
        start = next;
    }
    return lines;
}

std::size_t columnCount(const std::string& utf8) {
    std::size_t columns = 0;
    for (const char c : utf8) {
        // Skips UTF-8 continuation bytes (binary 10xxxxxx): "é" is C3 A9, of which only C3 counts,
        // giving one column.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    }
    return columns;
}

}  // namespace bridge::report
