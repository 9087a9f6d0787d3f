// The tool on the programs' own results files: every table and diagram of
// a report read the same from the results file of the same run, within the
// report's rounding; the influence lines of a joint against closed forms;
// the critical placement and the deflection envelope of the 20 m span; a
// results file through a pipe; and what the tool does with a file the
// command does not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "real_reports.h"
#include "report_tool/diagram_parts.h"
#include "report_tool/diagrams.h"
#include "report_tool/influence_diagrams.h"
#include "report_tool/input_file.h"
#include "report_tool/report_model.h"
#include "report_tool/results_reader.h"
#include "report_tool/results_tables.h"
#include "round_trip.h"

namespace {

using namespace bridge::report;
using namespace report_tool_test;

const std::string kTool = REPORT_TOOL_PATH;

std::string quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

// A batch run of a program on an input: its report and its results file,
// with every design option that goes to the results file.
struct ProgramRun {
    fs::path report;
    fs::path results;
    int status = 0;
};

ProgramRun runProgram(const fs::path& input, const fs::path& folder) {
    fs::create_directories(folder);
    ProgramRun run{folder / "report.txt", folder / "results.json", 0};
    const bool british = isProgramCInput(input);
#ifdef ORVALDB_PATH
    const std::string program = british ? ORVALDB_PATH : ORVALDA1_PATH;
#else
    if (british) return {};
    const std::string program = ORVALDA1_PATH;
#endif
    run.status = shell("cd " + quoted(folder) + " && '" + program + "' --input " + quoted(input) + " --report report.txt" +
                       " --results results.json --critical-placement --deflections --influence-lines" +
                       (british ? "" : " --nodal-moments yes") + " > console.txt 2>&1");
    return run;
}

ResultsDocument readResultsAt(const fs::path& path, const InfluenceWanted& wanted) {
    InputFile file(path.string());
    return readResults(file.stream(), wanted);
}

ParsedReport readReportAt(const fs::path& path) { return parseReport(decodeReport(slurp(path))); }

const Diagram& named(const std::vector<Diagram>& diagrams, const std::string& name) {
    const auto found = std::find_if(diagrams.begin(), diagrams.end(), [&](const Diagram& d) { return d.name == name; });
    if (found == diagrams.end()) throw std::runtime_error("no diagram " + name);
    return *found;
}

class ResultsRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work_ = fs::temp_directory_path() / ("results_outputs_test." + std::to_string(getpid()));
        fs::create_directories(work_);
        for (const char* folder : {"examples", "tests/fixtures"}) {
            for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / folder)) {
                if (entry.path().extension() != ".dat") continue;
                const ProgramRun run = runProgram(entry.path(), work_ / entry.path().stem());
                if (!run.report.empty() && fs::exists(run.report) && fs::exists(run.results)) {
                    runs_[entry.path().stem().string()] = run;
                }
            }
        }
    }
    static void TearDownTestSuite() { fs::remove_all(work_); }

    static fs::path work_;
    static std::map<std::string, ProgramRun> runs_;
};

fs::path ResultsRuns::work_;
std::map<std::string, ProgramRun> ResultsRuns::runs_;

std::map<std::string, std::string> csvFilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".csv") files[entry.path().filename()] = slurp(entry.path());
    }
    return files;
}

