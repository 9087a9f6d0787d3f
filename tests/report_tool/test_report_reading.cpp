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
    for (std::size_t i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', i == 0 ? 0 : end + 1);
    return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

// The number (from 1) of the first line that is exactly `line`.
std::size_t lineOf(const std::string& text, const std::string& line) {
    const std::size_t at = text.find("\n" + line + "\n");
    EXPECT_NE(at, std::string::npos) << "no line \"" << line << "\"";
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
}

std::string withLineReplaced(std::string text, const std::string& line, const std::string& by) {
    text.replace(text.find("\n" + line + "\n") + 1, line.size(), by);
    return text;
}

// The report with `lines` inserted before the line that is exactly `before`.
std::string withLinesBefore(std::string text, const std::string& before, const std::string& lines) {
    text.insert(text.find("\n" + before + "\n") + 1, lines);
    return text;
}

const std::string kEchoEnd = "    Beam Moment of Inertia based on average of adj. nodal values";
const std::string kLastLaneReaction = "        JOINT No.  5  REACTION = 149.8";
const std::string kLastNodalRow = "                  5             0.0                     0.0";
const std::string kLastPrestressRow = "       5                0.0                  0.0                  0.0";
const std::string kDeadLoadTitle = "                        BRIDGE DEAD LOAD   ";

// Program B's excerpt with one truck announced: the echo and the line that
// every echo with trucks holds.
std::string withOneTruckAnnounced(const std::string& b) {
    std::string a = withLineReplaced(b, "                         NUMBER OF TRUCK LOADS=  0 ",
                                     "                         NUMBER OF TRUCK LOADS=  1 ");
    return withLinesBefore(a, "                      JOINT COORDINATES (meters)",
                           "           TRUCK MOVES IN ONE FOOT INCREMENTS ACROSS STRUCTURE\n\n");
}

TEST(DamagedReport, CutShortOrOutOfOrderStopsWithTheLineAndWhatWasExpected) {
    const std::string b = report_tool_test::programBExcerpt();
    const std::string c = report_tool_test::programCExcerpt();
    const std::size_t nodal = lineOf(b, "  #### LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS ####");
    const std::size_t settlementReactions = lineOf(b, "                        VERTICAL REACTIONS");
    const std::size_t echoEnd = lineOf(b, kEchoEnd);
    const std::size_t laneEnd = lineOf(b, kLastLaneReaction);
    const std::size_t prestressEnd = lineOf(b, kLastPrestressRow);
    const std::size_t deadTitle = lineOf(b, kDeadLoadTitle);
    const std::string oneTruck = withOneTruckAnnounced(b);
    const std::string stopInside =
        withLinesBefore(b, "                       PRESTRESSING MOMENTS(kN.m)", "\nRUN STOPPED: made up\n");
    struct Case {
        const char* what;
        std::string report;
        std::size_t line;
        std::string message;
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
        // Cut where a part of program B begins: the two empty lines that
        // open the extents after the last lane reaction.
        {"cut between program B's parts, in the empty lines that open the next", firstLines(b, laneEnd + 2), laneEnd + 2,
         "the part that the empty lines after line " + std::to_string(laneEnd) + " begin"},
        {"cut inside a heading: the extents' first line only", firstLines(b, laneEnd + 3), laneEnd + 3,
         "expected \"( for interior points )\""},
        {"cut inside a heading: the dead load's bold title", firstLines(b, deadTitle), deadTitle,
         "bold off (ESC F) after \"BRIDGE DEAD LOAD\""},
        {"cut inside the lines that close the prestressing moments", firstLines(b, prestressEnd + 1), prestressEnd + 1,
         "the second of the two empty lines that close the prestressing moments"},
        // Program A always hands over to program B, which prints its two
        // printer lines whatever the input asks.
        {"program A's part alone, without program B's start", firstLines(b, echoEnd + 1), echoEnd + 1,
         "program B's start (the printer lines ESC t 1 and ESC 6)"},
        {"after the echo when a truck was announced", firstLines(oneTruck, lineOf(oneTruck, kEchoEnd) + 1),
         lineOf(oneTruck, kEchoEnd) + 1, "the section of truck 1 of 1"},
        {"program B's start where a truck was announced", oneTruck, lineOf(oneTruck, kEchoEnd) + 2,
         "the section of truck 1 of 1"},
        {"program C's echo without its truck", firstLines(c, lineOf(c, kEchoEnd) + 1), lineOf(c, kEchoEnd) + 1,
         "the British loading truck section"},
        {"the file ends inside its last line", b.substr(0, b.size() - 1),
         static_cast<std::size_t>(std::count(b.begin(), b.end(), '\n')), "no line end"},
        {"a line no program writes between two parts",
         withLinesBefore(b, std::string(78, '~'), "EDITED BY HAND\n"), nodal + 10,
         "a part of program B's report that may follow the lane loading moments at nodal points, found \"EDITED"},
        // A run that stops writes nothing after its stop line and its
        // explanation: a report that goes on is none the programs wrote.
        {"a stop line with the report going on after it", stopInside, lineOf(stopInside, "RUN STOPPED: made up"),
         "found \"RUN STOPPED: made up\""},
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

TEST(DamagedReport, AReportEndsWhereAPartOfItEnds) {
    // The points at which a complete report may end: there nothing tells a
    // cut from a run whose input asked for no more, and the report reads.
    const std::string b = report_tool_test::programBExcerpt();
    struct Case {
        const char* what;
        std::size_t lines;
        std::size_t tables;  // the excerpt's tables up to there (see ProgramBReport)
    };
    const Case cases[] = {
        {"after program B's start", lineOf(b, "\x1b" "6"), 5},
        {"after the lane loading", lineOf(b, kLastLaneReaction), 5 + 5},
        {"after the nodal moments", lineOf(b, kLastNodalRow), 5 + 7},
        {"after the prestressing moments and their two empty lines", lineOf(b, kLastPrestressRow) + 2, 5 + 7 + 7 + 1},
    };
    for (const Case& c : cases) {
        const ParsedReport report = parsed(firstLines(b, c.lines));
        EXPECT_EQ(report.tables.size(), c.tables) << c.what;
        EXPECT_FALSE(report.stopMessage) << c.what;
    }
}

TEST(StoppedReport, EveryWayARunStopsReadsUpToItsStop) {
    // A stop ends the report with an empty line and "RUN STOPPED: ", wherever
    // the run was; an open line is ended first. The tables before the stop
    // are there; of a table the stop cut short, the rows printed before it
    // when they are printed as read (the echo), else nothing.
    const std::string b = report_tool_test::programBExcerpt();
    const std::string c = report_tool_test::programCExcerpt();
    const std::string stop = "\nRUN STOPPED: input data file \"b.dat\", line 30 (made up)\n";
    const std::size_t laneEnd = lineOf(b, kLastLaneReaction);
    const std::string imposed = "         IMPOSED DISPL.: JOINT NO.  3     AMOUNT -.01 ";
    const std::string supportRow3 = std::string(33, ' ') + "3";  // "###" at column 32
    struct Case {
        const char* what;
        std::string report;
        std::size_t stopLine;
        std::string message;  // the start of the stop message
        const char* lastTable;  // the last table read; empty: none
    };
    const Case cases[] = {
        {"before the echo: the stop alone", stop, 2, "RUN STOPPED: input data file", ""},
        {"inside the heading", firstLines(b, 3) + stop, 5, "RUN STOPPED: ", ""},
        // The echo prints a row as it reads it: the rows before the stop stand.
        {"in the middle of the echo's support table", firstLines(b, lineOf(b, supportRow3)) + stop,
         lineOf(b, supportRow3) + 2, "RUN STOPPED: ", "supports"},
        // A truck's direction is read after its load type is printed.
        {"at a bad truck direction",
         firstLines(c, lineOf(c, "                    LIVE LOAD: HB 45 UNITS") + 1) + stop,
         lineOf(c, "                    LIVE LOAD: HB 45 UNITS") + 3, "RUN STOPPED: ", "beam_data"},
        {"inside a line: the first value of the extents of span 1",
         firstLines(b, laneEnd + 7) + "    0.0\n" + stop, laneEnd + 10, "RUN STOPPED: ", "lane_reactions"},
        {"with the line that explains it",
         firstLines(b, lineOf(b, kEchoEnd) + 1) +
             "\nRUN STOPPED: STRUCTURE UNSTABLE;NO SOLUTION\nno joint is supported: the whole beam can move\n",
         lineOf(b, kEchoEnd) + 3, "RUN STOPPED: STRUCTURE UNSTABLE;NO SOLUTION; no joint is supported", "beam_data"},
        {"program B's unstable structure, which it ends without \"RUN STOPPED\"",
         firstLines(b, lineOf(b, "\x1b" "6")) + "\nSTRUCTURE UNSTABLE;NO SOLUTION\na mechanism\n",
         lineOf(b, "\x1b" "6") + 2, "STRUCTURE UNSTABLE;NO SOLUTION; a mechanism", "beam_data"},
        {"a settlement of a joint that is no support, which ends program B's run",
         firstLines(b, lineOf(b, imposed)) + "COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT\n",
         lineOf(b, imposed) + 1, "COMPONENT OF JOINT", "settlement_imposed"},
        {"before the prestressing", firstLines(b, lineOf(b, "                          5        14.84")) + stop,
         lineOf(b, "                          5        14.84") + 2, "RUN STOPPED: ", "dead_reactions"},
    };
    for (const Case& c : cases) {
        try {
            const ParsedReport report = parsed(c.report);
            ASSERT_TRUE(report.stopMessage) << c.what;
            EXPECT_EQ(report.stopLine, c.stopLine) << c.what;
            EXPECT_EQ(report.stopMessage->rfind(c.message, 0), 0u) << c.what << ": " << *report.stopMessage;
            EXPECT_EQ(report.tables.empty() ? "" : report.tables.back().name, c.lastTable) << c.what;
        } catch (const ReportError& error) {
            ADD_FAILURE() << c.what << ": refused: " << error.what();
        }
    }
    const ParsedReport supports = parsed(firstLines(b, lineOf(b, supportRow3)) + stop);
    EXPECT_EQ(supports.find("supports")->rows.size(), 2u);  // joints 1 and 3 of the supports 1, 3, 5
}

TEST(ProgramBReport, MessagesThatStandInAPartAreReadWithIt) {
    const std::string b = report_tool_test::programBExcerpt();
    const std::string imposed = "         IMPOSED DISPL.: JOINT NO.  3     AMOUNT -.01 ";
    // A settled spring support: the settlement says the spring is ignored
    // before its results.
    const ParsedReport spring =
        parsed(withLineReplaced(b, imposed, imposed + "\n\nSETTLEMENT AT SPRING SUPPORT:SPRING IS IGNORED"));
    EXPECT_NE(spring.find("settlement_reactions"), nullptr);
    // A hinged bridge gets a message, between two empty lines, where the
    // prestressing moments would stand; the settlement follows it.
    const std::size_t from = b.find("\n                       PRESTRESSING MOMENTS(kN.m)\n") + 1;
    const std::size_t to = b.find("                    SETTLEMENT ANALYSIS\n");
    std::string hinged = b;
    hinged.replace(from, to - from, "!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!\n\n");
    const ParsedReport refused = parsed(hinged);
    EXPECT_EQ(refused.find("prestress_moments"), nullptr);
    EXPECT_NE(refused.find("settlement_reactions"), nullptr);
    const std::size_t message = lineOf(hinged, "!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!");
    EXPECT_EQ(parsed(firstLines(hinged, message + 1)).tables.back().name, "dead_reactions");
    try {
        parsed(firstLines(hinged, message));
        ADD_FAILURE() << "the message without its closing empty line was accepted";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.lineNumber(), message) << error.what();
    }
}

}  // namespace
