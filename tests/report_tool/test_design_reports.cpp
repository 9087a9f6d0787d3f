// Design reports of the programs' own runs through the tool: every part and
// table read, in agreement with the results file of the same run; the PDF
// and the web page with their parts and continued tables; damaged design
// reports named by line; and a two-span beam's combination drawn from its
// results file against the combination worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "design/design_report_headings.h"
#include "real_reports.h"
#include "report_tool/design_report_reader.h"
#include "report_tool/diagrams.h"
#include "report_tool/input_file.h"
#include "report_tool/page_layout.h"
#include "report_tool/report_model.h"
#include "report_tool/report_outline.h"
#include "report_tool/results_reader.h"
#include "report_tool/results_tables.h"

namespace {

using namespace bridge::report;
using namespace report_tool_test;
namespace headings = bridge::design_report;

const std::string kTool = REPORT_TOOL_PATH;

// Single quotes let a path with spaces reach the shell as one word. The path itself must hold no
// single quote, which would end the quoting early.
std::string quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

// Holds only the paths. The files stand in the fixture's work folder and go when the suite ends.
struct DesignRun {
    fs::path design;
    fs::path results;
};

// A batch run with the example combinations, writing the design report and
// the results file.
DesignRun runWithCombinations(const fs::path& input, const fs::path& folder, const std::string& program,
                              const std::string& more) {
    fs::create_directories(folder);
    const DesignRun run{folder / "design.txt", folder / "results.json"};
    // The command changes to the folder first, so the relative output names land there, while the
    // input and the combinations are given by paths built on SOURCE_DIR. EXPECT is used because
    // ASSERT needs a function that returns nothing; the paths therefore come back even after a
    // failed run, whose console text is in the failure's message.
    EXPECT_EQ(shell("cd " + quoted(folder) + " && '" + program + "' --input " + quoted(input) +
                    " --report report.txt --results results.json --design-report design.txt --combinations " +
                    quoted(fs::path(SOURCE_DIR) / "examples" / "combinations.json") + " " + more + " > console.txt 2>&1"),
              0)
        << slurp(folder / "console.txt");
    return run;
}

// The programs run once for the whole suite and the tests share their output through runs_. A test
// may read a run's files but must not change them: it writes its own files beside them, under
// names or folders of its own in work_.
class DesignReports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process number in the name keeps two test processes running at once out of each
        // other's files.
        work_ = fs::temp_directory_path() / ("design_reports_test." + std::to_string(getpid()));
        const fs::path examples = fs::path(SOURCE_DIR) / "examples";
        // The key is the example's file name without ".dat"; the agreement test builds the
        // expected input path from it, so the two must stay the same.
        runs_["three_span_bridge"] =
            runWithCombinations(examples / "three_span_bridge.dat", work_ / "three_span_bridge", ORVALDA1_PATH,
                                "--nodal-moments yes --critical-placement --deflections");
#ifdef ORVALDB_PATH
        // This run exists only where the build defines the program's path. A test that names a
        // single run therefore takes "three_span_bridge", and the agreement test loops over
        // whatever runs there are.
        runs_["british_loading_bridge"] = runWithCombinations(
            examples / "british_loading_bridge.dat", work_ / "british_loading_bridge", ORVALDB_PATH, "--deflections");
#endif
    }
    // Everything goes, after a failure too, so a check has to put what is needed to understand it
    // into its message.
    static void TearDownTestSuite() { fs::remove_all(work_); }

    static fs::path work_;
    static std::map<std::string, DesignRun> runs_;
};

fs::path DesignReports::work_;
std::map<std::string, DesignRun> DesignReports::runs_;

// The parser throws on text that is not JSON, and GoogleTest reports that as a failure of the test
// that asked.
nlohmann::json jsonOf(const fs::path& path) { return nlohmann::json::parse(slurp(path)); }

