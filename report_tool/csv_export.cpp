/*
 * Turns tables and influence lines into CSV text, returned as pairs of a file name and its
 * content. csvFiles passes a parsed report's tables through csvText, whose cells are already text,
 * while influenceCsvFiles formats numbers straight from a results document, one family of lines at
 * a time. Both put their headings through cell, which quotes a text that holds a comma, a quote or
 * a line break. Nothing is kept between calls.
 */
#include "report_tool/csv_export.h"

#include <cmath>

#include "report_tool/results_item.h"

namespace bridge::report {

namespace {

// Quoted only where a spreadsheet would misread the cell.
std::string cell(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the text is doubled, so that it does not end the cell: 5" pipe becomes "5""
    // pipe".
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
        // Name and unit are joined before the quoting, so that they make one cell, as in max
        // moment (kN.m).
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

// The header of a line's column: "point 3 at joint 2", "point 2 at 2.5 m",
// "joint 7" (a reaction), with the unit. The x of a heading is to the
// millimetre: a name, where the float's last digit ("7.5000005") is noise.
std::string lineHeading(const ResultsItem& line, InfluenceFamily family, const std::string& unit) {
    std::string name;
    if (family == InfluenceFamily::Reactions) {
        name = "joint " + line.at("joint").cell();
    } else if (line.at("joint").isNull()) {
        // A point without a joint is named by its x: 7.5000005 times 1000 rounds to 7500, which
        // divided by 1000 gives 7.5.
        name = "point " + line.at("point").cell() + " at " +
               shortestText(std::round(line.at("x").number() * 1000) / 1000) + " m";
    } else {
        name = "point " + line.at("point").cell() + " at joint " + line.at("joint").cell();
    }
    return cell(name + " (" + unit + ")");
}

const char* influenceFileName(InfluenceFamily family) {
    switch (family) {
        case InfluenceFamily::Moments: return "influence_moments.csv";
        case InfluenceFamily::ShearsLeft: return "influence_shears_left.csv";
        case InfluenceFamily::ShearsRight: return "influence_shears_right.csv";
        case InfluenceFamily::Reactions: break;
    }
    return "influence_reactions.csv";
}

}  // namespace

std::vector<OutputFile> influenceCsvFiles(const ResultsDocument& results) {
    std::vector<OutputFile> files;
    if (!results.hasInfluenceLines) return files;
    const ResultsItem section(results.document.at("influenceLines"), "influenceLines");
    const ResultsItem units = section.at("units");
    for (const InfluenceFamily family : kInfluenceFamilies) {
        const ResultsItem described = section.at(influenceKey(family));
        const auto& ordinates = results.lines(family);
        const std::string unit =
            units.at(family == InfluenceFamily::Moments ? "moment"
                     : family == InfluenceFamily::Reactions ? "reaction"
                                                            : "shear")
                .text();
        // The indexes of the lines that hold ordinates. The rows below go through this same list,
        // which keeps their numbers under the right headings.
        std::vector<std::size_t> kept;
        std::string out = "load at x (" + units.at("x").text() + ")";
        for (std::size_t k = 0; k < ordinates.size(); ++k) {
            if (ordinates[k].empty()) continue;
            kept.push_back(k);
            out += ',';
            out += lineHeading(described.at(k), family, unit);
        }
        // A family without a kept line gives no file; the heading begun above is dropped with it.
        if (kept.empty()) continue;
        out += '\n';
        for (std::size_t p = 0; p < results.loadPositions.size(); ++p) {
            out += shortestText(results.loadPositions[p]);
            for (const std::size_t k : kept) {
                // Needs a kept line to hold an ordinate for each load position: p is not checked
                // against the line's own length.
                const float ordinate = ordinates[k][p];
                out += ',';
                // A line that does not exist there (a shear beyond the end
                // of the bridge) is an empty cell.
                if (!std::isnan(ordinate)) out += shortestText(ordinate);
            }
            out += '\n';
        }
        files.push_back({influenceFileName(family), std::move(out)});
    }
    return files;
}

std::vector<OutputFile> csvFiles(const ParsedReport& report) {
    std::vector<OutputFile> files;
    for (const Table& table : report.tables) files.push_back({table.name + ".csv", csvText(table)});
    return files;
}

}  // namespace bridge::report
