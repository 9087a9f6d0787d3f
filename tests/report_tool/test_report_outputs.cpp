// The tool on real reports of the programs: round trips of every table into
// CSV, the terminal text against the C library's code page conversion, the
// PDF's text and pages, the web page in headless Chromium, and what it does
// with a report that does not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "real_reports.h"
#include "report_tool/diagrams.h"
#include "report_tool/output_folder.h"
#include "report_tool/pdf_document.h"
#include "report_tool/report_error.h"
#include "report_tool/report_model.h"
#include "round_trip.h"

namespace {

using namespace bridge::report;
using namespace report_tool_test;

const std::string kTool = REPORT_TOOL_PATH;

TEST_F(RealReports, EveryNumberOfEveryTableInTheCsvIsTheReportsNumber) {
#ifdef ORVALDB_PATH
    EXPECT_TRUE(reports_.count("british_loading_bridge")) << "program C's example report is missing";
#endif
    for (const auto& [name, report] : reports_) {
        const fs::path folder = work_ / name / "csv";
        const fs::path said = work_ / name / "csv.stderr";
        ASSERT_EQ(shell("'" + kTool + "' csv '" + report.string() + "' '" + folder.string() + "' 2> '" +
                        said.string() + "'"),
                  0)
            << name;
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".csv") files[entry.path().filename()] = slurp(entry.path());
        }
        for (const std::string& failure : report_tool_test::roundTripFailures(slurp(report), files, isBritish(name))) {
            ADD_FAILURE() << name << ": " << failure;
        }
        // What it wrote, on a line of its own; the folder's list of its files.
        EXPECT_EQ(slurp(said), "orvald-report: wrote " + std::to_string(files.size()) + " CSV files to \"" +
                                   folder.string() + "\"\n")
            << name;
        std::string list;
        for (const auto& [file, text] : files) list += file + "\n";
        EXPECT_EQ(slurp(folder / kFileListName).substr(slurp(folder / kFileListName).find('\n') + 1), list) << name;
        if (name == "three_span_bridge") {
            // The echo's five tables (generated coordinates, nodal inertia,
            // supports, joint coordinates, beam data; no hinges), four per
            // truck, the lane loading's seven (with its extents and nodal
            // moments), the dead load's four (load on all members,
            // displacements, end forces, reactions), the prestressing's one
            // and the settlement's four: 5 + 2 x 4 + 7 + 4 + 1 + 4.
            EXPECT_EQ(files.size(), 29u);
            // 21 joints and one point inside each of 20 members; every joint
            // once and the two interior supports twice; four supports.
            EXPECT_EQ(report_tool_test::csvRows(files["truck2_moments.csv"]).size(), 1u + 41u);
            EXPECT_EQ(report_tool_test::csvRows(files["truck2_shears.csv"]).size(), 1u + 23u);
            EXPECT_EQ(report_tool_test::csvRows(files["truck2_reactions.csv"]).size(), 1u + 4u);
            EXPECT_EQ(report_tool_test::csvRows(files["truck1_moments.csv"]).front().at(4), "max moment (kN.m)");
            // Program B's dead load and settlement: 20 members of two ends each.
            EXPECT_EQ(report_tool_test::csvRows(files["dead_end_forces.csv"]).size(), 1u + 40u);
            EXPECT_EQ(report_tool_test::csvRows(files["settlement_displacements.csv"]).size(), 1u + 21u);
            // The prestressing table up to the joint of symmetry.
            EXPECT_EQ(report_tool_test::csvRows(files["prestress_moments.csv"]).size(), 1u + 11u);
        }
        if (name == "gerber_bridge") {
            // The echo's six tables (the hinges among them), one truck's four,
            // the dead load's seven (joint loads, concentrated loads, load on
            // all members, the heading of additional uniform loads printed
            // without rows, displacements, end forces, reactions) and the
            // settlement's four.
            EXPECT_EQ(files.size(), 6u + 4u + 7u + 4u);
            EXPECT_EQ(report_tool_test::csvRows(files["dead_concentrated_loads.csv"]).size(), 1u + 2u);
        }
        if (name == "british_loading_bridge") {
            // The same 15 joints as the three-span example, its one truck.
            EXPECT_EQ(report_tool_test::csvRows(files["truck1_moments.csv"]).size(), 1u + 29u);
            EXPECT_EQ(report_tool_test::csvRows(files["truck1_shears.csv"]).size(), 1u + 18u);
        }
        if (name == "prestress_two_spans") {
            EXPECT_TRUE(files.count("prestress_moments.csv"));
        }
    }
}