// Throws instead of returning null, so a missing table fails the test with its name. The reference
// comes from the report's own lookup: keep the report in a variable as long as the table is used.
const Table& tableNamed(const ParsedReport& report, const std::string& name) {
    const Table* table = report.find(name);
    if (table == nullptr) throw std::runtime_error("no table " + name);
    return *table;
}

TEST_F(DesignReports, EveryPartAndTableReadsAndAgreesWithTheResultsOfTheSameRun) {
    // With no runs the loop below would pass without checking a thing.
    ASSERT_FALSE(runs_.empty());
    for (const auto& [name, run] : runs_) {
        const ParsedReport report = parseDesignReport(slurp(run.design));
        const nlohmann::json results = jsonOf(run.results);
        EXPECT_EQ(report.source, ReportSource::DesignReport);
        EXPECT_EQ(report.bridge.title, results["model"]["titles"][0].get<std::string>()) << name;
        EXPECT_EQ(report.bridge.inputFile, (fs::path(SOURCE_DIR) / "examples" / (name + ".dat")).string()) << name;

        // The parts in their order, each under its banner.
        std::vector<std::string> parts;
        for (const OutlinePart& part : reportOutline(report).parts) parts.push_back(part.label);
        // Comparing whole vectors checks labels, order and number at once. SERVICE and ULTIMATE
        // are the names of the example combinations, so a change of names there has to be followed
        // here.
        EXPECT_EQ(parts, (std::vector<std::string>{headings::kCombinations, "COMBINATION SERVICE",
                                                   "COMBINATION ULTIMATE", headings::kCorrections,
                                                   headings::kDeflections, headings::kNotAnalysed}))
            << name;

        const nlohmann::json& combinations = results["combinations"];
        // ASSERT, because the loop below uses the same index in both lists and would run past the
        // shorter one.
        ASSERT_EQ(tableNamed(report, "combinations").rows.size(), combinations.size()) << name;
        for (std::size_t c = 0; c < combinations.size(); ++c) {
            // The tables count combinations from 1 and the JSON array from 0: c = 0 gives
            // "combination1_moments".
            const std::string prefix = "combination" + std::to_string(c + 1) + "_";
            const nlohmann::json& combined = combinations[c];
            EXPECT_EQ(tableNamed(report, "combinations").rows[c], (std::vector<std::string>{combined["name"]}));
            // The per-support table has one row for each support, as the reactions have, so both
            // are counted against the reactions' rows.
            EXPECT_EQ(tableNamed(report, prefix + "per_support").rows.size(), combined["reactions"]["rows"].size());
            EXPECT_EQ(tableNamed(report, prefix + "shears").rows.size(), combined["shears"]["rows"].size()) << name;
            EXPECT_EQ(tableNamed(report, prefix + "reactions").rows.size(), combined["reactions"]["rows"].size());
            // Each moment row holds the combined extremes the results file
            // gives, to the design report's one decimal: the point, its
            // joint where it is one, x, the maximum and the minimum.
            const Table& moments = tableNamed(report, prefix + "moments");
            const nlohmann::json& rows = combined["moments"]["rows"];
            ASSERT_EQ(moments.rows.size(), rows.size()) << name;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // The index of the maximum. Without a joint the cells are point, x, maximum,
                // minimum, so it is 2; with a joint every cell after the point moves one to the
                // right and it is 3. The minimum follows it in both cases.
                const std::size_t first = rows[r]["joint"].is_null() ? 2 : 3;
                const auto& words = moments.rows[r];
                EXPECT_EQ(words.at(0), std::to_string(rows[r]["point"].get<int>())) << name;
                // Rounding to one decimal moves a value by 0.05 at most: 1258.046875 prints as
                // 1258.0, which is 0.047 away. The extra 1e-6 leaves room for binary fractions
                // when a value lies right at the half.
                EXPECT_NEAR(std::stod(words.at(first)), rows[r]["maxMoment"].get<double>(), 0.05 + 1e-6) << name << " row " << r;
                EXPECT_NEAR(std::stod(words.at(first + 1)), rows[r]["minMoment"].get<double>(), 0.05 + 1e-6)
                    << name << " row " << r;
            }
        }
        if (results.contains("liveLoadDeflections")) {
            const Table& deflections = tableNamed(report, "live_load_deflections");
            ASSERT_EQ(deflections.rows.size(), results["liveLoadDeflections"]["rows"].size()) << name;
            for (std::size_t r = 0; r < deflections.rows.size(); ++r) {
                // The ratio is the row's last cell and is compared as text, with no tolerance: the
                // report and the results file must print it alike.
                EXPECT_EQ(deflections.rows[r].back(), results["liveLoadDeflections"]["rows"][r]["ratioText"]) << name;
            }
        }
    }
}

