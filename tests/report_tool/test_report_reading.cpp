// Reading reports: the printer stream as Unicode text, template rows read
// back, every table of program B's and program C's reports (from excerpts
// written with the report texts), and reports that are cut short or are not
// reports at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "report_excerpts.h"
#include "report_tool/csv_export.h"
#include "report_tool/report_error.h"
#include "report_tool/report_model.h"
#include "report_tool/row_template.h"
#include "report_tool/text_view.h"
#include "round_trip.h"

namespace {

using namespace bridge::report;

ParsedReport parsed(const std::string& bytes) { return parseReport(decodeReport(bytes)); }

std::map<std::string, std::string> csvByFile(const ParsedReport& report) {
    std::map<std::string, std::string> files;
    for (const OutputFile& file : csvFiles(report)) files[file.name] = file.content;
    return files;
}

TEST(ReportDecoding, PrinterSequencesAndCodePage437Marks) {
    // Each sequence of the reports, and each code page 437 mark with the
    // Unicode character the printer's character set draws for it.
    struct Case {
        std::string bytes;
        std::string text;
        std::vector<PrinterControl> controls;
    };
    const Case cases[] = {
        {"\x1b" "E", "", {PrinterControl::BoldOn}},
        {"\x1b" "F", "", {PrinterControl::BoldOff}},
        {"\x1b-1" "T", "T", {PrinterControl::UnderlineOn}},
        {"\x1b-0", "", {PrinterControl::UnderlineOff}},
        {"\x1b" "t1", "", {PrinterControl::GraphicTable}},
        {"\x1b" "6", "", {PrinterControl::PrintableUpper}},
        {"\xaf \xae ", "\u00bb \u00ab ", {}},                  // 175 right, 174 left double angle
        {"\xf4 \xdb\xdb \xf5", "\u2320 \u2588\u2588 \u2321", {}},  // 244 top half integral, 219 full block, 245
    };
    for (const Case& c : cases) {
        const auto lines = decodeReport(c.bytes + "\n");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.text) << c.bytes;
        EXPECT_EQ(lines[0].controls, c.controls) << c.bytes;
    }
}

TEST(ReportDecoding, BoldAndUnderlineHoldUntilSwitchedOffAndShowAsTerminalAttributes) {
    const auto lines = decodeReport("\x1b" "E\nTITLE\n\x1b" "F\n  \x1b-1" "SUB\n\x1b-0\nplain\n");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[1].runs.at(0).bold);
    EXPECT_FALSE(lines[3].runs.at(0).underline);  // the centring blanks
    EXPECT_TRUE(lines[3].runs.at(1).underline);
    EXPECT_FALSE(lines[5].runs.at(0).bold || lines[5].runs.at(0).underline);
    EXPECT_EQ(renderText(lines, false), "\nTITLE\n\n  SUB\n\nplain\n");
    EXPECT_EQ(renderText(lines, true), "\n\x1b[1mTITLE\x1b[0m\n\n  \x1b[4mSUB\x1b[0m\n\nplain\n");
}

TEST(ReportDecoding, BytesNoReportHoldsNameTheirLine) {
    struct Case {
        std::string bytes;
        std::size_t line;
    };
    const Case cases[] = {{"ok\n\x1b" "Z\n", 2}, {"ok\nok\nbell\x07\n", 3}, {"\x1b-", 1}};
    for (const Case& c : cases) {
        try {
            decodeReport(c.bytes);
            ADD_FAILURE() << "accepted " << c.bytes;
        } catch (const ReportError& error) {
            EXPECT_EQ(error.lineNumber(), c.line) << error.what();
        }
    }
}

TEST(RowTemplate, ReadsFieldsBackIncludingOverflowsThatShiftTheLine) {
    struct Case {
        std::string tmpl;
        std::string line;
        std::vector<std::string> values;  // empty: no match
    };
    const Case cases[] = {
        {"     ## \\\\  ####.#", "      5 L     20.0", {"5", "L", "20.0"}},
        {"     ## \\\\  ####.#", "      5       -0.5", {"5", "", "-0.5"}},
        // 100 does not fit "##": printed whole after "%", the rest follows it.
        {"    ##     ##   ###.#", "    %100     %101    12.5", {"%100", "%101", "12.5"}},
        {"  ###.#", "  12.50", {}},              // two decimals where the field has one
        {"  ###.#", "  1 2.5", {}},              // not a number
        {"   ###.##  ", "   142.30", {"142.30"}},  // closing blanks trimmed away
        {"  ###.#x", "  142.3", {}},             // a missing literal is no match
        {"#.###", "0.500", {"0.500"}},
    };
    for (const Case& c : cases) {
        const auto values = RowTemplate(c.tmpl).match(c.line);
        if (c.values.empty()) {
            EXPECT_FALSE(values) << c.line;
        } else {
            ASSERT_TRUE(values) << c.line;
            EXPECT_EQ(*values, c.values) << c.line;
        }
    }
}

