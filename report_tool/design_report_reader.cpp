/*
 * Reads a design report from top to bottom in one pass and fills a ParsedReport with its lines,
 * titles and tables. plainLines first splits and checks the bytes; DesignReportReader then walks
 * those lines with a cursor, part by part, in the order the writer prints them. The list of
 * combinations comes first because its names decide how many combination parts must follow and
 * what their headings say. Tables record the indexes of their lines as well as their words, so the
 * two must stay in step. A line that does not fit stops the reading with an error, and no partial
 * report is returned.
 */
#include "report_tool/design_report_reader.h"

#include <cctype>
#include <functional>
#include <optional>

#include "common/cp437.h"
#include "design/design_report_headings.h"
#include "report_tool/parse_cursor.h"

namespace bridge::report {

namespace {

namespace text = design_report;

// The full-width line above and below a part's heading; its exact text is also what marks the
// start of a part.
const std::string kRule(text::kWidth, text::kRuleCharacter);

// The rule is as long as the heading is wide in columns, not in bytes: a letter of two bytes in
// UTF-8 still gets one character under it.
std::string subRule(const std::string& heading) {
    return std::string(columnCount(heading), text::kSubRuleCharacter);
}

// Searching backwards from position 0 can match at the start of the text alone, so the rest of a
// long line is not searched.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The report's lines as plain text runs. The writer ends every line and
// writes no control character: a file that does either was not written by
// it, or was cut.
std::vector<ReportLine> plainLines(const std::string& bytes) {
    std::vector<ReportLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        // Line numbers in errors count from 1, while the cursor and the tables use indexes from 0.
        const std::size_t number = lines.size() + 1;
        if (end == std::string::npos) {
            throw ReportError(number, "the file ends inside this line (it has no line end): cut short");
        }
        ReportLine line;
        line.number = number;
        line.text = bytes.substr(start, end - start);
        if (!isUtf8(line.text)) throw ReportError(number, "expected UTF-8 text, found bytes that are not");
        for (const char c : line.text) {
            // Where char is signed, a UTF-8 byte above 127 would be negative and pass for a
            // control character without this cast.
            const auto byte = static_cast<unsigned char>(c);
            // Tabs and carriage returns are refused too: a file with CR LF line ends fails at its
            // first line, with control character 13.
            if (byte < 0x20 || byte == 0x7F) {
                throw ReportError(number, "expected text, found the control character " + std::to_string(byte));
            }
        }
        // An empty line stays in the list, to keep the numbering right, but has no runs.
        if (!line.text.empty()) line.runs.push_back({line.text, false, false});
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A row's values: its words.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // After the last word this is npos, from which the next search finds nothing, and the loop
        // ends.
        at = end;
    }
    return out;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& piece : pieces) out += (out.empty() ? "" : " ") + piece;
    return out;
}

// One reading of one report. The methods share the cursor, and each leaves it just after what it
// read, so their order in read() is the order of the text. The tables go straight into the report
// as their headings are met.
class DesignReportReader {
public:
    // The cursor works on the report's own lines: they must be filled in before the reader is made
    // and not be changed while it reads.
    explicit DesignReportReader(ParsedReport& report) : report_(report), cursor_(report.lines, report.lines.size()) {}

    void read() {
        readHead();
        readCombinationList();
        std::size_t combination = 0;
        // The cursor must be brought to the rule first, because nextHeadingStartsWith looks at the
        // line after the one it stands on.
        while (combination < names_.size() && cursor_.skipBlanksTo(kRule) &&
               nextHeadingStartsWith(text::kCombination)) {
            readCombination(++combination);
        }
        // Counts the parts read against the names listed. With three names and two parts read,
        // combination is 2 and names_[2], the third, is the one reported as missing.
        if (combination != names_.size()) {
            cursor_.skipBlanks();
            cursor_.fail("the part \"" + std::string(text::kCombination) + names_[combination] + "\"");
        }
        readCorrections();
        readDeflections();
        readNotAnalysed();
        cursor_.skipBlanks();
        cursor_.expectLine(text::kEnd, "the last line \"" + std::string(text::kEnd) + "\"");
        cursor_.skipBlanks();
        if (!cursor_.atEnd()) cursor_.fail("the end of the design report after \"" + std::string(text::kEnd) + "\"");
    }

private:
    // A text the writer wraps onto lines of its own: the lines down to the
    // next empty one, which must say `expected`.
    void expectWrapped(const std::string& expected, const std::string& what) {
        const std::size_t first = cursor_.index();
        std::vector<std::string> pieces;
        while (!cursor_.atEnd() && !cursor_.peek("").isBlank()) {
            for (const std::string& word : words(cursor_.take("").text)) pieces.push_back(word);
        }
        // Compares word by word with single blanks between, so that it does not matter where the
        // writer broke the lines or how it indented them.
        if (joined(pieces) != joined(words(expected))) {
            // The error names the first line of the text, not the one that differs. When the
            // report has already ended, it names the last line there is.
            throw ReportError(report_.lines[first < report_.lines.size() ? first : report_.lines.size() - 1].number,
                              "expected " + what + ": \"" + expected + "\"");
        }
    }