// Half a unit of the last digit a printed value shows: "12.5" 0.05, "0.00"
// 0.005, "170" 0.5.
double halfLastDigit(const std::string& printed) {
    const std::size_t point = printed.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// The tables the design values add, which a report does not print.
bool isDesignTable(const std::string& file) {
    for (const char* piece : {"_critical.csv", "_deflections.csv", "influence_", "_point_", "combination",
                              "live_load_deflections"}) {
        if (file.find(piece) != std::string::npos) return true;
    }
    return false;
}

TEST_F(ResultsRuns, EveryTableOfTheReportReadsTheSameFromTheResultsFileWithinTheReportsRounding) {
    ASSERT_TRUE(runs_.count("three_span_bridge") && runs_.count("twenty_metre_span"));
#ifdef ORVALDB_PATH
    ASSERT_TRUE(runs_.count("british_loading_bridge"));
#endif
    for (const auto& [name, run] : runs_) {
        const fs::path fromReport = work_ / name / "csv_report";
        const fs::path fromResults = work_ / name / "csv_results";
        ASSERT_EQ(shell("'" + kTool + "' csv " + quoted(run.report) + " " + quoted(fromReport) + " 2>/dev/null"), 0)
            << name;
        ASSERT_EQ(shell("'" + kTool + "' csv " + quoted(run.results) + " " + quoted(fromResults) + " 2>/dev/null"), 0)
            << name;
        const auto printed = csvFilesIn(fromReport);
        const auto exact = csvFilesIn(fromResults);
        for (const auto& [file, text] : printed) {
            const auto found = exact.find(file);
            if (found == exact.end()) {
                ADD_FAILURE() << name << ": no " << file << " from the results file";
                continue;
            }
            const auto rows = csvRows(text);
            const auto values = csvRows(found->second);
            EXPECT_EQ(values.front(), rows.front()) << name << " " << file << ": the header";
            ASSERT_EQ(values.size(), rows.size()) << name << " " << file;
            for (std::size_t r = 1; r < rows.size(); ++r) {
                ASSERT_EQ(values[r].size(), rows[r].size()) << name << " " << file << " row " << r;
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    const std::string& p = rows[r][c];
                    const std::string& v = values[r][c];
                    const std::string where = name + " " + file + " row " + std::to_string(r) + " column " +
                                              rows.front()[c] + ": printed " + p + ", results " + v;
                    const std::string digits = !p.empty() && p[0] == '%' ? p.substr(1) : p;
                    char* end = nullptr;
                    const double number = std::strtod(digits.c_str(), &end);
                    const bool numeric = !digits.empty() && *end == '\0';
                    if (!numeric) {
                        EXPECT_EQ(v, p) << where;
                        continue;
                    }
                    // A value past the printed field shows "%" before it:
                    // it has no last digit to hold it to.
                    if (p[0] == '%') continue;
                    ASSERT_FALSE(v.empty()) << where;
                    EXPECT_LE(std::fabs(std::strtod(v.c_str(), nullptr) - number), halfLastDigit(p) * (1 + 1e-6) + 1e-9)
                        << where;
                }
            }
        }
        // Beside the report's tables only the design values'.
        for (const auto& [file, text] : exact) {
            if (!printed.count(file)) {
                EXPECT_TRUE(isDesignTable(file)) << name << ": " << file;
            }
        }
    }
    // An influence line's heading names its point's x to the millimetre:
    // point 4 of the three spans is midway between joints 2 and 3, at
    // 5 + 2.5 = 7.5 m, whatever last digit the float x has.
    const auto lines = csvRows(slurp(work_ / "three_span_bridge" / "csv_results" / "influence_moments.csv"));
    EXPECT_EQ(lines.front().at(4), "point 4 at 7.5 m (kN.m/kN)");
}

// A curve's value at x, straight between its points (the first of two at
// the same x).
double valueAt(const Series& series, double x) {
    for (std::size_t i = 0; i + 1 < series.x.size(); ++i) {
        if (x < series.x[i] || x > series.x[i + 1]) continue;
        const double span = series.x[i + 1] - series.x[i];
        return span <= 0 ? series.y[i] : series.y[i] + (series.y[i + 1] - series.y[i]) * (x - series.x[i]) / span;
    }
    return series.y.empty() ? 0 : (x < series.x.front() ? series.y.front() : series.y.back());
}