TEST_F(RealReports, TerminalTextIsTheCodePageConversionWithoutPrinterSequences) {
    ASSERT_TRUE(haveCommand("iconv"));
    for (const auto& [name, report] : reports_) {
        const fs::path viewed = work_ / name / "view.txt";
        const fs::path reference = work_ / name / "iconv.txt";
        ASSERT_EQ(shell("'" + kTool + "' view '" + report.string() + "' > '" + viewed.string() + "'"), 0);
        ASSERT_EQ(shell("iconv -f CP437 -t UTF-8 '" + report.string() + "' | sed 's/\\x1b\\(E\\|F\\|-1\\|-0\\|t1\\|6\\)//g' > '" +
                        reference.string() + "'"),
                  0);
        EXPECT_EQ(slurp(viewed), slurp(reference)) << name;
    }
    const std::string text = slurp(work_ / "three_span_bridge" / "view.txt");
    EXPECT_NE(text.find("AXLE LOADS(kN) \u00bb \u00bb"), std::string::npos);
    EXPECT_NE(text.find("UP ON LEFT SIDE \u2320 \u2588\u2588 \u2321"), std::string::npos);
}

// The headings of the tables, in the order of the report.
std::vector<std::string> headingsInReport(const std::string& reportText) {
    const char* const candidates[] = {
        "JOINT COORDINATES (meters)", "GENERATED COORDINATES", "NODAL INERTIA PROPERTIES",
        "MEMBERS WITH FLEXURAL HINGES", "SPRING CONSTANT (kN/meter)", "JOINT COORDINATES(meters)", "BEAM DATA",
        "LIVE LOAD TYPE", "MAXIMUM AND MINIMUM MOMENTS", "MAXIMUM AND MINIMUM SHEARS",
        "MAXIMUM AND MINIMUM VERTICAL REACTIONS", "LANE LOADING", "POSITIVE MOMENT (kN.m)", "NEGATIVE MOMENT (kN.m)",
        "MAX SHEAR (kN) AT ROADWAY SUPPTS", "MAXIMUM REACTIONS (kN)", "START & END OF UNIFORM LOADS",
        // pdftotext reads the nodal heading's "MAXIMUM", between two double
        // blanks, as a column of its own, after the next line's "JT No.".
        "MOMENTS (kN.m) AT NODAL POINTS", "BRIDGE DEAD LOAD", "JOINT DISPLACEMENTS (JOINT,DY,DMZ)",
        "MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)", "VERTICAL REACTIONS", "PRESTRESSING MOMENTS(kN.m)",
        "SETTLEMENT ANALYSIS"};
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const char* heading : candidates) {
        for (std::size_t at = reportText.find(heading); at != std::string::npos; at = reportText.find(heading, at + 1)) {
            // "VERTICAL REACTIONS" also ends the truck tables' heading.
            if (std::string(heading) == "VERTICAL REACTIONS" && reportText.compare(at - 12, 12, "AND MINIMUM ") == 0) continue;
            found.emplace_back(at, heading);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> headings;
    for (const auto& entry : found) headings.push_back(entry.second);
    return headings;
}

TEST_F(RealReports, PdfTextHoldsEveryTableHeadingInOrderOnPagesOfSixtySixLines) {
    ASSERT_TRUE(haveCommand("pdftotext")) << "poppler-utils: the test command installs it";
    for (const auto& [name, report] : reports_) {
        if (name != "three_span_bridge" && name != "british_loading_bridge") continue;  // the shipped examples
        const std::vector<std::string> headings = headingsInReport(slurp(report));
        ASSERT_GE(headings.size(), 6u + 4u) << name;  // the echo's tables and a truck's at least
        for (const char* paper : {"a4", "letter"}) {
            const fs::path pdf = work_ / (name + "." + paper + ".pdf");
            ASSERT_EQ(shell("'" + kTool + "' pdf --paper " + paper + " '" + report.string() + "' '" + pdf.string() + "'"), 0);
            ASSERT_EQ(shell("pdftotext '" + pdf.string() + "' '" + pdf.string() + ".txt'"), 0);
            // pdftotext separates words by single blanks: compare with the runs of
            // blanks closed up.
            std::string text = slurp(pdf.string() + ".txt");
            std::string squeezed;
            for (const char c : text) {
                const char d = c == '\n' ? ' ' : c;
                if (!(d == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += d;
            }
            std::size_t at = 0;
            for (const std::string& heading : headings) {
                std::string wanted;
                for (const char c : heading) {
                    if (!(c == ' ' && !wanted.empty() && wanted.back() == ' ')) wanted += c;
                }
                const std::size_t next = squeezed.find(wanted, at);
                ASSERT_NE(next, std::string::npos) << name << ", " << paper << ": \"" << heading << "\" missing or out of order";
                at = next + 1;
            }
            EXPECT_NE(squeezed.find("Moment envelope, truck 1", at), std::string::npos) << "diagrams follow the report";

            // Pages: the report's 66-line pages, then the diagrams two to a page.
            const ParsedReport parsed = parseReport(decodeReport(slurp(report)));
            const std::size_t textPages = printedPages(parsed).size();
            const std::size_t diagramPages = diagramPageCount(buildDiagrams(parsed).size());
            EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\f')), textPages + diagramPages) << paper;
        }
    }
}

TEST_F(RealReports, PagesHoldSixtySixLinesAndNeverPartAHeadingFromItsFirstRow) {
    for (const auto& [name, report] : reports_) {
        const ParsedReport parsed = parseReport(decodeReport(slurp(report)));
        const std::vector<PrintedPage> pages = printedPages(parsed);
        ASSERT_FALSE(pages.empty()) << name;
        // Every line of the report once, in order, page after page; a
        // repeated heading counts among the page's 66 lines.
        EXPECT_EQ(pages.front().first, 0u) << name;
        EXPECT_EQ(pages.back().end, parsed.lines.size()) << name;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_GT(pages[p].end, pages[p].first) << name;
            EXPECT_LE(pages[p].continuedHeading.size() + (pages[p].end - pages[p].first),
                      static_cast<std::size_t>(kLinesPerPage))
                << name << " page " << p + 1;
            if (p + 1 < pages.size()) {
                EXPECT_EQ(pages[p].end, pages[p + 1].first) << name;
            }
        }
        auto pageOf = [&](std::size_t line) {
            return std::find_if(pages.begin(), pages.end(), [line](const PrintedPage& page) { return line < page.end; }) -
                   pages.begin();
        };
        for (const Table& table : parsed.tables) {
            std::size_t heading = table.headingLine;
            while (heading < table.firstRowLine && parsed.lines[heading].isBlank()) ++heading;
            EXPECT_EQ(pageOf(heading), pageOf(table.firstRowLine)) << name << ": " << table.name;
        }
    }
}

TEST_F(RealReports, DeadLoadDiagramFollowsTheStaticsOfThePrintedEndForces) {
    // Two 10 m spans under w = 12 kN/m: end reactions 3/8 wL = 45 kN, so
    // M(x) = 45 x - 6 x^2 in span 1: 75 kN.m at 5 m, 84.4 at 3.75 m (the
    // peak, 9/128 wL^2), -wL^2/8 = -150 over the middle support; symmetric.
    const ParsedReport parsed = parseReport(decodeReport(slurp(reports_.at("dead_two_spans"))));
    const auto diagrams = buildDiagrams(parsed);
    const auto moments = std::find_if(diagrams.begin(), diagrams.end(),
                                      [](const Diagram& d) { return d.name == "dead_moments"; });
    ASSERT_NE(moments, diagrams.end());
    const Series& curve = moments->series.at(0);
    auto at = [&](double x) {
        for (std::size_t i = 0; i < curve.x.size(); ++i) {
            if (std::abs(curve.x[i] - x) < 1e-9) return curve.y[i];
        }
        ADD_FAILURE() << "no point at x = " << x;
        return 0.0;
    };
    EXPECT_NEAR(at(0), 0, 0.01);
    EXPECT_NEAR(at(3.75), 84.375, 0.05);
    EXPECT_NEAR(at(5), 75, 0.05);
    EXPECT_NEAR(at(10), -150, 0.05);
    EXPECT_NEAR(at(15), 75, 0.05);
    EXPECT_NEAR(at(20), 0, 0.05);
    ASSERT_EQ(moments->supports.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(moments->supports[s].x, 10.0 * static_cast<double>(s));
        EXPECT_EQ(moments->supports[s].kind, BeamSupport::Kind::Rigid);
    }
}

TEST_F(RealReports, WebPageRendersInChromiumWithItsHeadingsAndDiagrams) {
    ASSERT_TRUE(haveCommand("chromium")) << "Debian's chromium: the test command installs it";
    const fs::path report = reports_.at("two_trucks");
    const fs::path page = work_ / "page.html";
    ASSERT_EQ(shell("'" + kTool + "' html '" + report.string() + "' '" + page.string() + "'"), 0);
    const fs::path dom = work_ / "dom.html";
    const fs::path shot = work_ / "shot.png";
    ASSERT_EQ(shell(chromium(work_ / "profile1") + " --dump-dom 'file://" + page.string() + "' > '" + dom.string() +
                    "' 2>/dev/null"),
              0);
    ASSERT_EQ(shell(chromium(work_ / "profile2") + " --window-size=1000,7000 --screenshot='" + shot.string() +
                    "' 'file://" + page.string() + "' >/dev/null 2>&1"),
              0);

    // The rendered page's text holds every heading, in the report's order,
    // after the table of contents.
    const std::string text = slurp(dom);
    std::size_t at = text.find("</nav>");
    ASSERT_NE(at, std::string::npos) << "no table of contents";
    for (std::string heading : headingsInReport(slurp(report))) {
        if (const std::size_t amp = heading.find('&'); amp != std::string::npos) heading.replace(amp, 1, "&amp;");
        const std::size_t next = text.find(heading, at);
        ASSERT_NE(next, std::string::npos) << "\"" << heading << "\" missing or out of order";
        at = next + 1;
    }
    // Truck 2's shear diagram right after its table, before its reactions.
    const std::size_t shears = text.rfind("MAXIMUM AND MINIMUM SHEARS");
    const std::size_t diagram = text.find("Shear envelope, truck 2", shears);
    EXPECT_NE(diagram, std::string::npos);
    EXPECT_LT(diagram, text.rfind("MAXIMUM AND MINIMUM VERTICAL REACTIONS"));

    // The screenshot: the contents on top, then the report's text with the
    // diagrams' maximum (red) and minimum (blue) curves, each after its
    // table, so the text goes on below the last one; the page ends inside
    // the shot.
    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int height = cairo_image_surface_get_height(image);
    const PixelCount links = pixelsNear(image, 0x0000EE, 60, 0, 400);
    const PixelCount text_ = pixelsNear(image, 0x000000, 60, 0, height);
    const PixelCount red = pixelsNear(image, 0xC0392B, 40, 0, height);
    const PixelCount blue = pixelsNear(image, 0x1F5FA8, 40, 0, height);
    const PixelCount bottom = pixelsNear(image, 0xFFFFFF, 0, height - 100, height);
    const PixelCount textAfter = pixelsNear(image, 0x000000, 60, red.lastRow + 1, height);
    cairo_surface_destroy(image);
    EXPECT_GT(links.count, 1000u) << "no table of contents at the top of the page";
    EXPECT_GT(text_.count, 2000u) << "no text on the page";
    EXPECT_GT(red.count, 2000u) << "no maximum curve drawn";
    EXPECT_GT(blue.count, 2000u) << "no minimum curve drawn";
    EXPECT_GT(red.firstRow, text_.firstRow) << "the diagrams should follow their tables' text";
    EXPECT_GT(textAfter.count, 500u) << "the diagrams should stand among the report's tables, not after them";
    EXPECT_EQ(bottom.count, 1000u * 100u) << "the page runs past the screenshot";
}

TEST_F(RealReports, AReportThatDoesNotReadIsNamedByLineAndNothingIsWritten) {
    const std::string full = slurp(reports_.at("three_span_bridge"));
    // Cut inside the second truck's shear table.
    const std::size_t cut = full.find("      3       10.0", full.find("LIVE LOAD TYPE 2"));
    ASSERT_NE(cut, std::string::npos);
    const fs::path folder = work_ / "damaged";
    fs::create_directories(folder);
    std::ofstream(folder / "cut.txt", std::ios::binary) << full.substr(0, cut);
    const std::size_t cutLine = static_cast<std::size_t>(std::count(full.begin(), full.begin() + static_cast<long>(cut), '\n'));
    fs::copy_file(SOURCE_DIR "/examples/three_span_bridge.dat", folder / "input.dat");

    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string cutReport = std::string("'").append((folder / "cut.txt").string()) + "'";
    const Case cases[] = {
        {"csv " + cutReport + " '" + (folder / "csv").string() + "'", 1, "line " + std::to_string(cutLine) + ": the report ends here"},
        {"html " + cutReport + " '" + (folder / "out.html").string() + "'", 1, "cut short"},
        {"pdf '" + (folder / "input.dat").string() + "' '" + (folder / "out.pdf").string() + "'", 1, "line 1: expected the bold-on line"},
        {"plot '" + (folder / "missing.txt").string() + "' '" + (folder / "plots").string() + "'", 3, "cannot open the report"},
        {"html " + cutReport + " " + cutReport, 1, "cut short"},
        {"view", 2, "REPORT is required"},
    };
    for (const Case& c : cases) {
        const fs::path err = folder / "stderr.txt";
        EXPECT_EQ(shell("'" + kTool + "' " + c.arguments + " > /dev/null 2> '" + err.string() + "'"), c.status) << c.arguments;
        EXPECT_NE(slurp(err).find(c.message), std::string::npos) << c.arguments << ": " << slurp(err);
    }
    // Nothing was written: no output, no temporary, and both inputs unchanged.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cut.txt", "input.dat", "stderr.txt"}));
    EXPECT_EQ(slurp(folder / "cut.txt"), full.substr(0, cut));

    // The report itself is never an output, even when it reads: the command
    // line names what cannot be written.
    const fs::path whole = folder / "whole.txt";
    fs::copy_file(reports_.at("three_span_bridge"), whole);
    EXPECT_EQ(shell("'" + kTool + "' html '" + whole.string() + "' '" + whole.string() + "' 2>/dev/null"), 2);
    EXPECT_EQ(slurp(whole), full);
}

// The report's lines, each with its line end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return lines;
}

std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line + "\n");
    EXPECT_NE(at, lines.end()) << "no line \"" << line << "\"";
    return static_cast<std::size_t>(at - lines.begin());
}

