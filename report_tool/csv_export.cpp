#include "report_tool/csv_export.h"

namespace bridge::report {

namespace {

// Quoted only where a spreadsheet would misread the cell.
std::string cell(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvText(const Table& table) {
    std::string out;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const Column& column = table.columns[c];
        if (c > 0) out += ',';
        out += cell(column.unit.empty() ? column.name : column.name + " (" + column.unit + ")");
    }
    out += '\n';
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            out += cell(row[c]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::vector<OutputFile> csvFiles(const ParsedReport& report) {
    std::vector<OutputFile> files;
    for (const Table& table : report.tables) files.push_back({table.name + ".csv", csvText(table)});
    return files;
}

}  // namespace bridge::report