TEST_F(ResultsRuns, EveryDiagramOfTheReportIsDrawnAlikeFromTheResultsFile) {
    for (const auto& [name, run] : runs_) {
        const ParsedReport report = readReportAt(run.report);
        const ParsedReport results = reportOfResults(readResultsAt(run.results, {}));
        const std::vector<Diagram> printed = buildDiagrams(report);
        const std::vector<Diagram> exact = buildDiagrams(results);
        for (const Diagram& diagram : printed) {
            const Diagram& other = named(exact, diagram.name);
            EXPECT_EQ(other.title, diagram.title) << name;
            // Without the echo's joint table a report gives the joints' x
            // as its truck tables print them, to 0.1 m.
            EXPECT_NEAR(other.xFirst, diagram.xFirst, 0.05 + 1e-9) << name << " " << diagram.name;
            EXPECT_NEAR(other.xLast, diagram.xLast, 0.05 + 1e-9) << name << " " << diagram.name;
            ASSERT_EQ(other.supports.size(), diagram.supports.size()) << name << " " << diagram.name;
            for (std::size_t s = 0; s < diagram.supports.size(); ++s) {
                EXPECT_EQ(other.supports[s].kind, diagram.supports[s].kind) << name << " " << diagram.name;
                EXPECT_NEAR(other.supports[s].x, diagram.supports[s].x, 0.05 + 1e-9) << name << " " << diagram.name;
            }
            EXPECT_EQ(other.hingeX.size(), diagram.hingeX.size()) << name << " " << diagram.name;
            ASSERT_GE(other.series.size(), diagram.series.size()) << name << " " << diagram.name;
            for (std::size_t k = 0; k < diagram.series.size(); ++k) {
                const Series& p = diagram.series[k];
                const Series& v = other.series[k];
                const std::string where = name + " " + diagram.name + " " + p.label;
                if (p.printedY.empty() || p.printedY.front().empty()) {
                    // A curve worked out from printed end forces (the dead
                    // load's moment between the joints) is sampled where its
                    // shear passes zero, which the round-off moves, and
                    // carries the round-off along the member: it is held
                    // to a thousandth of its range wherever the report's is.
                    double range = 0;
                    for (const double y : p.y) range = std::max(range, std::fabs(y));
                    for (std::size_t i = 0; i < p.y.size(); ++i) {
                        EXPECT_NEAR(valueAt(v, p.x[i]), p.y[i], 1e-3 * range + 0.01) << where << " at " << p.x[i];
                    }
                    continue;
                }
                ASSERT_EQ(v.y.size(), p.y.size()) << where;
                for (std::size_t i = 0; i < p.y.size(); ++i) {
                    EXPECT_NEAR(v.y[i], p.y[i], halfLastDigit(p.printedY[i]) * (1 + 1e-6) + 1e-9) << where << " point " << i;
                    EXPECT_NEAR(v.x[i], p.x[i], 0.05 + 1e-9) << where << " point " << i;
                }
            }
        }
    }
}