TEST_F(RealReports, TheExamplesCutAtEveryLineReadOnlyWhereAPartEndsAndStoppedAnywhere) {
    // The three-span report holds trucks, lane loading with its nodal
    // moments, dead load, prestressing (its table, or on a hinged bridge the
    // message that refuses it) and settlement. A report may end where a part
    // that an input could ask to be the last one ends: program B's start
    // (ESC 6), the lane loading (two empty lines open the extents after it),
    // the nodal moments (one empty line opens the sign convention), the dead
    // load (one empty line opens the prestressing part), the prestressing
    // part (with its closing empty lines, right before the settlement) and
    // the settlement. Cut anywhere else it is refused; with a stop appended,
    // it reads wherever it was cut.
    const std::vector<std::string> three = linesOf(slurp(reports_.at("three_span_bridge")));
    const std::string refused = "!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!\n";
    const bool hinged = std::find(three.begin(), three.end(), refused) != three.end();
    const std::set<std::size_t> threeEnds = {
        indexOf(three, "\x1b" "6") + 1,
        indexOf(three, "     START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT") - 2,
        indexOf(three, std::string(78, '~')) - 1,
        indexOf(three, hinged ? refused.substr(0, refused.size() - 1) : "                       PRESTRESSING MOMENTS(kN.m)") - 1,
        indexOf(three, "                    SETTLEMENT ANALYSIS"),
        three.size()};
    // Program C's report ends with its one truck's reactions, and only there.
    const std::vector<std::string> british = linesOf(slurp(reports_.at("british_loading_bridge")));
    for (const auto& [lines, ends] : {std::pair{three, threeEnds}, std::pair{british, std::set{british.size()}}}) {
        std::string prefix;
        for (std::size_t count = 1; count <= lines.size(); ++count) {
            prefix += lines[count - 1];
            bool reads = true;
            try {
                parseReport(decodeReport(prefix));
            } catch (const ReportError&) {
                reads = false;
            }
            EXPECT_EQ(reads, ends.count(count) == 1) << "cut after line " << count << ": " << lines[count - 1];
            try {
                const ParsedReport stopped = parseReport(decodeReport(prefix + "\nRUN STOPPED: made up\n"));
                EXPECT_EQ(stopped.stopLine, count + 2);
            } catch (const ReportError& error) {
                ADD_FAILURE() << "stopped after line " << count << ": refused: " << error.what();
            }
        }
    }
}