    // Lines of a text that goes on until an empty line or a line that
    // starts otherwise; returns them joined.
    std::string continued(const std::string& start, const std::function<bool(const std::string&)>& goesOn) {
        // The first line is taken without a test, so the caller must have made sure that it begins
        // with start, whose length is cut off here.
        std::string all = cursor_.take("").text.substr(start.size());
        // The width of the line as printed, with its start, since that decides whether it was
        // full.
        std::size_t last = columnCount(report_.lines[cursor_.index() - 1].text);
        while (!cursor_.atEnd() && !cursor_.peek("").isBlank() && goesOn(cursor_.peek("").text)) {
            const std::string next = cursor_.take("").text;
            // A word longer than a line was cut at the line's end, without a blank.
            all += (last >= static_cast<std::size_t>(text::kWidth) ? "" : " ") + next;
            last = columnCount(next);
        }
        return all;
    }

    void readHead() {
        cursor_.expectLine(text::kTitle, "the title \"" + std::string(text::kTitle) + "\"");
        cursor_.expectLine(kRule, "a line of " + std::to_string(text::kWidth) + " \"" + text::kRuleCharacter + "\"");
        std::vector<std::string> titles;
        // The number of title lines is not fixed, because a title may be wrapped; the input file
        // line is what ends them.
        while (!cursor_.nextStartsWith(text::kInputFile)) {
            titles.push_back(cursor_.take("the titles, then \"" + std::string(text::kInputFile) + "\"").text);
        }
        // The input data file's two titles, each wrapped onto lines of its
        // own: the pages' running head takes the first two lines.
        std::vector<std::string> shown;
        for (const std::string& title : titles) {
            if (!title.empty()) shown.push_back(title);
        }
        if (!shown.empty()) report_.bridge.title = shown[0];
        if (shown.size() > 1) report_.bridge.subtitle = shown[1];
        // The file name may run over several lines, so the date line is what ends it.
        report_.bridge.inputFile =
            continued(text::kInputFile, [](const std::string& line) { return !startsWith(line, text::kDate); });
        if (!cursor_.nextStartsWith(text::kDate)) cursor_.fail("the line \"" + std::string(text::kDate) + "...\"");
        cursor_.take("");
        if (!cursor_.nextStartsWith(text::kPrograms)) cursor_.fail("the line \"" + std::string(text::kPrograms) + "...\"");
        const std::string programs = cursor_.take("").text;
        // Without this word in the programs line, the program keeps the value a new ParsedReport
        // has.
        if (programs.find("ORVALDB") != std::string::npos) report_.bridge.program = ReportProgram::C;
        if (!cursor_.nextStartsWith(text::kOptions)) cursor_.fail("the line \"" + std::string(text::kOptions) + "...\"");
        // The options are passed over, not kept: the call is made to move the cursor to the next
        // empty line.
        continued(text::kOptions, [](const std::string&) { return true; });
        cursor_.expectBlank("an empty line after the options");
        expectWrapped(text::kUnits, "the units line");
    }

    bool nextHeadingStartsWith(const std::string& words) const {
        // The cursor stands on the rule before a part's heading.
        const std::size_t heading = cursor_.index() + 1;
        // The bound matters when the rule is the last line of the file and no heading follows it.
        return heading < report_.lines.size() && startsWith(report_.lines[heading].text, words);
    }

    // A part's heading between two rules; returns the heading's line. The
    // part's first table starts at the rule, so that a page does not end
    // with a part's heading and nothing of it.
    std::size_t expectPartHeading(const std::string& heading) {
        cursor_.skipBlanks();
        // Noted before the rule is read, so that startTable can let the part's first table begin
        // here.
        partStart_ = cursor_.index();
        cursor_.expectLine(kRule, "the rule above the part \"" + heading + "\"");
        const std::size_t line = cursor_.index();
        cursor_.expectLine(heading, "the part \"" + heading + "\"");
        cursor_.expectLine(kRule, "the rule under the part \"" + heading + "\"");
        return line;
    }