TEST_F(ResultsRuns, CriticalPlacementOnTheTwentyMetreSpanIsDrawnAsMarkersWhereTheSteppedGridMissedThePeak) {
    // One 100 kN axle on a 20 m simple span, moment points every 2.5 m: with
    // the axle on the point x the moment there is P x (L - x) / L: 218.75,
    // 375, 468.75, 500 at midspan, and the same on the other side; the
    // stepped one-foot grid misses each by more than the report's 0.05.
    const ProgramRun& run = runs_.at("twenty_metre_span");
    const std::vector<Diagram> diagrams = buildDiagrams(reportOfResults(readResultsAt(run.results, {})));
    const Diagram& moments = named(diagrams, "truck1_moments");
    ASSERT_EQ(moments.series.size(), 3u) << "the stepped maximum and minimum, the critical maxima";
    const Series& critical = moments.series[2];
    EXPECT_EQ(critical.style, Series::Style::Markers);
    EXPECT_EQ(critical.label, "maximum, an axle on the point");
    ASSERT_EQ(critical.x.size(), 7u);
    for (std::size_t i = 0; i < critical.x.size(); ++i) {
        const double x = 2.5 * static_cast<double>(i + 1);
        EXPECT_NEAR(critical.x[i], x, 1e-5);
        EXPECT_NEAR(critical.y[i], 100 * x * (20 - x) / 20, 5e-4) << "at " << x;
        // Symmetric: the point as far from the other end has the same.
        EXPECT_NEAR(critical.y[i], critical.y[critical.x.size() - 1 - i], 5e-4);
        // Above the stepped maximum there.
        EXPECT_GT(critical.y[i], moments.series[0].y[i + 1] + 0.05);
    }
    // Drawn: the critical colour at midspan's 500, labelled.
    const DiagramLayout layout = layoutDiagram(moments, kDiagramWidth, kDiagramHeight);
    EXPECT_TRUE(std::any_of(layout.extremes.begin(), layout.extremes.end(),
                            [](const ExtremeLabel& label) { return label.text == "500.00 at 10.00 m"; }));
    EXPECT_TRUE(std::any_of(layout.legendEntries.begin(), layout.legendEntries.end(),
                            [](const LegendEntry& entry) { return entry.mark == LegendEntry::Mark::Marker; }));
    cairo_surface_t* image = pngImage(diagramPng(moments));
    const auto pixel = [](double points) { return static_cast<int>(std::lround(points * kPngScale)); };
    const double x = layout.px(10);
    const double y = layout.py(500);
    EXPECT_GT(pixelsNear(image, kCriticalMaxColour, 30, pixel(y - 6), pixel(y + 6), pixel(x - 6), pixel(x + 6)).count, 10u);
    cairo_surface_destroy(image);
}

TEST_F(ResultsRuns, TheTruckDeflectionEnvelopeOfTheTwentyMetreSpanSagsByPLCubedOver48EI) {
    // P = 100 kN, L = 20 m, E = 30000 MPa = 3e7 kN/m2, I = 0.5 m4: with the
    // axle at midspan the midspan sags P L^3 / (48 E I) = 8e5 / 7.2e8 m =
    // 1.1111 mm. The stepped axle stands within half a foot of midspan,
    // where the sag changes only to second order (0.00004 mm).
    const ProgramRun& run = runs_.at("twenty_metre_span");
    const std::vector<Diagram> diagrams = buildDiagrams(reportOfResults(readResultsAt(run.results, {})));
    const Diagram& deflections = named(diagrams, "truck1_deflections");
    EXPECT_EQ(deflections.yLabel, "deflection (mm)");
    EXPECT_EQ(deflections.signConvention, "positive: upward; a sag is negative, drawn below the zero line");
    const Series& minimum = deflections.series[1];
    const auto midspan = std::find_if(minimum.x.begin(), minimum.x.end(), [](double x) { return std::fabs(x - 10) < 1e-4; });
    ASSERT_NE(midspan, minimum.x.end());
    const double sag = minimum.y[static_cast<std::size_t>(midspan - minimum.x.begin())];
    EXPECT_NEAR(sag, -1e3 * 100 * 20 * 20 * 20 / (48 * 3e7 * 0.5), 1e-3);
    const DiagramLayout layout = layoutDiagram(deflections, kDiagramWidth, kDiagramHeight);
    EXPECT_GT(layout.py(sag), layout.py(0)) << "a sag is drawn below the zero line";
}