// The entries of a folder, sorted.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RealReports, AFolderOfOutputsHoldsOneReportsFilesAndNothingElse) {
    const fs::path folder = work_ / "one_folder";
    const std::string three = reports_.at("three_span_bridge").string();
    const std::string two = reports_.at("two_trucks").string();
    const auto tool = [&](const std::string& command, const std::string& report) {
        return shell("'" + kTool + "' " + command + " '" + report + "' '" + folder.string() + "' 2> '" +
                     (work_ / "one_folder.stderr").string() + "'");
    };
    // The files two_trucks gives in a folder of its own.
    ASSERT_EQ(shell("'" + kTool + "' csv '" + two + "' '" + (work_ / "two_alone").string() + "' 2>/dev/null"), 0);
    const std::vector<std::string> twoAlone = entriesOf(work_ / "two_alone");

    // A second report's tables replace the first's: none of the first stays.
    ASSERT_EQ(tool("csv", three), 0);
    EXPECT_EQ(entriesOf(folder).size(), 1u + 29u);  // the list and the 29 tables
    ASSERT_EQ(tool("csv", two), 0);
    EXPECT_EQ(entriesOf(folder), twoAlone);
    EXPECT_FALSE(fs::exists(folder / "dead_end_forces.csv"));  // two_trucks has no dead load
    EXPECT_EQ(slurp(folder / "truck1_moments.csv"), slurp(work_ / "two_alone" / "truck1_moments.csv"));
    // Diagrams over tables: the tables go.
    ASSERT_EQ(tool("plot", three), 0);
    for (const std::string& name : entriesOf(folder)) {
        const std::string extension = fs::path(name).extension();
        EXPECT_TRUE(name == kFileListName || extension == ".svg" || extension == ".png") << name;
    }
    EXPECT_TRUE(fs::exists(folder / "dead_moments.svg"));

    // Any file the tool did not write there: refused, naming it, and the
    // folder left exactly as it was.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string named;
    };
    const Case cases[] = {
        {"a file of the user's", [&] { std::ofstream(folder / "notes.txt") << "mine"; }, "\"notes.txt\", which"},
        {"a table the list does not name", [&] { std::ofstream(folder / "truck9_moments.csv") << "x"; },
         "\"truck9_moments.csv\""},
        {"a folder", [&] { fs::create_directory(folder / "keep"); }, "\"keep\""},
        {"a list that names a file elsewhere",
         [&] { std::ofstream(folder / kFileListName, std::ios::app) << "../outside.csv\n"; },
         std::string("\"") + kFileListName + "\", whose line \"../outside.csv\""},
    };
    for (const Case& c : cases) {
        const fs::path copy = work_ / "one_folder.before";
        fs::remove_all(copy);
        fs::copy(folder, copy, fs::copy_options::recursive);
        c.spoil();
        const std::vector<std::string> before = entriesOf(folder);
        EXPECT_EQ(tool("csv", two), 2) << c.what;
        const std::string said = slurp(work_ / "one_folder.stderr");
        EXPECT_NE(said.find(c.named), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(entriesOf(folder), before) << c.what;
        EXPECT_EQ(slurp(folder / "dead_moments.svg"), slurp(copy / "dead_moments.svg")) << c.what;
        fs::remove_all(folder);
        fs::rename(copy, folder);
    }
    // A folder of tables written before the tool kept its list is not its own.
    const fs::path older = work_ / "older_tables";
    fs::create_directories(older);
    std::ofstream(older / "truck1_moments.csv") << "joint\n";
    EXPECT_EQ(shell("'" + kTool + "' csv '" + two + "' '" + older.string() + "' 2>/dev/null"), 2);
    EXPECT_EQ(entriesOf(older), std::vector<std::string>{"truck1_moments.csv"});
}