TEST_F(DesignReports, ThePdfAndTheWebPageShowItsLinesPartsAndContinuedTables) {
    // at() throws if the run is missing, where [] would quietly add one with empty paths.
    const DesignRun& run = runs_.at("three_span_bridge");
    const std::string text = slurp(run.design);
    const ParsedReport report = parseDesignReport(text);
    // Pages of 66 lines; a table that runs on repeats its heading there; a
    // part starts on the page of its first table's first row.
    const std::vector<PrintedPage> pages = printedPages(report);
    ASSERT_GT(pages.size(), 1u);
    std::size_t continued = 0;
    // A page holds the lines from first up to but not including end, so a line equal to end
    // belongs to the next page. A line on no page gives pages.size(), which is no page's index.
    const auto pageOf = [&](std::size_t line) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (line >= pages[p].first && line < pages[p].end) return p;
        }
        return pages.size();
    };
    for (const PrintedPage& page : pages) {
        // The repeated heading takes up room too: a page's own lines and the heading lines put
        // above them must fit the limit together.
        EXPECT_LE(page.end - page.first + page.continuedHeading.size(), static_cast<std::size_t>(kLinesPerPage));
        if (page.continuedHeading.empty()) continue;
        ++continued;
        EXPECT_NE(page.continuedHeading.front().text.find(kContinuedMark), std::string::npos);
    }
    EXPECT_GT(continued, 0u) << "the tables at every result point run over a page";
    for (const Table& table : report.tables) {
        // A heading must not be left at the foot of a page with its first row overleaf.
        EXPECT_EQ(pageOf(table.headingLine), pageOf(table.firstRowLine)) << table.name;
    }

    const fs::path pdf = work_ / "design.pdf";
    ASSERT_EQ(shell("'" + kTool + "' pdf " + quoted(run.design) + " " + quoted(pdf) + " 2>/dev/null"), 0);
    // The PDF is checked through its extracted text, so pdftotext must be installed where the
    // tests run.
    ASSERT_EQ(shell("pdftotext -layout " + quoted(pdf) + " " + quoted(work_ / "design.pdf.txt")), 0);
    const std::string printed = slurp(work_ / "design.pdf.txt");
    // Each search starts where the last heading was found, so the headings must come in this
    // order; the moments' heading, for one, is looked for only after COMBINATION SERVICE. Once one
    // is missing the position is npos and the later searches fail as well, so the first failure is
    // the one to read.
    std::size_t at = 0;
    for (const std::string& heading : {std::string(headings::kTitle), std::string(headings::kCombinations),
                                      std::string("COMBINATION SERVICE"), std::string(headings::kMoments),
                                      std::string("COMBINATION ULTIMATE"), std::string(headings::kCorrections),
                                      std::string(headings::kDeflections), std::string(headings::kEnd)}) {
        at = printed.find(heading, at);
        EXPECT_NE(at, std::string::npos) << heading << " in its place";
    }
    // The total printed in the PDF must be the number of pages that printedPages gave above, which
    // ties the two paginations together.
    EXPECT_NE(printed.find("page 1 of " + std::to_string(pages.size())), std::string::npos);

    const fs::path page = work_ / "design.html";
    ASSERT_EQ(shell("'" + kTool + "' html " + quoted(run.design) + " " + quoted(page) + " 2>/dev/null"), 0);
    const std::string html = slurp(page);
    // A table's anchor is its name; a part's is "part-" and its label in lower case with hyphens,
    // so COMBINATION SERVICE becomes part-combination-service.
    for (const char* link : {"href=\"#combinations\"", "href=\"#part-combination-service\"",
                             "href=\"#combination1_moments\"", "href=\"#combination2_reactions\"",
                             "href=\"#live_load_deflections\""}) {
        EXPECT_NE(html.find(link), std::string::npos) << link;
    }
    EXPECT_NE(html.find("<h2 class=\"l\" id=\"part-combination-ultimate\">COMBINATION ULTIMATE</h2>"), std::string::npos);

    // On a terminal it is the file itself.
    ASSERT_EQ(shell("'" + kTool + "' view --attributes never " + quoted(run.design) + " > " + quoted(work_ / "view.txt")), 0);
    EXPECT_EQ(slurp(work_ / "view.txt"), text);
}