TEST_F(ResultsRuns, ADeflectionDiagramLabelsNoZeroAtASupportBesideItsPeaks) {
    // Every envelope of deflections is zero at the supports: a label there
    // would say nothing and hide the line. A line that is zero throughout
    // keeps its one label.
    std::size_t drawn = 0;
    for (const auto& [name, run] : runs_) {
        for (const Diagram& diagram : buildDiagrams(reportOfResults(readResultsAt(run.results, {})))) {
            if (!diagram.name.ends_with("_deflections")) continue;
            ++drawn;
            const bool zeroThroughout = std::any_of(diagram.series.begin(), diagram.series.end(), [](const Series& s) {
                return std::all_of(s.y.begin(), s.y.end(), [](double y) { return labelNumber(y, 2) == "0.00"; });
            });
            if (zeroThroughout) continue;
            for (const ExtremeLabel& label : layoutDiagram(diagram, kDiagramWidth, kDiagramHeight).extremes) {
                EXPECT_FALSE(label.text.starts_with("0.00 at")) << name << ", " << diagram.name << ": " << label.text;
            }
        }
    }
    EXPECT_GT(drawn, 3u) << "the trucks', the lane's, the dead load's and the settlement's";
}

// An input data file of program A with one truck of one 100 kN axle and
// only the truck envelopes: `joints` joints `spacing` m apart from x = 0,
// supports at `supports`, constant EI, `intermediatePoints` in each member.
std::string oneAxleInput(const std::string& title, int joints, double spacing, const std::vector<int>& supports,
                         int intermediatePoints) {
    std::ostringstream text;
    text << title << "\nCONSTANT EI\n" << joints << ",0," << supports.size() << ",0,1\nSYMMETRY JOINT," << joints
         << "\nLANE LOADING,N\nDEAD LOAD,N\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS," << intermediatePoints
         << "\nCOORDINATE LINES,1\n" << joints << ",1,0," << spacing << "\nMODULUS OF ELASTICITY (MPa)\n30000\n"
         << "INERTIA GROUPS,1\n1," << joints << ",0.5\nSUPPORTS\n";
    for (const int joint : supports) text << joint << "\n";
    text << "AXLE,1\nLR\n100\n";
    return text.str();
}

// The influence lines a results file of that input gives for the joint,
// made by the tool's plot, whose PNG files must be there too.
std::vector<Diagram> influenceOf(const fs::path& folder, const std::string& input, int joint) {
    fs::create_directories(folder);
    std::ofstream(folder / "bridge.dat") << input;
    EXPECT_EQ(shell("cd " + quoted(folder) + " && '" + std::string(ORVALDA1_PATH) +
                    "' --input bridge.dat --report report.txt --results results.json --influence-lines --quiet"),
              0);
    EXPECT_EQ(shell("'" + kTool + "' plot " + quoted(folder / "results.json") + " " + quoted(folder / "plots") +
                    " --influence " + std::to_string(joint) + " 2>/dev/null"),
              0);
    const ResultsDocument results =
        readResultsAt(folder / "results.json", {.lines = InfluenceWanted::Lines::OfJoints, .joints = {joint}});
    std::vector<Diagram> diagrams = influenceDiagrams(results, reportOfResults(results), joint, {});
    for (const Diagram& diagram : diagrams) {
        EXPECT_TRUE(fs::exists(folder / "plots" / (diagram.name + ".png"))) << diagram.name;
        EXPECT_TRUE(fs::exists(folder / "plots" / (diagram.name + ".svg"))) << diagram.name;
    }
    return diagrams;
}

bool labelled(const Diagram& diagram, const std::string& text) {
    const DiagramLayout layout = layoutDiagram(diagram, kDiagramWidth, kDiagramHeight);
    return std::any_of(layout.extremes.begin(), layout.extremes.end(),
                       [&](const ExtremeLabel& label) { return label.text == text; });
}