TEST_F(RealReports, ADeviceOrAPipeIsWrittenDirectlyAndItsWriteErrorsAreReported) {
    // A named pipe: the page goes through it, and the pipe stays a pipe.
    const fs::path folder = work_ / "direct";
    fs::create_directories(folder);
    const fs::path fifo = folder / "page.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string report = reports_.at("three_span_bridge").string();
    const std::string page = "'" + fifo.string() + "'";
    // The readers give up after a while: a tool that replaced the pipe
    // would leave them waiting for a writer that never comes.
    EXPECT_EQ(shell("timeout 30 cat " + page + " > '" + (folder / "read.html").string() + "' & '" + kTool + "' html '" + report +
                    "' " + page + " 2>/dev/null; status=$?; wait; exit $status"),
              0);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_NE(slurp(folder / "read.html").find("</html>"), std::string::npos);
    // A reader that goes away after 100 bytes: the write error is the tool's
    // file error, the page (several hundred kB with its diagrams) far longer
    // than a pipe holds.
    const fs::path said = folder / "stderr.txt";
    EXPECT_EQ(shell("timeout 30 head -c 100 " + page + " > /dev/null & '" + kTool + "' html '" + report + "' " + page + " 2> '" +
                    said.string() + "'; status=$?; wait; exit $status"),
              3);
    EXPECT_NE(slurp(said).find("cannot write \"" + fifo.string() + "\": Broken pipe"), std::string::npos) << slurp(said);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // A device that is full (a twin of /dev/full, made where only it can be
    // harmed, should the tool ever replace a device again).
    const fs::path full = folder / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "no device can be made here";
    EXPECT_EQ(shell("'" + kTool + "' pdf '" + report + "' '" + full.string() + "' 2> '" + said.string() + "'"), 3);
    EXPECT_NE(slurp(said).find("No space left on device"), std::string::npos) << slurp(said);
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"full", "page.html", "read.html", "stderr.txt"}));
}