TEST(ProgramBReport, EveryTableIsReadFromItsHeadingsAndTemplates) {
    // Excerpt written from the report texts; see report_excerpts.cpp.
    const ParsedReport report = parsed(report_tool_test::programBExcerpt());
    EXPECT_TRUE(report.programB);
    const std::vector<std::string> expected = {
        "generated_coordinates", "nodal_inertia", "supports", "joint_coordinates", "beam_data",
        "lane_loads", "lane_positive_moments", "lane_negative_moments", "lane_shears", "lane_reactions",
        "lane_uniform_load_extents", "lane_nodal_moments", "dead_joint_loads", "dead_concentrated_loads",
        "dead_load_all_members", "dead_uniform_loads", "dead_displacements", "dead_end_forces", "dead_reactions",
        "prestress_moments", "settlement_imposed", "settlement_end_forces", "settlement_reactions"};
    std::vector<std::string> names;
    for (const Table& table : report.tables) names.push_back(table.name);
    EXPECT_EQ(names, expected);

    const auto cell = [&](const char* table, std::size_t row, std::size_t column) {
        return report.find(table)->rows.at(row).at(column);
    };
    EXPECT_EQ(cell("lane_negative_moments", 0, 0), "3");
    EXPECT_EQ(cell("lane_negative_moments", 0, 1), "-1082.6");
    EXPECT_EQ(cell("lane_negative_moments", 0, 2), "right span");
    // Joint 1 has a right side shear only, the last support a left one only.
    EXPECT_EQ(report.find("lane_shears")->rows.front(), (std::vector<std::string>{"1", "", "149.75"}));
    EXPECT_EQ(report.find("lane_shears")->rows.back(), (std::vector<std::string>{"5", "149.75", ""}));
    // The extents name the interior joint of each span: 2 in span 1, 4 in span 2.
    EXPECT_EQ(report.find("lane_uniform_load_extents")->rows.at(1), (std::vector<std::string>{"2", "4", "2.4", "10.0"}));
    EXPECT_EQ(cell("dead_end_forces", 3, 3), "-249.38");
    EXPECT_EQ(cell("dead_joint_loads", 0, 1), "50");
    EXPECT_EQ(cell("settlement_imposed", 0, 1), "-.01");

    const auto failures = report_tool_test::roundTripFailures(report_tool_test::programBExcerpt(), csvByFile(report), false);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

TEST(ProgramCReport, EchoAndBritishTruckTablesAreRead) {
    // Excerpt written from the report texts; see report_excerpts.cpp.
    const std::string text = report_tool_test::programCExcerpt();
    const ParsedReport report = parsed(text);
    EXPECT_EQ(report.bridge.program, ReportProgram::C);
    ASSERT_EQ(report.trucks.size(), 1u);
    EXPECT_EQ(report.trucks[0].name, "HB 45 UNITS");
    EXPECT_EQ(report.find("truck1_moments")->rows.at(1).at(4), "410.0");
    EXPECT_EQ(report.find("truck1_shears")->rows.size(), 3u);
    EXPECT_EQ(report.find("truck1_reactions")->rows.at(1).at(0), "3");
    const auto failures = report_tool_test::roundTripFailures(text, csvByFile(report), true);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

std::string firstLines(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end + 1);
    return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

std::size_t lineOf(const std::string& text, const std::string& line) {
    const std::size_t at = text.find("\n" + line + "\n");
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
}

TEST(DamagedReport, CutShortOrOutOfOrderStopsWithTheLineAndWhatWasExpected) {
    const std::string b = report_tool_test::programBExcerpt();
    const std::size_t nodal = lineOf(b, "  #### LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS ####");
    const std::size_t settlementReactions = lineOf(b, "                        VERTICAL REACTIONS") ;
    struct Case {
        const char* what;
        std::string report;
        std::size_t line;
        const char* message;
    };
    std::string noNodal = b;
    noNodal.erase(noNodal.find("  #### LANE"), noNodal.find(std::string(78, '~')) - noNodal.find("  #### LANE"));
    const Case cases[] = {
        {"an input file, not a report", "TWO SPAN TEST BRIDGE\n5,0,3,0,0\n", 1, "bold-on line"},
        {"cut inside the echo", firstLines(b, 40), 40, "cut short"},
        {"cut inside the nodal moment rows", firstLines(b, nodal + 6), nodal + 6, "nodal moments of joint 4"},
        {"cut after the first dead load reaction", firstLines(b, settlementReactions + 2), settlementReactions + 2,
         "reaction row of support 2"},
        {"the extents without the nodal moments", noNodal, nodal, "the part that follows the extents"},
        {"a truck section missing", [] {
             std::string a = report_tool_test::programBExcerpt();
             a.replace(a.find("TRUCK LOADS=  0 "), 16, "TRUCK LOADS=  1 ");
             return a;
         }(), 0, "expected \"TRUCK MOVES IN ONE FOOT"},
    };
    for (const Case& c : cases) {
        try {
            parsed(c.report);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ReportError& error) {
            if (c.line != 0) {
                EXPECT_EQ(error.lineNumber(), c.line) << c.what << ": " << error.what();
            }
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(DamagedReport, AStoppedRunKeepsTheTablesBeforeItsStop) {
    std::string b = report_tool_test::programBExcerpt();
    b.insert(b.find("                       PRESTRESSING"), "\nRUN STOPPED: input data file \"b.dat\", line 30\n");
    const ParsedReport report = parsed(b);
    ASSERT_TRUE(report.stopMessage);
    EXPECT_NE(report.find("dead_reactions"), nullptr);
    EXPECT_EQ(report.find("prestress_moments"), nullptr);
}

}  // namespace