    // Returns a reference into the report's tables, which the next call may make invalid when the
    // vector grows. Finish with one table before starting another.
    Table& startTable(const std::string& name, const std::string& title, std::size_t headingLine,
                      const std::string& part) {
        // The first table of a part begins at the rule noted by expectPartHeading. That place is
        // then cleared, so the later tables of the part begin at their own headings.
        Table table(name, title, {}, partStart_ ? *partStart_ : headingLine, cursor_.index());
        partStart_.reset();
        table.part = part;
        report_.tables.push_back(std::move(table));
        return report_.tables.back();
    }

    // Rows down to the next empty line or a line that is not one
    // (`isRow`); at least one when `atLeastOne`.
    void readRows(Table& table, const std::function<bool(const std::string&)>& isRow, const std::string& what) {
        table.firstRowLine = cursor_.index();
        while (!cursor_.atEnd() && !cursor_.peek("").isBlank() && isRow(cursor_.peek("").text)) {
            table.lastRowLine = cursor_.index();
            table.rows.push_back(words(cursor_.take("").text));
        }
        // A table without rows is an error here, so the callers test for the line that says a
        // table is empty before they call this.
        if (table.rows.empty()) cursor_.fail(what);
    }

    // A row begins with a digit after its blanks: "  12  0.50" is one, while "Note" or "-3.5" ends
    // the table.
    static bool isNumberRow(const std::string& line) {
        const std::size_t first = line.find_first_not_of(' ');
        return first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first])) != 0;
    }

    // A table of the combination: its heading, the rule under it, its
    // column lines, then its rows.
    void readTable(const std::string& name, const std::string& heading, std::vector<std::string> columns,
                   const std::string& part) {
        cursor_.skipBlanks();
        // The index is read after the blanks are skipped, so the table begins at its heading and
        // not at the empty line above.
        Table& table = startTable(name, heading, cursor_.index(), part);
        cursor_.expectLine(heading, "the heading \"" + heading + "\"");
        cursor_.expectLine(subRule(heading), "the rule under \"" + heading + "\"");
        for (const std::string& line : columns) cursor_.expectLine(line, "the column heading \"" + line + "\"");
        readRows(table, isNumberRow, "a row of \"" + heading + "\"");
    }

    void readCombinationList() {
        const std::size_t heading = expectPartHeading(text::kCombinations);
        Table& list = startTable("combinations", text::kCombinations, heading, text::kCombinations);
        cursor_.skipBlanks();
        if (cursor_.nextIs(text::kNoCombinations)) {
            // The line that says there are none stands where the rows would, so it is the table's
            // first row line.
            list.firstRowLine = cursor_.index();
            cursor_.take("");
            // names_ stays empty, and read() then expects no combination part.
            return;
        }
        list.firstRowLine = cursor_.index();
        // " NAME", then its factors indented by three.
        while (cursor_.nextStartsWith(" ") && !cursor_.nextStartsWith("  ")) {
            list.lastRowLine = cursor_.index();
            // Cuts off the one blank of the indent. The name must match the later part's heading
            // exactly.
            const std::string name = cursor_.take("").text.substr(1);
            names_.push_back(name);
            // The row holds the name alone, without the factors, unlike the table of this name
            // made from a results file.
            list.rows.push_back({name});
            if (!cursor_.nextStartsWith("   Factors: ")) cursor_.fail("the factors of the combination \"" + name + "\"");
            while (cursor_.nextStartsWith("   ")) cursor_.take("");
            cursor_.skipBlanks();
        }
        if (names_.empty()) cursor_.fail("a combination's name, or \"" + std::string(text::kNoCombinations) + "\"");
    }

    // number counts from 1, as in the table names, so the name is at number - 1. The steps below
    // follow the printed order and cannot be exchanged.
    void readCombination(std::size_t number) {
        const std::string name = names_[number - 1];
        const std::string heading = text::kCombination + name;
        expectPartHeading(heading);
        if (!cursor_.nextStartsWith("Factors: ")) cursor_.fail("the factors of the combination \"" + name + "\"");
        // Passes over the factors without keeping them. The part about effects left out may follow
        // with no empty line between, so it has to end them too.
        continued("", [](const std::string& line) { return !startsWith(line, text::kLeftOut); });
        if (cursor_.nextStartsWith(text::kLeftOut)) continued("", [](const std::string&) { return true; });
        // Number 2 gives "combination2_moments", the same form of name as combinationTableName
        // makes for a results file.
        const std::string prefix = "combination" + std::to_string(number) + "_";
        readTable(prefix + "per_span", text::kPerSpan, {text::kPerSpanColumns}, heading);
        readTable(prefix + "per_support", text::kPerSupport,
                  {text::kPerSupportColumns[0], text::kPerSupportColumns[1]}, heading);
        expectWrapped(text::kPerSupportNote, "the note under the values per support");
        cursor_.skipBlanks();
        cursor_.expectLine(text::kAtEveryPoint, "the heading \"" + std::string(text::kAtEveryPoint) + "\"");
        cursor_.expectLine(subRule(text::kAtEveryPoint), "the rule under \"" + std::string(text::kAtEveryPoint) + "\"");
        expectWrapped(text::kLiveLegend, "the legend of the live load columns");
        readTable(prefix + "moments", text::kMoments, {text::kMomentColumns}, heading);
        readTable(prefix + "shears", text::kShears, {text::kShearColumns}, heading);
        readTable(prefix + "reactions", text::kReactions, {text::kReactionColumns}, heading);
    }

    // A part that is one table: its heading is the table's title; a line
    // that says why it is empty, or its column line and rows.
    Table& readPartTable(const std::string& name, const std::string& heading) {
        const std::size_t line = expectPartHeading(heading);
        Table& table = startTable(name, heading, line, heading);
        table.firstRowLine = cursor_.index();
        // The caller may use this reference until the next table is started. The cursor is left on
        // the line after the heading's rule.
        return table;
    }

    void readCorrections() {
        Table& table = readPartTable("critical_corrections", text::kCorrections);
        // Either sentence takes the place of the column line and the rows, and the table is left
        // without rows.
        if (cursor_.nextIs(text::kNoCriticalPlacement) || cursor_.nextIs(text::kNoCorrections)) {
            cursor_.take("");
            return;
        }
        cursor_.expectLine(text::kCorrectionColumns,
                           "the column heading of the corrections, \"" + std::string(text::kNoCriticalPlacement) +
                               "\" or \"" + text::kNoCorrections + "\"");
        // No test on how a row begins: the rows go on to the next empty line.
        readRows(table, [](const std::string&) { return true; }, "a row of the corrections");
    }

    void readDeflections() {
        Table& table = readPartTable("live_load_deflections", text::kDeflections);
        if (cursor_.nextIs(text::kNoDeflections) || cursor_.nextIs(text::kNoDeflectionEnvelope)) {
            cursor_.take("");
            return;
        }
        cursor_.expectLine(text::kDeflectionColumns,
                           "the column heading of the live load deflections, \"" + std::string(text::kNoDeflections) +
                               "\" or \"" + text::kNoDeflectionEnvelope + "\"");
        readRows(table, isNumberRow, "a row of the live load deflections");
        // The note is required after rows; the early return above leaves it out when there are
        // none.
        expectWrapped(text::kDeflectionNote, "the note under the live load deflections");
    }

    void readNotAnalysed() {
        Table& table = readPartTable("not_analysed", text::kNotAnalysed);
        if (cursor_.nextIs(text::kNothingLeftOut)) {
            cursor_.take("");
            return;
        }
        // The rows are indented, so a line that begins at the margin ends them. They are split
        // into words like other rows, so a name of two words takes two cells.
        readRows(table, [](const std::string& line) { return startsWith(line, " "); },
                 "a combination and the effects it left out, or \"" + std::string(text::kNothingLeftOut) + "\"");
    }

    ParsedReport& report_;
    LineCursor cursor_;
    // Filled by readCombinationList; read() and readCombination take the number and the headings
    // of the parts from it.
    std::vector<std::string> names_;  // of the combinations, in order
    // Held as an optional because index 0 would be a valid line: being empty means that the part's
    // first table has been started.
    std::optional<std::size_t> partStart_;  // the line a part begins, until its first table
};

}  // namespace

ParsedReport parseDesignReport(const std::string& bytes) {
    ParsedReport report;
    report.source = ReportSource::DesignReport;
    // The lines go into the report before the reader is made, since its cursor is bound to them
    // and to their number.
    report.lines = plainLines(bytes);
    // Zero bytes give no lines. Stopping here also means that the reader has at least one line to
    // name in its errors.
    if (report.lines.empty()) throw ReportError(1, "the file is empty: not a design report");
    DesignReportReader(report).read();
    return report;
}

}  // namespace bridge::report