TEST_F(ResultsRuns, TheInfluenceLinesOfASimpleSpansMidspanJointAreThoseOfStatics) {
    // L = 20 m, the joint at c = 10 m. A unit load at a: the moment at c is
    // a (L - c) / L for a <= c and c (L - a) / L beyond, peaking at
    // c (L - c) / L = 5 kN.m per kN with the load on the joint; the shear
    // beside it is -a / L left of the load and 1 - a / L right of it.
    const std::vector<Diagram> diagrams =
        influenceOf(work_ / "influence_simple", oneAxleInput("A SIMPLE SPAN", 3, 10, {1, 3}, 1), 2);
    ASSERT_EQ(diagrams.size(), 2u) << "the moment and the shears: joint 2 is no support";
    const Series& moment = diagrams[0].series.at(0);
    ASSERT_GT(moment.x.size(), 60u) << "a grid of feet over 20 m";
    for (std::size_t i = 0; i < moment.x.size(); ++i) {
        const double a = moment.x[i];
        EXPECT_NEAR(moment.y[i], a <= 10 ? a * (20 - 10) / 20 : 10 * (20 - a) / 20, 2e-5) << "load at " << a;
    }
    EXPECT_TRUE(labelled(diagrams[0], "5.000 at 10.00 m"));
    // The line is nowhere below zero: its ends get no "lowest" label.
    EXPECT_EQ(layoutDiagram(diagrams[0], kDiagramWidth, kDiagramHeight).extremes.size(), 1u);
    EXPECT_EQ(diagrams[0].yLabel, "moment (kN.m per kN)");
    ASSERT_EQ(diagrams[0].supports.size(), 2u);
    EXPECT_EQ(diagrams[0].supports[1].x, 20.0);
    // The shears: a load at 10 m stands on the joint and is carried by
    // member 1, the member on its left: both shears count it, -0.5.
    ASSERT_EQ(diagrams[1].series.size(), 2u);
    for (const Series& shear : diagrams[1].series) {
        for (std::size_t i = 0; i < shear.x.size(); ++i) {
            const double a = shear.x[i];
            EXPECT_NEAR(shear.y[i], a <= 10 ? -a / 20 : 1 - a / 20, 2e-5) << shear.label << ", load at " << a;
        }
    }
}

TEST_F(ResultsRuns, TheSupportMomentLineOfTwoEqualSpansIsTheThreeMomentEquations) {
    // Two spans L = 20 m, constant EI, the middle support B at joint 2. A
    // unit load at a in span 1: the three-moment equation with M_A = M_C = 0
    // gives 2 M_B (L + L) = -a (L^2 - a^2) / L, so
    //   M_B = -a (L^2 - a^2) / (4 L^2),
    // and the same mirrored in span 2 (a' = 2L - a). Its peak is at
    // a = L / sqrt(3) = 11.547 m: -L / (6 sqrt(3)) = -1.9245 kN.m per kN;
    // the one-foot grid's nearest position is 38 ft = 11.5824 m.
    const std::vector<Diagram> diagrams =
        influenceOf(work_ / "influence_two_spans", oneAxleInput("TWO EQUAL SPANS", 3, 20, {1, 2, 3}, 3), 2);
    ASSERT_EQ(diagrams.size(), 3u) << "the moment, the shears and the reaction of support 2";
    const auto supportMoment = [](double a) {
        const double L = 20;
        const double s = a <= L ? a : 2 * L - a;
        return -s * (L * L - s * s) / (4 * L * L);
    };
    const Series& moment = diagrams[0].series.at(0);
    for (std::size_t i = 0; i < moment.x.size(); ++i) {
        EXPECT_NEAR(moment.y[i], supportMoment(moment.x[i]), 5e-5) << "load at " << moment.x[i];
    }
    const double grid = 38 * 0.3048;
    EXPECT_TRUE(labelled(diagrams[0], labelNumber(supportMoment(grid), 3) + " at 11.58 m"));
    EXPECT_NEAR(*std::min_element(moment.y.begin(), moment.y.end()), -20 / (6 * std::sqrt(3.0)), 2e-4);
    EXPECT_EQ(diagrams[2].name, "influence_joint2_reaction");
    EXPECT_TRUE(labelled(diagrams[2], "1.000 at 20.00 m"));
    // A reaction's line of one sign is marked at its peak only, not at the
    // zero of the end support.
    EXPECT_FALSE(labelled(diagrams[2], "0.000 at 0.00 m"));
}

