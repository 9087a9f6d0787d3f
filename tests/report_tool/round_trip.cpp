/*
 * Checks CSV tables against the report they describe by printing them again. A table's rows go
 * through a rule chosen by its file name, which fills the report's line templates with the cells,
 * and the lines so made must stand in the report in the same order and close together. Empty cells
 * and marks steer which template is used. Both sides lose trailing blanks before they are
 * compared. Tables that fail or have no rule are collected as messages, so one bad table does not
 * hide the next.
 */
#include "round_trip.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>

#include "common/free_form.h"
#include "common/template_format.h"

namespace report_tool_test {

namespace {

using bridge::FieldValue;
using bridge::formatTemplate;
using Row = std::vector<std::string>;

// A cell may start with the % that BASIC's PRINT USING puts before a number too wide for its
// field. atol would stop at it and give 0, so it is stepped over: %1234 gives 1234. An empty cell
// also gives 0, so rules must test for emptiness themselves where it matters.
long integer(const std::string& cell) { return std::atol(cell.c_str() + (cell.rfind('%', 0) == 0 ? 1 : 0)); }
float real(const std::string& cell) { return std::strtof(cell.c_str() + (cell.rfind('%', 0) == 0 ? 1 : 0), nullptr); }

std::string trimmedRight(std::string text) {
    // For an all-blank text find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string column(int n, const std::string& text) { return std::string(static_cast<std::size_t>(n - 1), ' ') + text; }

// The report templates, as the programs' reports state them.
const std::string kMomentValues = "   ###.#     #####.#     ###.#         #####.#        ###.#";
const std::string kEnvelopeValues = "  ####.#    #####.#       ###.#          #####.#       ###.#";

// Takes the cells from column `from` to the row's end, so the table needs as many columns as the
// template has fields left.
std::vector<FieldValue> reals(const Row& row, std::size_t from) {
    std::vector<FieldValue> values;
    for (std::size_t i = from; i < row.size(); ++i) values.emplace_back(real(row[i]));
    return values;
}

std::vector<FieldValue> join(std::vector<FieldValue> head, const std::vector<FieldValue>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One rule per kind of table: the report lines its rows were printed as.
using Rule = std::function<std::vector<std::string>(const std::vector<Row>& rows)>;

// Turns a formatter for one row into a rule for a whole table, one line per row. The formatter is
// captured by copy because the rule outlives this call.
Rule eachRow(std::function<std::string(const Row&)> line) {
    return [line](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& row : rows) lines.push_back(line(row));
        return lines;
    };
}

// Grows the template along with the values, one field per cell, for lines that hold a varying
// count of numbers.
std::string repeatedFields(const std::string& field, const std::vector<std::string>& cells) {
    std::string tmpl;
    std::vector<FieldValue> values;
    for (const std::string& cell : cells) {
        tmpl += field;
        values.emplace_back(real(cell));
    }
    return formatTemplate(tmpl, values);
}

// The keys must be those that ruleKey returns. Rules reach for cells by column number without
// checking, so a change to a table's columns has to be made here as well. Both flags are captured
// by value, as the rules are used after this function returns.
std::map<std::string, Rule> rulesFor(bool british, bool springs) {
    std::map<std::string, Rule> rules;
    rules["generated_coordinates"] = eachRow([](const Row& r) {
        return formatTemplate("             ###      ###       ###      ###.##      ##.##",
                              {integer(r[0]), integer(r[1]), integer(r[2]), real(r[3]), real(r[4])});
    });
    rules["nodal_inertia"] = eachRow([british](const Row& r) {
        return formatTemplate(british ? "           ###               ###             #######.#"
                                      : "           ###               ###              ###.###",
                              {integer(r[0]), integer(r[1]), real(r[2])});
    });
    rules["hinges"] = eachRow([](const Row& r) {
        return column(8, formatTemplate("       ###                       #.### ", {integer(r[0]), real(r[1])}));
    });
    rules["supports"] = eachRow([british, springs](const Row& r) {
        // Without a spring column the joint number stands further right. With one, an empty cell
        // means that the joint was printed alone; otherwise the value follows, at a place that
        // depends on the program.
        if (!springs) return formatTemplate("                               ###", {integer(r[0])});
        if (r[1].empty()) return formatTemplate("                     ###", {integer(r[0])});
        return formatTemplate(british ? "                     ###               ##########"
                                      : "                     ###                   ##########",
                              {integer(r[0]), real(r[1])});
    });
    rules["joint_coordinates"] = eachRow([](const Row& r) {
        return formatTemplate("                         ###     ####.## ", {integer(r[0]), real(r[1])});
    });
    rules["beam_data"] = eachRow([british](const Row& r) {
        return formatTemplate(british ? "        ###       ###        ###    #######.#      ####.##"
                                      : "        ###       ###        ###      ###.###      ####.##",
                              {integer(r[0]), integer(r[1]), integer(r[2]), real(r[3]), real(r[4])});
    });
    // Makes one line of all the loads and one of all the spacings, not a line per axle. An axle
    // without a spacing has an empty cell, which is left out: loads 100 and 100 with spacing 1.8
    // give a line of two fields and a line of one.
    rules["axles"] = [](const std::vector<Row>& rows) {
        std::vector<std::string> loads;
        std::vector<std::string> spacings;
        for (const Row& r : rows) {
            loads.push_back(r[1]);
            if (!r[2].empty()) spacings.push_back(r[2]);
        }
        std::vector<std::string> lines{repeatedFields("   ###.##  ", loads)};
        if (!spacings.empty()) {
            // The first spacing is indented by eight blanks and later ones by five, so
            // repeatedFields does not fit.
            std::string tmpl = "        ###.##";
            std::vector<FieldValue> values{real(spacings[0])};
            for (std::size_t i = 1; i < spacings.size(); ++i) {
                tmpl += "     ###.##";
                values.emplace_back(real(spacings[i]));
            }
            lines.push_back(formatTemplate(tmpl, values));
        }
        return lines;
    };
    rules["moments"] = eachRow([](const Row& r) {
        // An empty joint cell means a row printed with its location number alone. The three
        // openings are equally wide, so x stays in its column.
        if (r[1] == "S") return formatTemplate("    ## S   ##" + kMomentValues, join({integer(r[0]), integer(r[2])}, reals(r, 3)));
        if (!r[0].empty()) return formatTemplate("    ##     ##" + kMomentValues, join({integer(r[0]), integer(r[2])}, reals(r, 3)));
        return formatTemplate("           ##" + kMomentValues, join({integer(r[2])}, reals(r, 3)));
    });
    rules["shears"] = eachRow([](const Row& r) {
        return formatTemplate("     ## \\\\" + kEnvelopeValues, join({integer(r[0]), r[1]}, reals(r, 2)));
    });
    rules["reactions"] = eachRow([](const Row& r) {
        return formatTemplate("     ##   " + kEnvelopeValues, join({integer(r[0])}, reals(r, 1)));
    });
    rules["lane_loads"] = eachRow([](const Row& r) {
        return formatTemplate("                ##.##                  ###.#", reals(r, 0));
    });
    rules["lane_positive_moments"] = eachRow([](const Row& r) {
        return formatTemplate("             ##            ###.#               #####.#", join({integer(r[0])}, reals(r, 1)));
    });
    // A row stands for three report lines. The position templates are indented by ten blanks for
    // left and nine for right, which lines up their colons.
    rules["lane_negative_moments"] = [](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& r : rows) {
            lines.push_back(formatTemplate("         ^^^^ JOINT No. ## ^^^^", {integer(r[0])}));
            lines.push_back(formatTemplate("        NEGATIVE MOMENT   ######.#", {real(r[1])}));
            lines.push_back(formatTemplate(r[2] == "left span" ? "          ON LEFT SPAN (m):###.#"
                                                               : "         ON RIGHT SPAN (m):###.#",
                                           {real(r[3])}));
        }
        return lines;
    };
    rules["lane_shears"] = [](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& r : rows) {
            lines.push_back(formatTemplate("         ^^^^ JOINT No. ## ^^^^", {integer(r[0])}));
            // An empty cell means that the side has no line in the report; formatting it as 0
            // would demand a line that is not there.
            if (!r[1].empty()) lines.push_back(formatTemplate("         LEFT SIDE SHEAR=####.##", {real(r[1])}));
            if (!r[2].empty()) lines.push_back(formatTemplate("        RIGHT SIDE SHEAR=####.##", {real(r[2])}));
        }
        return lines;
    };
    rules["lane_reactions"] = eachRow([](const Row& r) {
        return formatTemplate("        JOINT No. ##  REACTION =####.#", {integer(r[0]), real(r[1])});
    });
    rules["lane_uniform_load_extents"] = [](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        // The loop head has no increment because the inner loop moves i past the rows of one span,
        // at least one each time. Rows of a span must stand together. A span with three rows gives
        // three lines: its heading, the three starts, the three ends.
        for (std::size_t i = 0; i < rows.size();) {
            std::vector<std::string> starts;
            std::vector<std::string> ends;
            const std::string span = rows[i][0];
            for (; i < rows.size() && rows[i][0] == span; ++i) {
                starts.push_back(rows[i][2]);
                ends.push_back(rows[i][3]);
            }
            lines.push_back("                           SPAN No. " + bridge::freeForm(integer(span)));
            lines.push_back(repeatedFields(" ####.#", starts));
            lines.push_back(repeatedFields(" ####.#", ends));
        }
        return lines;
    };
    rules["lane_nodal_moments"] = eachRow([](const Row& r) {
        return formatTemplate("                ###       #######.#               #######.#", join({integer(r[0])}, reals(r, 1)));
    });
    rules["dead_joint_loads"] = eachRow([](const Row& r) {
        // The force fills the second field; the third is left unused.
        return formatTemplate("           ###               ###", {integer(r[0]), static_cast<long>(std::lround(real(r[1])))});
    });
    rules["dead_concentrated_loads"] = eachRow([](const Row& r) {
        return formatTemplate("                           ###        ###.#            ###.##", join({integer(r[0])}, reals(r, 1)));
    });
    rules["dead_load_all_members"] = eachRow([](const Row& r) {
        return "UNIFORM MEMBER LOAD - ALL MEMBERS (K/FT)= " + bridge::freeForm(real(r[0]));
    });
    rules["dead_uniform_loads"] = eachRow([](const Row& r) {
        return formatTemplate("                  ###       ###.##                  ###.##       ###.##", join({integer(r[0])}, reals(r, 1)));
    });
    rules["displacements"] = eachRow([](const Row& r) {
        return formatTemplate("                ###        ###.##     ##.####", join({integer(r[0])}, reals(r, 1)));
    });
    rules["end_forces"] = eachRow([](const Row& r) {
        return formatTemplate(column(15, "###  ### ########.##  ########.## "), join({integer(r[0]), integer(r[1])}, reals(r, 2)));
    });
    rules["load_case_reactions"] = eachRow([](const Row& r) {
        return formatTemplate(column(25, "###     #####.##"), {integer(r[0]), real(r[1])});
    });
    rules["prestress_moments"] = eachRow([](const Row& r) {
        return formatTemplate("      ##            #####.#              #####.#              #####.#", join({integer(r[0])}, reals(r, 1)));
    });
    rules["settlement_imposed"] = [](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& r : rows) {
            // The first imposed displacement carries the title and later ones start at JOINT NO.;
            // `lines` still being empty tells which it is.
            lines.push_back(std::string(lines.empty() ? "         IMPOSED DISPL.: JOINT NO. " : "                         JOINT NO. ") +
                            bridge::freeForm(integer(r[0])) + "    AMOUNT " + bridge::freeForm(real(r[1])));
        }
        return lines;
    };
    return rules;
}

