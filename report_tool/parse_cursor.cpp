/*
 * Walks a report's lines with one position that moves only forward, and turns a line that does not
 * fit into a ReportError giving its number, what was expected and what was found. The expecting
 * methods look at the line first and step past it only once it matches, so a mismatch is reported
 * against that line itself. The row readers at the end build on these steps and fill a table's
 * rows along with the index of its first one.
 */
#include "report_tool/parse_cursor.h"

#include <cstdlib>

namespace bridge::report {

namespace {

// A line quoted in a message: cut so that the message stays one line.
std::string quoted(const std::string& text) {
    constexpr std::size_t kShown = 60;
    if (text.empty()) return "an empty line";
    if (columnCount(text) <= kShown) return "\"" + text + "\"";
    // Counts characters, not bytes: a UTF-8 continuation byte (10xxxxxx) adds no column. The loop
    // stops just after the first byte of the 60th character, and the second loop takes in the rest
    // of it, so the cut never splits a character.
    std::size_t cut = 0;
    for (std::size_t columns = 0; cut < text.size() && columns < kShown; ++cut) {
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) ++columns;
    }
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    return "\"" + text.substr(0, cut) + "...\"";
}

std::string describe(const ReportLine& line) {
    if (line.text.empty() && !line.controls.empty()) return "a line of printer sequences only";
    return quoted(line.text);
}

}  // namespace

const ReportLine& LineCursor::peek(std::string_view expecting) const {
    if (atEnd()) fail(expecting);
    return lines_[pos_];
}

// The reference points into the report's lines, not into the cursor, so it stays good after the
// position moves on.
const ReportLine& LineCursor::take(std::string_view expecting) {
    const ReportLine& line = peek(expecting);
    ++pos_;
    return line;
}

void LineCursor::expectLine(std::string_view exact, std::string_view what) {
    const ReportLine& line = peek(what);
    if (line.text != exact || !line.controls.empty()) fail(what);
    ++pos_;
}

void LineCursor::expectControl(PrinterControl control, std::string_view what) {
    if (!peek(what).isOnly(control)) fail(what);
    ++pos_;
}

void LineCursor::expectBlank(std::string_view what) {
    if (!peek(what).isBlank()) fail(what);
    ++pos_;
}

// The runs' own notes and warnings stand between tables, before the table
// they are about; reading passes over them as over blank lines.
void LineCursor::skipBlanks() {
    while (!atEnd() && (lines_[pos_].isBlank() || lines_[pos_].isRunMessage())) ++pos_;
}

// The blanks and run messages stay consumed even when the answer is false.
bool LineCursor::skipBlanksTo(std::string_view exact) {
    skipBlanks();
    return nextIs(exact);
}

bool LineCursor::nextIs(std::string_view exact) const {
    return !atEnd() && lines_[pos_].controls.empty() && lines_[pos_].text == exact;
}

// Unlike nextIs, this does not look at the line's printer controls.
bool LineCursor::nextStartsWith(std::string_view prefix) const {
    return !atEnd() && lines_[pos_].text.rfind(prefix, 0) == 0;
}

std::vector<std::string> LineCursor::expectRow(const RowTemplate& row, std::string_view what) {
    const ReportLine& line = peek(what);
    // A line that carries printer controls never counts as a row, whatever its text.
    auto values = line.controls.empty() ? row.match(line.text) : std::nullopt;
    if (!values) fail(what);
    ++pos_;
    return *values;
}

std::string LineCursor::expectFreeNumber(std::string_view prefix, std::string_view what) {
    const ReportLine& line = peek(what);
    auto value = line.controls.empty() ? matchFreeNumberLine(line.text, prefix) : std::nullopt;
    if (!value) fail(what);
    ++pos_;
    return *value;
}

void LineCursor::fail(std::string_view expected) const {
    if (atEnd()) {
        // Past the end there is no line to name, so the error takes the number of the last line
        // within the limit, or 1 when there is none.
        const std::size_t last = end_ == 0 ? 1 : lines_[end_ - 1].number;
        throw ReportError(last, "the report ends here, cut short: expected " + std::string(expected));
    }
    const ReportLine& line = lines_[pos_];
    throw ReportError(line.number, "expected " + std::string(expected) + ", found " + describe(line));
}

// "%123" gives 123; an empty value, or one that does not start with a number, gives 0.
int printedInt(const std::string& value) {
    const std::string digits = !value.empty() && value[0] == '%' ? value.substr(1) : value;
    return std::atoi(digits.c_str());
}

std::size_t readMatchingRows(LineCursor& cursor, const RowTemplate& row, Table& table) {
    std::size_t count = 0;
    while (!cursor.atEnd()) {
        const ReportLine& line = cursor.peek("");
        auto values = line.controls.empty() ? row.match(line.text) : std::nullopt;
        if (!values) break;
        // Set only for the table's first row and before take() moves the index on, so that further
        // calls can add rows to the same table.
        if (table.rows.empty()) table.firstRowLine = cursor.index();
        table.rows.push_back(*values);
        cursor.take("");
        ++count;
    }
    return count;
}

// With symmetryJoint 3 and jointCount 5 it reads rows 1, 2 and 3, then a symmetry line that must
// name joint 3. With both at 5 it reads five rows and looks for no such line.
void readRowsToSymmetryJoint(LineCursor& cursor, const BridgeFacts& bridge, const RowTemplate& row, Table& table,
                             const std::string& what) {
    table.firstRowLine = cursor.index();
    for (int joint = 1; joint <= bridge.symmetryJoint; ++joint) {
        const std::string rowWhat = what + " of joint " + std::to_string(joint) + " of " +
                                    std::to_string(bridge.symmetryJoint);
        auto values = cursor.expectRow(row, rowWhat);
        if (printedInt(values.front()) != joint) cursor.fail(rowWhat);
        table.rows.push_back(std::move(values));
    }
    if (bridge.symmetryJoint != bridge.jointCount) {
        const std::string symmetryWhat = "the symmetry line of " + what;
        cursor.skipBlanks();
        const auto joint = cursor.expectFreeNumber("           STRUCTURE IS SYMMETRICAL ABOUT JOINT No. ", symmetryWhat);
        if (printedInt(joint) != bridge.symmetryJoint) cursor.fail(symmetryWhat);
    }
}

}  // namespace bridge::report