TEST_F(DesignReports, ADamagedDesignReportIsNamedByLineAndNothingIsWritten) {
    const std::string text = slurp(runs_.at("three_span_bridge").design);
    const fs::path folder = work_ / "damaged";
    fs::create_directories(folder);
    // Cut inside the first combination's moments, after its first row.
    const std::size_t moments = text.find(std::string(headings::kMomentColumns) + "\n");
    ASSERT_NE(moments, std::string::npos);
    // The search starts past the column line and its line end, at the first row, and finds that
    // row's end. The added 1 keeps the line end in the cut text, so the file stops between two
    // lines and the fault is the missing rest, not an open line.
    const std::size_t cut = text.find('\n', moments + std::string(headings::kMomentColumns).size() + 1) + 1;
    // The kept text ends with a line end, so its line ends number its lines and the count is the
    // number of the last one, which the message names.
    const std::size_t cutLines = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(cut), '\n'));
    std::ofstream(folder / "cut.txt", std::ios::binary) << text.substr(0, cut);
    // A column heading changed.
    std::string altered = text;
    const std::size_t columns = altered.find(headings::kPerSpanColumns);
    // Five characters replace five, so only the words change and not the length of the line.
    altered.replace(columns, 5, " ZONE");
    // The line ends before this place count the full lines above it; 1 more gives the line itself.
    // The cut above needs no such step because it falls after a line end.
    const std::size_t alteredLine =
        static_cast<std::size_t>(std::count(altered.begin(), altered.begin() + static_cast<long>(columns), '\n')) + 1;
    std::ofstream(folder / "altered.txt", std::ios::binary) << altered;
    // Drops just the final line end, leaving the last line open.
    std::ofstream(folder / "open.txt", std::ios::binary) << text.substr(0, text.size() - 1);
    // The line under the corrections' and the deflections' headings and
    // their rules replaced: the message names every line that may stand
    // there.
    const auto afterHeading = [&text](const char* heading, const std::string& with) {
        std::string changed = text;
        std::string headingLine = "\n";
        headingLine.append(heading).append("\n");
        const std::size_t at = changed.find(headingLine) + 1;
        // The inner search finds the end of the heading's line, the outer one the end of the rule
        // below it; 1 further is the start of the line to replace. That line keeps its line end,
        // so the numbering below it stays as it was.
        const std::size_t line = changed.find('\n', changed.find('\n', at) + 1) + 1;
        changed.replace(line, changed.find('\n', line) - line, with);
        return std::make_pair(changed, std::count(changed.begin(), changed.begin() + static_cast<long>(line), '\n') + 1);
    };
    const auto [corrections, correctionsLine] = afterHeading(headings::kCorrections, " None.");
    std::ofstream(folder / "corrections.txt", std::ios::binary) << corrections;
    const auto [deflections, deflectionsLine] = afterHeading(headings::kDeflections, " None.");
    std::ofstream(folder / "deflections.txt", std::ios::binary) << deflections;

    // The message is a piece that the error output must contain, not the whole of it.
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // The pdf and html cases share this output name, so one check for its absence at the end
    // covers them all.
    const std::string out = quoted(folder / "out.pdf");
    const Case cases[] = {
        {"pdf " + quoted(folder / "cut.txt") + " " + out, 1,
         "is not a design report these programs wrote, or it is cut short: line " + std::to_string(cutLines) +
             ": the report ends here, cut short: expected the heading \"" + headings::kShears + "\""},
        {"html " + quoted(folder / "altered.txt") + " " + out, 1,
         "line " + std::to_string(alteredLine) + ": expected the column heading \"" + headings::kPerSpanColumns},
        {"view " + quoted(folder / "open.txt"), 1, "the file ends inside this line (it has no line end): cut short"},
        {"html " + quoted(folder / "corrections.txt") + " " + out, 1,
         "line " + std::to_string(correctionsLine) + ": expected the column heading of the corrections, \"" +
             headings::kNoCriticalPlacement + "\" or \"" + headings::kNoCorrections + "\""},
        {"html " + quoted(folder / "deflections.txt") + " " + out, 1,
         "line " + std::to_string(deflectionsLine) + ": expected the column heading of the live load deflections, \"" +
             headings::kNoDeflections + "\" or \"" + headings::kNoDeflectionEnvelope + "\""},
        {"csv " + quoted(runs_.at("three_span_bridge").design) + " " + quoted(folder / "csv"), 1,
         "is a design report: csv reads a report or a results file"},
        {"plot " + quoted(runs_.at("three_span_bridge").design) + " " + quoted(folder / "plots"), 1,
         "is a design report: plot reads a report or a results file"},
    };
    for (const Case& c : cases) {
        const fs::path err = folder / "stderr.txt";
        EXPECT_EQ(shell("'" + kTool + "' " + c.arguments + " > /dev/null 2> " + quoted(err)), c.status) << c.arguments;
        EXPECT_NE(slurp(err).find(c.message), std::string::npos) << c.arguments << ": " << slurp(err);
    }
    // Looked at after all the cases: a refused command must leave neither an output file nor an
    // output folder behind.
    for (const char* absent : {"out.pdf", "csv", "plots"}) EXPECT_FALSE(fs::exists(folder / absent)) << absent;
}