// The rule's key for a CSV file.
std::string ruleKey(const std::string& file) {
    const std::string stem = file.substr(0, file.size() - 4);
    static const std::regex truckTable("truck[0-9]+_(axles|moments|shears|reactions)");
    static const std::regex loadCase("(dead|settlement)_(displacements|end_forces|reactions)");
    std::smatch match;
    if (std::regex_match(stem, match, truckTable)) return match[1];
    // dead_reactions and settlement_reactions share a rule of their own, since the key reactions
    // belongs to the truck tables, which have more columns: truck2_reactions was caught above.
    // settlement_imposed matches neither pattern and keeps its name.
    if (std::regex_match(stem, match, loadCase)) return match[2] == "reactions" ? "load_case_reactions" : std::string(match[2]);
    return stem;
}

// Finds `expected` in order, each line at most a few lines after the last
// (a table's rows stand together), from any start.
bool foundInOrder(const std::vector<std::string>& report, const std::vector<std::string>& expected) {
    // Titles and blank lines may stand between the lines of a table. In program C's excerpt the
    // axle spacing comes four lines after the loads, well within 8.
    constexpr std::size_t kGap = 8;
    for (std::size_t start = 0; start < report.size(); ++start) {
        // `expected` must not be empty, as front() is read. Its first line can occur in the report
        // more than once, so when a start fails further on, the search goes on from the next one.
        if (report[start] != expected.front()) continue;
        std::size_t at = start;
        std::size_t k = 1;
        for (; k < expected.size(); ++k) {
            std::size_t next = at + 1;
            while (next < report.size() && next <= at + kGap && report[next] != expected[k]) ++next;
            // Leaving early keeps k below expected.size(), which marks this start as failed.
            if (next >= report.size() || next > at + kGap) break;
            at = next;
        }
        if (k == expected.size()) return true;
    }
    return false;
}

}  // namespace