TEST_F(ResultsRuns, AResultsFileReadsThroughAPipeAsFromTheFile) {
    // The file is opened once: its first bytes tell what it is and are read
    // again from memory, so a pipe gives the same tables.
    const ProgramRun& run = runs_.at("three_span_bridge");
    const fs::path folder = work_ / "piped";
    ASSERT_EQ(shell("cat " + quoted(run.results) + " | '" + kTool + "' csv /dev/stdin " + quoted(folder / "csv") +
                    " 2>/dev/null"),
              0);
    ASSERT_EQ(shell("cat " + quoted(run.report) + " | '" + kTool + "' csv /dev/stdin " + quoted(folder / "report") +
                    " 2>/dev/null"),
              0);
    EXPECT_EQ(csvFilesIn(folder / "csv"), csvFilesIn(work_ / "three_span_bridge" / "csv_results"));
    EXPECT_EQ(csvFilesIn(folder / "report"), csvFilesIn(work_ / "three_span_bridge" / "csv_report"));
}

TEST_F(ResultsRuns, AFileTheCommandDoesNotReadIsNamedAndNothingIsWritten) {
    const fs::path folder = work_ / "refused";
    fs::create_directories(folder);
    const ProgramRun& run = runs_.at("twenty_metre_span");
    const ProgramRun& three = runs_.at("three_span_bridge");
    // A results file cut in the middle, and one of another format.
    const std::string json = slurp(run.results);
    std::ofstream(folder / "cut.json", std::ios::binary) << json.substr(0, json.size() / 2);
    std::ofstream(folder / "other.json", std::ios::binary) << "{\"format\": \"another\"}\n";
    // A results file written without --influence-lines.
    ASSERT_EQ(shell("cd " + quoted(folder) + " && '" + std::string(ORVALDA1_PATH) + "' --input '" SOURCE_DIR
                    "/tests/fixtures/twenty_metre_span.dat' --report plain.txt --results plain.json --quiet"),
              0);
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string out = quoted(folder / "out");
    const Case cases[] = {
        {"html " + quoted(run.results) + " " + quoted(folder / "out.html"), 1,
         "is a results file: html reads a report or a design report"},
        {"view " + quoted(run.results), 1, "is a results file: view reads a report or a design report"},
        {"plot " + quoted(run.report) + " " + out + " --influence 1", 1,
         "is a report: plot --influence reads a results file"},
        {"plot " + quoted(run.results) + " " + out + " --influence 3", 2, "--influence 3: the bridge has joints 1 to 2"},
        {"plot " + quoted(folder / "plain.json") + " " + out + " --influence 1", 1,
         "influenceLines: missing; the run wrote none"},
        {"csv " + quoted(folder / "cut.json") + " " + out, 1,
         "is not a results file these programs wrote, or it is cut short: byte "},
        {"csv " + quoted(folder / "cut.json") + " " + out, 1, "unexpected end of input"},
        {"plot " + quoted(folder / "other.json") + " " + out, 1, "\"format\": expected \"orvald-results\""},
        {"plot " + quoted(three.results) + " " + out + " --influence 0", 2, "--influence 0: the bridge has joints 1 to 21"},
    };
    for (const Case& c : cases) {
        const fs::path err = folder / "stderr.txt";
        EXPECT_EQ(shell("'" + kTool + "' " + c.arguments + " > /dev/null 2> " + quoted(err)), c.status) << c.arguments;
        EXPECT_NE(slurp(err).find(c.message), std::string::npos) << c.arguments << ": " << slurp(err);
        EXPECT_FALSE(fs::exists(folder / "out")) << c.arguments;
        EXPECT_FALSE(fs::exists(folder / "out.html")) << c.arguments;
    }
}

}  // namespace
