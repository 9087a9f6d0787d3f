// Where the tables of a report stand among its lines, on the excerpts whose
// every line is written out by hand: each table's title and last row, and
// the parts of the report under their banners.
#include <gtest/gtest.h>

#include <string>

#include "report_excerpts.h"
#include "report_tool/report_model.h"
#include "report_tool/report_outline.h"

namespace {

using namespace bridge::report;

// The index of the last line whose text starts with `prefix` and holds
// `part`, before line `before` (the end when 0).
std::size_t lastLine(const ParsedReport& report, const std::string& prefix, const std::string& part,
                     std::size_t before = 0) {
    const std::size_t end = before == 0 ? report.lines.size() : before;
    for (std::size_t i = end; i > 0; --i) {
        const std::string& text = report.lines[i - 1].text;
        if (text.rfind(prefix, 0) == 0 && text.find(part) != std::string::npos) return i - 1;
    }
    ADD_FAILURE() << "no line \"" << prefix << "\" with \"" << part << "\"";
    return 0;
}

const OutlineTable& table(const ReportOutline& outline, const std::string& name) {
    const OutlineTable* found = outline.find(name);
    if (found == nullptr) throw std::runtime_error("no table " + name);
    return *found;
}

TEST(ReportOutline, EachTablesLastRowIsTheLineOfItsLastPrintedValue) {
    const ParsedReport report = parseReport(decodeReport(report_tool_test::programBExcerpt()));
    const ReportOutline outline = reportOutline(report);
    const std::size_t convention = lastLine(report, std::string(78, '~'), "");
    struct Case {
        const char* table;
        std::size_t lastRow;
    };
    const Case cases[] = {
        // A row of three lines: banner, moment, then where the load stands.
        {"lane_negative_moments", lastLine(report, "         ON RIGHT SPAN (m):", "8.2")},
        // Joint 5 has a left side shear only: its line ends the table.
        {"lane_shears", lastLine(report, "         LEFT SIDE SHEAR=", "149.75")},
        // Span 2's end values, the second of its two lines.
        {"lane_uniform_load_extents", lastLine(report, "   10.0", "")},
        // Joint 5's moments, before the sign convention (which has no row).
        {"lane_nodal_moments", lastLine(report, std::string(16, ' ') + "  5", "0.0", convention)},
        {"dead_uniform_loads", lastLine(report, std::string(18, ' ') + "  1", "4.00")},
        {"dead_reactions", lastLine(report, std::string(24, ' ') + "  5", "14.84")},
        {"prestress_moments", lastLine(report, "       5", "0.0")},
        {"settlement_reactions", report.lines.size() - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table(outline, c.table).lastRowLine, c.lastRow) << c.table;
    }
    // A table's title is the line that prints it; a one-line table's is its row.
    const OutlineTable& positive = table(outline, "lane_positive_moments");
    EXPECT_EQ(report.lines[positive.titleLine].text, std::string(23, ' ') + "POSITIVE MOMENT (kN.m)");
    ASSERT_EQ(positive.headingLines.size(), 3u);  // the title and the two column heading lines
    EXPECT_EQ(report.lines[positive.headingLines[2]].text, std::string(22, ' ') + "fr left of span");
    const OutlineTable& all = table(outline, "dead_load_all_members");
    EXPECT_EQ(all.titleLine, all.table->firstRowLine);
}

TEST(ReportOutline, ANoteAfterATableIsNoRowOfItEvenWithTheSameNumber) {
    // The dead load's last reaction is 14.84; a note that follows and prints
    // the same number is the run's, not the table's.
    std::string text = report_tool_test::programBExcerpt();
    const std::string lastReaction = std::string(24, ' ') + "  5" + std::string(8, ' ') + "14.84\n";
    const std::size_t at = text.find(lastReaction);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + lastReaction.size(), "\nNOTE: A MADE-UP NOTE THAT ALSO PRINTS 14.84\n");
    const ParsedReport report = parseReport(decodeReport(text));
    const ReportOutline outline = reportOutline(report);
    const OutlineTable& reactions = table(outline, "dead_reactions");
    EXPECT_EQ(report.lines[reactions.lastRowLine].text, lastReaction.substr(0, lastReaction.size() - 1));
}

TEST(ReportOutline, PartsStandUnderTheirBanners) {
    struct Expected {
        std::string label;
        std::string bannerText;  // empty for the input echo
        std::string firstTable;
    };
    struct Case {
        std::string excerpt;
        std::vector<Expected> parts;
    };
    const Case cases[] = {
        {report_tool_test::programBExcerpt(),
         {{"", "", "generated_coordinates"},
          {"LANE LOADING", std::string(19, ' ') + "######### LANE LOADING #########", "lane_loads"},
          {"BRIDGE DEAD LOAD", std::string(24, ' ') + "BRIDGE DEAD LOAD   ", "dead_joint_loads"},
          {"PRESTRESSING MOMENTS(kN.m)", std::string(23, ' ') + "PRESTRESSING MOMENTS(kN.m)", "prestress_moments"},
          {"SETTLEMENT ANALYSIS", std::string(20, ' ') + "SETTLEMENT ANALYSIS", "settlement_imposed"}}},
        // Program C's truck: the load's own line, not the banner's first
        // "LIVE LOAD" line above the row of asterisks.
        {report_tool_test::programCExcerpt(),
         {{"", "", "generated_coordinates"},
          {"LIVE LOAD: HB 45 UNITS", std::string(20, ' ') + "LIVE LOAD: HB 45 UNITS", "truck1_axles"}}},
    };
    for (const Case& c : cases) {
        const ParsedReport report = parseReport(decodeReport(c.excerpt));
        const ReportOutline outline = reportOutline(report);
        EXPECT_EQ(report.lines[outline.titleLine].text, std::string(29, ' ') + "TWO SPAN TEST BRIDGE");
        ASSERT_EQ(outline.parts.size(), c.parts.size());
        for (std::size_t p = 0; p < c.parts.size(); ++p) {
            const OutlinePart& part = outline.parts[p];
            EXPECT_EQ(part.label, c.parts[p].label);
            ASSERT_EQ(part.bannerLine.has_value(), !c.parts[p].bannerText.empty()) << c.parts[p].label;
            if (part.bannerLine) {
                EXPECT_EQ(report.lines[*part.bannerLine].text, c.parts[p].bannerText);
            }
            EXPECT_EQ(part.tables.front().table->name, c.parts[p].firstTable);
        }
    }
}

}  // namespace
