#include "report_tool/report_outline.h"

#include <algorithm>
#include <cctype>

namespace bridge::report {

namespace {

// The part a table belongs to: the one its reader names, or by the name
// the reader gave it: "truck2", "lane", "dead", "prestress", "settlement",
// or "" for the input echo.
std::string partKey(const Table& table) {
    if (!table.part.empty()) return table.part;
    const std::string& name = table.name;
    if (name.rfind("truck", 0) == 0) return name.substr(0, name.find('_'));
    for (const char* key : {"lane", "dead", "prestress", "settlement"}) {
        if (name.rfind(std::string(key) + "_", 0) == 0) return key;
    }
    return "";
}

// The words a part's banner line begins with: a part its reader names
// stands under a banner of its name.
std::string bannerWords(const std::string& key) {
    if (key.rfind("truck", 0) == 0) return "LIVE LOAD";
    if (key == "lane") return "LANE LOADING";
    if (key == "dead") return "BRIDGE DEAD LOAD";
    if (key == "prestress") return "PRESTRESSING MOMENTS";
    if (key == "settlement") return "SETTLEMENT ANALYSIS";
    return key;
}

// A banner's words without the blanks and "#" marks around them.
std::string bannerLabel(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" #");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" #") - first + 1);
}

std::size_t titleLineOf(const ParsedReport& report, const Table& table) {
    // A table of one line (the all-members load) has its title on its row.
    const std::size_t end = std::max(table.firstRowLine, table.headingLine + 1);
    for (std::size_t i = table.headingLine; i < end && i < report.lines.size(); ++i) {
        if (report.lines[i].text.find(table.title) != std::string::npos) return i;
    }
    for (std::size_t i = table.headingLine; i < end && i < report.lines.size(); ++i) {
        if (!report.lines[i].text.empty()) return i;
    }
    return table.headingLine;
}

// Whether `value` stands in `text` as a number of its own, not inside a
// longer one ("12.5" in "(m):112.5" is the end of another number).
bool holdsValue(const std::string& text, const std::string& value) {
    auto numeric = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.'; };
    for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 1)) {
        const bool startsClean = at == 0 || !(numeric(text[at - 1]) || text[at - 1] == '-');
        const std::size_t after = at + value.size();
        const bool endsClean = after == text.size() || !numeric(text[after]);
        if (startsClean && endsClean) return true;
    }
    return false;
}

// The readers keep where a table's heading and first row stand; its last
// row is the last line before the next table that prints one of the last
// row's values (the last that stands on a line: some, like "left span",
// are the reader's words). Notes of the run are no rows.
std::size_t lastRowLineOf(const ParsedReport& report, const Table& table) {
    if (table.rows.empty() || report.lines.empty()) return table.firstRowLine;
    std::size_t bound = report.lines.size();
    if (report.stopMessage && report.stopLine >= 1) bound = std::min(bound, report.stopLine - 1);
    for (const Table& other : report.tables) {
        if (other.headingLine > table.firstRowLine) bound = std::min(bound, other.headingLine);
    }
    const std::vector<std::string>& last = table.rows.back();
    for (auto value = last.rbegin(); value != last.rend(); ++value) {
        if (value->empty()) continue;
        for (std::size_t i = bound; i > table.firstRowLine; --i) {
            const ReportLine& line = report.lines[i - 1];
            if (line.isRunMessage()) continue;
            if (holdsValue(line.text, *value)) return i - 1;
        }
    }
    return table.firstRowLine;
}

OutlineTable outlineTable(const ParsedReport& report, const Table& table) {
    OutlineTable placed;
    placed.table = &table;
    placed.titleLine = titleLineOf(report, table);
    for (std::size_t i = placed.titleLine; i < std::max(table.firstRowLine, placed.titleLine + 1); ++i) {
        if (i < report.lines.size() && !report.lines[i].text.empty()) placed.headingLines.push_back(i);
    }
    placed.lastRowLine = std::max(table.lastRowLine ? *table.lastRowLine : lastRowLineOf(report, table), table.firstRowLine);
    return placed;
}

// The banner of a part: the last line from the end of the previous part to
// the title of its first table that begins with the part's words; the
// first table's title where none does.
void placeBanner(const ParsedReport& report, const std::string& key, std::size_t after, OutlinePart& part) {
    const std::size_t title = part.tables.front().titleLine;
    std::size_t banner = title;
    for (std::size_t i = title + 1; i > after + 1; --i) {
        if (bannerLabel(report.lines[i - 1].text).rfind(bannerWords(key), 0) == 0) {
            banner = i - 1;
            break;
        }
    }
    part.bannerLine = banner;
    part.label = bannerLabel(report.lines[banner].text);
}

}  // namespace

const OutlineTable* ReportOutline::find(const std::string& tableName) const {
    for (const OutlinePart& part : parts) {
        for (const OutlineTable& table : part.tables) {
            if (table.table->name == tableName) return &table;
        }
    }
    return nullptr;
}

ReportOutline reportOutline(const ParsedReport& report) {
    ReportOutline outline;
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        if (!report.lines[i].text.empty()) {
            outline.titleLine = i;
            break;
        }
    }
    std::string currentKey;
    std::size_t partEnd = outline.titleLine;  // the last line of the part before
    for (const Table& table : report.tables) {
        const std::string key = partKey(table);
        if (outline.parts.empty() || key != currentKey) {
            if (!outline.parts.empty()) partEnd = outline.parts.back().tables.back().lastRowLine;
            outline.parts.emplace_back();
            currentKey = key;
            outline.parts.back().tables.push_back(outlineTable(report, table));
            if (!key.empty()) placeBanner(report, key, partEnd, outline.parts.back());
            continue;
        }
        outline.parts.back().tables.push_back(outlineTable(report, table));
    }
    return outline;
}

}  // namespace bridge::report