// Works line by line, so a quoted cell cannot span lines. A trailing comma leaves an empty last
// cell, which keeps the column numbers valid for the rules.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // A doubled quote inside quotes is one literal quote. It must be tested before the
            // lone quote, which would end the quoting.
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.emplace_back();
            } else {
                cells.back() += c;
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> roundTripFailures(const std::string& reportText,
                                           const std::map<std::string, std::string>& csvByFile, bool british) {
    std::vector<std::string> reportLines;
    std::istringstream in(reportText);
    for (std::string line; std::getline(in, line);) reportLines.push_back(trimmedRight(line));

    bool springs = false;
    if (auto supports = csvByFile.find("supports.csv"); supports != csvByFile.end()) {
        // Two header columns mean a spring column, which changes the template for all support
        // rows.
        springs = csvRows(supports->second).front().size() == 2;
    }
    const auto rules = rulesFor(british, springs);
    std::vector<std::string> failures;
    for (const auto& [file, text] : csvByFile) {
        auto rows = csvRows(text);
        if (rows.empty()) {
            failures.push_back(file + ": no header row");
            continue;
        }
        rows.erase(rows.begin());  // the header
        if (rows.empty()) continue;  // a heading the report printed without rows
        const auto rule = rules.find(ruleKey(file));
        if (rule == rules.end()) {
            // Counted as a failure so that a newly added table cannot pass unchecked.
            failures.push_back(file + ": no round-trip rule for this table");
            continue;
        }
        std::vector<std::string> expected;
        for (const std::string& line : rule->second(rows)) expected.push_back(trimmedRight(line));
        // There is at least one row here and the rules give at least one line for it, so
        // expected.front() exists.
        if (!foundInOrder(reportLines, expected)) {
            failures.push_back(file + ": its rows, written back through the table's template, are not the report's lines"
                               " (first: \"" + expected.front() + "\")");
        }
    }
    return failures;
}

}  // namespace report_tool_test