TEST_F(DesignReports, ACombinationOnTwoSpansIsDrawnAsWorkedByHand) {
    // Two equal spans L = 20 m, constant EI, dead load w = 10 kN/m, one axle
    // P = 100 kN, a point at each midspan; ULTIMATE = 1.25 (0.9) x dead +
    // 1.75 x (1 + 0.33) x truck, the live factor 2.3275.
    // Dead load: M_B = -w L^2 / 8 = -500 kN.m; at midspan of span 1,
    // R_A = 3 w L / 8 = 75 kN, M = 75 x 10 - 10 x 10^2 / 2 = 250 kN.m.
    // Truck, with the axle on the midspan point (critical placement): the
    // three-moment equation gives M_B = -P a (L^2 - a^2) / (4 L^2) =
    // -100 x 10 x 300 / 1600 = -187.5, so M = P L / 4 + M_B / 2 = 500 -
    // 93.75 = 406.25 kN.m, the peak of the point's influence line.
    // Truck at the support: M_B is least at a = L / sqrt(3) = 11.547 m,
    // the one-foot grid's nearest 38 ft = 11.5824 m; no axle on a result
    // point does better (a = 10 m gives -187.5).
    //   max at midspan = 1.25 x 250 + 2.3275 x 406.25 = 1258.046875
    //   min at support = 1.25 x (-500) + 2.3275 x M_B(11.5824)
    const fs::path folder = work_ / "two_spans";
    fs::create_directories(folder);
    // This input states the bridge worked by hand above. Spans, load and axle here, the worked
    // figures and the expected values below have to change together.
    std::ofstream(folder / "bridge.dat") << "TWO EQUAL SPANS, A COMBINATION\n2 X 20 M, W = 10 KN/M, ONE 100 KN AXLE\n"
                                            "3,0,3,0,1\nSYMMETRY JOINT,3\nLANE LOADING,N\nDEAD LOAD,Y\n"
                                            "PRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,1\nCOORDINATE LINES,1\n"
                                            "3,1,0,20\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,1\n1,3,0.5\n"
                                            "SUPPORTS\n1\n2\n3\nAXLE,1\nLR\n100\nDEAD LOAD DISPLACEMENTS,Y\n10,0,0\n";
    // The dead load's smaller factor must not govern at either place checked: its +250 raises the
    // maximum at midspan and its -500 lowers the minimum at the support, so 1.25 gives the extreme
    // in both (312.5 against 225 at midspan).
    std::ofstream(folder / "combinations.json")
        << R"({"combinations": [{"name": "ULTIMATE", "deadLoad": {"max": 1.25, "min": 0.90}, "prestress": 0,)"
        << R"( "settlement": 0, "liveLoad": 1.75, "dynamicAllowance": 0.33, "liveLoadFrom": "trucks"}]})";
    // Critical placement is what sets the axle right on the midspan point. The one-foot grid comes
    // no nearer to 10 m than 33 ft = 10.0584 m and would miss the influence line's peak.
    ASSERT_EQ(shell("cd " + quoted(folder) + " && '" + std::string(ORVALDA1_PATH) +
                    "' --input bridge.dat --report report.txt --results results.json --critical-placement"
                    " --combinations combinations.json --quiet"),
              0);
    ASSERT_EQ(shell("'" + kTool + "' plot " + quoted(folder / "results.json") + " " + quoted(folder / "plots") + " 2>/dev/null"), 0);
    EXPECT_TRUE(fs::exists(folder / "plots" / "combination1_moments.png"));
    EXPECT_TRUE(fs::exists(folder / "plots" / "combination1_shears.png"));

    InputFile file((folder / "results.json").string());
    // The pictures are only checked to exist; the values are read from diagrams built here, in the
    // test's own process, from the same results file.
    const std::vector<Diagram> diagrams = buildDiagrams(reportOfResults(readResults(file.stream(), {})));
    const auto found = std::find_if(diagrams.begin(), diagrams.end(),
                                    [](const Diagram& d) { return d.name == "combination1_moments"; });
    ASSERT_NE(found, diagrams.end());
    EXPECT_EQ(found->title, "Combination ULTIMATE, moments");
    // Finds a plotted point within 1 mm of x and does not interpolate, so x must be one of the
    // series' own points; any other place throws.
    const auto at = [](const Series& series, double x) {
        for (std::size_t i = 0; i < series.x.size(); ++i) {
            if (std::fabs(series.x[i] - x) < 1e-3) return series.y[i];
        }
        throw std::runtime_error("no point at " + std::to_string(x));
    };
    const double a = 38 * 0.3048;
    // The formula above with L^2 = 400 and 4 L^2 = 1600, which gives about -192.45 kN.m, a little
    // below the -187.5 of an axle at midspan.
    const double supportMoment = -100 * a * (400 - a * a) / 1600;
    EXPECT_NEAR(at(found->series[0], 10), 1.25 * 250 + 1.75 * 1.33 * 406.25, 0.01);
    // Series 0 holds the maxima and series 1 the minima. The expected value is -625 - 2.3275 x
    // 192.45, about -1072.92 kN.m.
    EXPECT_NEAR(at(found->series[1], 20), 1.25 * -500 + 1.75 * 1.33 * supportMoment, 0.01);
    // The minimum at the support is what the plot labels as the lowest.
    const DiagramLayout layout = layoutDiagram(*found, kDiagramWidth, kDiagramHeight);
    // The expected text is made from the plotted value, not the hand-worked one, so a difference
    // within the tolerance above cannot change the last printed digit. The order of the labels
    // does not matter.
    EXPECT_TRUE(std::any_of(layout.extremes.begin(), layout.extremes.end(), [&](const ExtremeLabel& label) {
        return label.text == labelNumber(at(found->series[1], 20), 2) + " at 20.00 m";
    }));
}

}  // namespace
