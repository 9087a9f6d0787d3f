#pragma once
// A report file as the printer would print it: lines of text runs, each run
// bold and/or underlined or plain. The printer sequences are taken out of the
// text (bold and underline hold across lines until switched off, as on the
// printer) and the code page 437 bytes become Unicode characters, so that one
// character stands for one printed column.

#include <cstddef>
#include <string>
#include <vector>

namespace bridge::report {

enum class PrinterControl {
    BoldOn,          // ESC E
    BoldOff,         // ESC F
    UnderlineOn,     // ESC - 1
    UnderlineOff,    // ESC - 0
    GraphicTable,    // ESC t 1: the graphic character table
    PrintableUpper,  // ESC 6: codes 128 to 159 printable
};

struct TextRun {
    std::string text;  // UTF-8
    bool bold = false;
    bool underline = false;
};

struct ReportLine {
    std::size_t number = 0;                // from 1, as an editor counts
    std::string text;                      // UTF-8, without printer sequences
    std::vector<TextRun> runs;             // the text with its attributes
    std::vector<PrinterControl> controls;  // the sequences the line holds

    bool isBlank() const { return text.empty() && controls.empty(); }
    // A note or warning of the run, written before the table it is about.
    bool isRunMessage() const {
        return controls.empty() && (text.rfind("NOTE: ", 0) == 0 || text.rfind("WARNING: ", 0) == 0);
    }
    // A line that holds nothing but this one sequence.
    bool isOnly(PrinterControl control) const {
        return text.empty() && controls.size() == 1 && controls.front() == control;
    }
};

// Splits and decodes a report's bytes. A byte that no report holds (a control
// character, an unknown printer sequence) stops it with the line's number.
std::vector<ReportLine> decodeReport(const std::string& bytes);

// The number of printed columns of a UTF-8 text (one per character).
std::size_t columnCount(const std::string& utf8);

}  // namespace bridge::report