TEST_F(RealReports, TheTextToAPipeWhoseReaderWentAwayIsAWriteError) {
    // Standard output is a named pipe whose one reader closed it before the
    // tool started: its first write fails, whatever the text's length. The
    // tool says so and ends with its file error, not silently by SIGPIPE.
    const fs::path folder = work_ / "reader_gone";
    fs::create_directories(folder);
    const fs::path fifo = folder / "gone";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path said = folder / "stderr.txt";
    EXPECT_EQ(shell("exec 7<>'" + fifo.string() + "' 8>'" + fifo.string() + "' 7<&-; '" + kTool +
                    "' view --attributes never '" + reports_.at("three_span_bridge").string() + "' >&8 2> '" +
                    said.string() + "'"),
              3);
    EXPECT_EQ(slurp(said), "orvald-report: cannot write the report to standard output: Broken pipe\n");
}

TEST_F(RealReports, AStoppedRunsReportGoesThroughEveryCommandWithTheNoteOnALineOfItsOwn) {
    // A stop before the echo leaves the stop alone on the report.
    const fs::path folder = work_ / "stopped";
    fs::create_directories(folder);
    const fs::path report = folder / "report.txt";
    const std::string stopLine =
        "RUN STOPPED: input data file \"cr.dat\", line 2 (counts): expected an integer joint count, found the end of the file";
    std::ofstream(report, std::ios::binary) << "\n" << stopLine << "\n";
    const std::string note = "orvald-report: note: the run stopped (\"" + report.string() + "\", line 2: " + stopLine +
                             "); the tables are those the report holds before its stop\n";
    const fs::path both = folder / "both.txt";
    ASSERT_EQ(shell("'" + kTool + "' view --attributes never '" + report.string() + "' > '" + both.string() + "' 2>&1"), 0);
    EXPECT_EQ(slurp(both), "\n" + stopLine + "\n" + note);
    for (const char* command : {"html", "pdf", "csv", "plot"}) {
        const fs::path out = folder / (std::string("out.") + command);
        EXPECT_EQ(shell("'" + kTool + "' " + command + " '" + report.string() + "' '" + out.string() + "' 2> '" +
                        both.string() + "'"),
                  0)
            << command;
        EXPECT_TRUE(fs::exists(out)) << command;
        const std::string said = slurp(both);
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), note.size())), note) << command << ": " << said;
    }
    EXPECT_EQ(entriesOf(folder / "out.csv"), std::vector<std::string>{kFileListName});
}

TEST_F(RealReports, AnOutputReplacedThroughALinkOrOverAFileKeepsTheLinkAndThePermissions) {
    // The tool puts its files in place as the programs put their reports: a
    // name that is a link is replaced where the link points, and a file it
    // replaces keeps its permissions.
    const fs::path folder = work_ / "replaced";
    fs::create_directories(folder / "elsewhere");
    const fs::path target = folder / "elsewhere" / "page.html";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, folder / "page.html");
    const std::string report = reports_.at("three_span_bridge").string();
    ASSERT_EQ(shell("'" + kTool + "' html '" + report + "' '" + (folder / "page.html").string() + "'"), 0);
    EXPECT_TRUE(fs::is_symlink(folder / "page.html"));
    EXPECT_NE(slurp(target).find("<html"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
