// The results file of a batch run (--results FILE.json) against the report
// of the same run, and its concurrent values against statics.
//
// Every table of the results must be a table of the report: each of its
// numbers, rounded to the decimals the report prints it with, is the
// printed number, in the order the report prints them. The tables are found
// in the report by their headings; the results must hold no table this test
// does not know how to find.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifndef BRIDGE_BIN_DIR
#error "BRIDGE_BIN_DIR names the folder of the programs under test"
#endif
#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (fixtures and examples)"
#endif

namespace {

using json = nlohmann::ordered_json;

const std::string kBin = BRIDGE_BIN_DIR;
const std::string kSource = BRIDGE_SOURCE_DIR;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sourceFile(const std::string& relative) { return readFile(kSource + "/" + relative); }

struct BatchRun {
    int status = -1;
    std::string report;
    std::string console;
    json results;
};

// `program` --input bridge.dat --report report.txt --results results.json
// `options`, in a folder of its own holding `input` as bridge.dat.
BatchRun runBatch(const std::string& program, const std::string& input, const std::string& options = "") {
    std::string dir = ::testing::TempDir() + "results_json_XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return {};
    std::ofstream(dir + "/bridge.dat", std::ios::binary) << input;
    const std::string command = "cd '" + dir + "' && '" + kBin + "/" + program +
                                "' --input bridge.dat --report report.txt --results results.json " +
                                options + " > console.txt 2>&1 < /dev/null";
    BatchRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = readFile(dir + "/report.txt");
    run.console = readFile(dir + "/console.txt");
    const std::string text = readFile(dir + "/results.json");
    run.results = json::parse(text, nullptr, false);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

// ---------------------------------------------------------------------------
// Numbers as the report prints them

struct Printed {
    double value = 0.0;
    int decimals = 0;
};

// A printer control line (ESC ...) is no row, whatever its bytes.
bool hasDigit(const std::string& line) {
    return line.find('\x1b') == std::string::npos && line.find_first_of("0123456789") != std::string::npos;
}

std::vector<Printed> numbersOf(const std::string& line) {
    static const std::regex number(R"(-?(\d+(\.\d*)?|\.\d+))");
    std::vector<Printed> found;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it) {
        const std::string token = it->str();
        const std::size_t point = token.find('.');
        found.push_back({std::stod(token), point == std::string::npos ? 0 : static_cast<int>(token.size() - point - 1)});
    }
    return found;
}

class Report {
public:
    explicit Report(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }

    // The line of the `occurrence`-th (from 1) line holding `text`; -1 when none.
    int find(const std::string& text, int occurrence = 1, int from = 0) const {
        for (int i = from; i < static_cast<int>(lines_.size()); ++i) {
            if (lines_[i].find(text) != std::string::npos && --occurrence == 0) return i;
        }
        return -1;
    }
    // A table's rows below its heading: the lines without a digit after the
    // heading are skipped (units, blank lines), then every line up to the
    // next line without one.
    std::vector<Printed> rowsBelow(const std::string& heading, int occurrence = 1) const {
        return rowsBelowLine(find(heading, occurrence));
    }
    std::vector<Printed> rowsBelowLine(int i) const {
        std::vector<Printed> found;
        if (i < 0) return found;
        for (++i; i < static_cast<int>(lines_.size()) && !hasDigit(lines_[i]); ++i) {
        }
        for (; i < static_cast<int>(lines_.size()) && hasDigit(lines_[i]); ++i) {
            for (const Printed& p : numbersOf(lines_[i])) found.push_back(p);
        }
        return found;
    }
    // The lines after the heading up to the line holding `end`.
    std::vector<std::string> linesBetween(const std::string& heading, const std::string& end) const {
        const int start = find(heading);
        if (start < 0) return {};
        const int stop = find(end, 1, start + 1);
        return {lines_.begin() + start + 1, stop < 0 ? lines_.end() : lines_.begin() + stop};
    }
    // Every number on them.
    std::vector<Printed> numbersBetween(const std::string& heading, const std::string& end) const {
        std::vector<Printed> found;
        for (const std::string& line : linesBetween(heading, end)) {
            for (const Printed& p : numbersOf(line)) found.push_back(p);
        }
        return found;
    }
    std::vector<Printed> numbersOn(const std::string& text) const {
        const int i = find(text);
        return i < 0 ? std::vector<Printed>() : numbersOf(lines_[i]);
    }
    bool holds(const std::string& text) const { return find(text) >= 0; }

private:
    std::vector<std::string> lines_;
};

// ---------------------------------------------------------------------------
// Numbers of the results

// The numbers of a table's rows, row by row and in each row in column
// order; texts, nulls, flags and the concurrent values are not printed.
std::vector<double> rowNumbers(const json& table, std::size_t firstRows = std::string::npos) {
    std::vector<double> numbers;
    std::size_t n = 0;
    for (const json& row : table.at("rows")) {
        if (n++ == firstRows) break;
        for (const auto& item : row.items()) {
            if (item.value().is_number()) numbers.push_back(item.value().get<double>());
        }
    }
    return numbers;
}

// Each result rounded to the printed decimals is the printed number.
void expectPrinted(const std::vector<double>& results, const std::vector<Printed>& printed, const std::string& what) {
    SCOPED_TRACE(what);
    if (!results.empty()) {
        ASSERT_FALSE(printed.empty()) << "the report prints no numbers for it";
    }
    ASSERT_EQ(results.size(), printed.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const double halfUnit = 0.5 * std::pow(10.0, -printed[i].decimals);
        EXPECT_LE(std::fabs(results[i] - printed[i].value), halfUnit * (1.0 + 1e-6) + 1e-6 * std::fabs(results[i]))
            << "number " << i + 1 << ": results " << results[i] << ", report " << printed[i].value;
    }
}

std::vector<double> reversed(std::vector<double> values) { return {values.rbegin(), values.rend()}; }

// The tables a section may hold, each with the way its numbers are found
// in the report; what is not listed is a table the test does not know.
using TableCheck = std::function<void(const std::string& name, const json& table)>;

void checkSection(const json& section, const std::string& where,
                  const std::vector<std::pair<std::string, TableCheck>>& known) {
    for (const auto& item : section.items()) {
        if (!item.value().is_object() || !item.value().contains("rows")) continue;
        bool checked = false;
        for (const auto& [name, check] : known) {
            if (name != item.key()) continue;
            check(where + "." + name, item.value());
            checked = true;
        }
        EXPECT_TRUE(checked) << "the results hold a table this test does not find: " << where << "." << item.key();
    }
}

TableCheck below(const Report& report, const std::string& heading, int occurrence = 1) {
    return [&report, heading, occurrence](const std::string& name, const json& table) {
        if (table.at("rows").empty()) return;
        expectPrinted(rowNumbers(table), report.rowsBelow(heading, occurrence), name);
    };
}

TableCheck between(const Report& report, const std::string& heading, const std::string& end) {
    return [&report, heading, end](const std::string& name, const json& table) {
        expectPrinted(rowNumbers(table), report.numbersBetween(heading, end), name);
    };
}

void checkModel(const Report& report, const json& model) {
    checkSection(model, "model",
                 {{"coordinateLines", below(report, std::string(41, ' ') + "1st Jt.")},
                  {"inertiaGroups", below(report, "Mom Inertia (m^4)")},
                  {"hinges", below(report, "Ratio Distance of Hinge from Start")},
                  {"supports", below(report, "Joint No.")},
                  {"joints", below(report, "JOINT        X")},
                  // The echo prints the members up to the joint of symmetry.
                  {"members", [&](const std::string& name, const json& table) {
                       const int printedRows = model.at("counts").at("symmetryJoint").get<int>() - 1;
                       expectPrinted(rowNumbers(table, printedRows), report.rowsBelow("BEAM       J1"), name);
                   }}});
    const std::vector<Printed> modulus = report.numbersOn("MODULUS OF ELASTICITY (M");
    EXPECT_EQ(model.at("units").at("modulusOfElasticity"), "MPa");
    expectPrinted({model.at("modulusOfElasticity").get<double>()}, modulus, "model.modulusOfElasticity");
}

// A truck's loads and spacings print from its leftmost axle: the front one
// for a truck moving right to left, the last one otherwise.
void checkTruck(const Report& report, const json& truck, int ordinal) {
    const std::string where = "trucks[" + std::to_string(ordinal) + "]";
    const json& axles = truck.at("axles").at("rows");
    std::vector<double> loads;
    std::vector<double> spacings;
    for (const json& axle : axles) {
        loads.push_back(axle.at("load").get<double>());
        if (!axle.at("spacingToNext").is_null()) spacings.push_back(axle.at("spacingToNext").get<double>());
    }
    const bool frontOnTheRight = truck.at("direction") == "LR";
    expectPrinted(frontOnTheRight ? reversed(loads) : loads, report.rowsBelow("AXLE LOADS(kN)", ordinal),
                  where + ".axles loads");
    if (!spacings.empty()) {
        const int heading = report.find("AXLE LOADS(kN)", ordinal);
        const int spacingLine = report.find("DISTANCE BETWEEN AXLES", 1, heading);
        ASSERT_GT(spacingLine, heading);
        expectPrinted(frontOnTheRight ? reversed(spacings) : spacings, report.rowsBelowLine(spacingLine),
                      where + ".axles spacings");
    }
    checkSection(truck, where,
                 {{"axles", [](const std::string&, const json&) {}},
                  {"moments", below(report, "MAX MOM", ordinal)},
                  {"shears", below(report, "MAX SHEAR  pos front axle", ordinal)},
                  {"reactions", below(report, "MAX VERT R", ordinal)},
                  // Not printed (--deflections): against mechanics in the
                  // design value tests below.
                  {"deflections", [](const std::string&, const json&) {}}});
}

void checkLaneLoading(const Report& report, const json& lane) {
    const json& loads = lane.at("loads");
    expectPrinted({loads.at("uniformLoad").get<double>(), loads.at("knifeEdgeLoad").get<double>()},
                  report.rowsBelow("(kN/m)                   (kN)"), "laneLoading.loads");
    checkSection(lane, "laneLoading",
                 {{"positiveMoments", between(report, "fr left of span", "NEGATIVE MOMENT (kN.m)")},
                  {"negativeMoments", between(report, "NEGATIVE MOMENT (kN.m)", "MAX SHEAR (kN) AT ROADWAY")},
                  {"shears", between(report, "(all values shown as positive)", "MAXIMUM REACTIONS (kN)")},
                  {"reactions", below(report, "MAXIMUM REACTIONS (kN)")},
                  {"nodalMoments", below(report, "JT No.     POSITIVE MOMENT")},
                  // Under each span's number the starts of its interior joints
                  // on one line, their ends on the next (a span without an
                  // interior joint has its number alone).
                  {"uniformLoadExtents", [&](const std::string& name, const json& table) {
                       std::vector<double> expected;
                       std::vector<double> spans;
                       std::vector<double> starts, ends;
                       const auto flush = [&] {
                           expected.insert(expected.end(), starts.begin(), starts.end());
                           expected.insert(expected.end(), ends.begin(), ends.end());
                           starts.clear();
                           ends.clear();
                       };
                       for (const json& row : table.at("rows")) {
                           if (spans.empty() || row.at("span").get<double>() != spans.back()) {
                               flush();
                               spans.push_back(row.at("span").get<double>());
                           }
                           starts.push_back(row.at("start").get<double>());
                           ends.push_back(row.at("end").get<double>());
                       }
                       flush();
                       std::vector<Printed> printed;
                       std::vector<double> printedSpans;
                       for (const std::string& line :
                            report.linesBetween("( for interior points )", "AT NODAL POINTS")) {
                           const std::vector<Printed> numbers = numbersOf(line);
                           const bool spanLine = line.find("SPAN No.") != std::string::npos;
                           if (spanLine && numbers.size() == 1) {
                               printedSpans.push_back(numbers[0].value);
                           } else if (!spanLine) {
                               printed.insert(printed.end(), numbers.begin(), numbers.end());
                           }
                       }
                       expectPrinted(expected, printed, name);
                       for (double span : spans) {
                           EXPECT_NE(std::find(printedSpans.begin(), printedSpans.end(), span), printedSpans.end())
                               << name << ": span " << span << " is not printed";
                       }
                   }}});
}

// The result tables of program B's load cases; settlement's follow dead load's.
void checkLoadCase(const Report& report, const json& section, const std::string& where, int occurrence) {
    checkSection(section, where,
                 {{"displacements", below(report, "JOINT DISPLACEMENTS (JOINT,DY,DMZ)", occurrence)},
                  {"memberEndForces", below(report, "MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)", occurrence)},
                  {"reactions", below(report, "JT. No.", occurrence)},
                  {"settlements", below(report, "downward is negative")}});
}

void checkDeadLoad(const Report& report, const json& dead) {
    const json& loads = dead.at("loads");
    expectPrinted({loads.at("uniformOnAllMembers").get<double>()}, report.numbersOn("ALL MEMBERS (K/FT)="),
                  "deadLoad.loads.uniformOnAllMembers");
    checkSection(loads, "deadLoad.loads",
                 {{"jointLoads", below(report, "JOINT No.             FORCE")},
                  {"concentratedLoads", below(report, "CONCENTRATED LOADS:")},
                  {"partialUniformLoads", below(report, "UNIFORM LOADS:   MEMBER")}});
    checkLoadCase(report, dead, "deadLoad", 1);
}

// Every table of the results against the report.
void checkEveryTable(const BatchRun& run) {
    ASSERT_TRUE(run.results.is_object()) << "no results file, or not JSON; console:\n" << run.console;
    const Report report(run.report);
    const json& r = run.results;
    EXPECT_EQ(r.at("format"), "orvald-results");
    checkModel(report, r.at("model"));
    if (r.contains("trucks")) {
        int ordinal = 0;
        for (const json& truck : r.at("trucks")) checkTruck(report, truck, ++ordinal);
    }
    if (r.contains("laneLoading")) checkLaneLoading(report, r.at("laneLoading"));
    int loadCases = 0;
    if (r.contains("deadLoad")) {
        checkDeadLoad(report, r.at("deadLoad"));
        loadCases = r.at("deadLoad").contains("memberEndForces") ? 1 : 0;
    }
    if (r.contains("prestress") && r.at("prestress").contains("moments")) {
        checkSection(r.at("prestress"), "prestress", {{"moments", below(report, "JT No.      PRIMARY MOMENT")}});
        // "(due to 1000 kN initial jacking force)"
        EXPECT_EQ(r.at("prestress").at("units").at("jackingForce"), "kN");
        expectPrinted({r.at("prestress").at("jackingForce").get<double>()}, report.numbersOn("initial jacking force"),
                      "prestress.jackingForce");
    }
    if (r.contains("settlement")) checkLoadCase(report, r.at("settlement"), "settlement", loadCases + 1);
}

// ---------------------------------------------------------------------------

std::string withPartialUniformLoad(std::string input) {
    // all_sections.dat with a second member load: 4 kN/m from 1 m to 3 m on member 2.
    input.replace(input.find("12,1,1\n"), 7, "12,1,2\n");
    input.replace(input.find("1,conc,10,5\n"), 12, "1,conc,10,5\n2,unif,4,1,3\n");
    return input;
}

TEST(ResultsFile, EveryTableHoldsTheReportsNumbersAtFullPrecision) {
    struct Case {
        const char* program;
        std::string input;
        const char* options;
    };
    const Case cases[] = {
        {"ORVALDA1", sourceFile("examples/three_span_bridge.dat"), "--nodal-moments yes"},
        {"ORVALDA1", sourceFile("tests/fixtures/two_trucks.dat"), ""},
        {"ORVALDA1", sourceFile("tests/fixtures/handover.dat"), ""},
        {"ORVALDA1", sourceFile("tests/fixtures/lane_simple_span.dat"), "--nodal-moments yes"},
        {"ORVALDA1", sourceFile("tests/fixtures/lane_two_spans.dat"), "--nodal-moments no"},
        {"ORVALDA1", withPartialUniformLoad(sourceFile("tests/fixtures/all_sections.dat")), ""},
        {"ORVALDA1", sourceFile("tests/fixtures/dead_spring.dat"), ""},
        {"ORVALDA1", sourceFile("tests/fixtures/prestress_two_spans.dat"), ""},
        {"ORVALDB", sourceFile("examples/british_loading_bridge.dat"), ""},
        {"ORVALDB", sourceFile("tests/fixtures/thirty_metres_c.dat"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " on " + c.input.substr(0, c.input.find('\n')));
        const BatchRun run = runBatch(c.program, c.input, c.options);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.results.at("run").at("status"), "complete");
        EXPECT_EQ(run.results.at("run").at("exitStatus"), 0);
        checkEveryTable(run);
    }
}

// Every quantity of the document is a number, and a unit it has is named in
// the "units" beside it; no zero is written -0. `where` is its path.
void expectTidy(const json& value, const std::string& where) {
    static const std::regex numberWithUnit(R"(^\s*-?[0-9.]+\s*(kN|m|MPa|rad)([/.^ ]|$).*)");
    if (value.is_number_float()) {
        const double number = value.get<double>();
        EXPECT_FALSE(number == 0.0 && std::signbit(number)) << where << " is written -0";
    } else if (value.is_string()) {
        EXPECT_FALSE(std::regex_match(value.get<std::string>(), numberWithUnit))
            << where << " is the text " << value << ", not a number with its unit";
    } else if (value.is_object()) {
        // Units beside quantities (not a table's columns): each names a number of the object.
        if (value.contains("units") && !value.contains("rows")) {
            for (const auto& unit : value.at("units").items()) {
                EXPECT_TRUE(value.contains(unit.key()) && value.at(unit.key()).is_number())
                    << where << ".units names " << unit.key() << ", which is no number beside it";
            }
        }
        for (const auto& item : value.items()) {
            // The conventions are prose; titles and names are the input's own texts.
            if (item.key() == "conventions" || item.key() == "titles" || item.key() == "name" ||
                item.key() == "title") {
                continue;
            }
            expectTidy(item.value(), where + "." + item.key());
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) expectTidy(value[i], where + "[" + std::to_string(i) + "]");
    }
}

TEST(ResultsFile, QuantitiesAreNumbersWithTheirUnitsAndNoZeroIsNegative) {
    // two_trucks.dat computes zeros of either sign at its middle support
    // (an extreme moment and shear there and values concurrent with them);
    // all_sections.dat has the prestressing with its jacking force; the
    // examples every section besides.
    const std::pair<const char*, const char*> cases[] = {
        {"tests/fixtures/two_trucks.dat", ""},
        {"tests/fixtures/all_sections.dat", ""},
        {"examples/three_span_bridge.dat", "--nodal-moments yes"},
        {"docs/examples/riverside_road_bridge.dat", "--nodal-moments yes"},
    };
    for (const auto& [file, options] : cases) {
        SCOPED_TRACE(file);
        const BatchRun run = runBatch("ORVALDA1", sourceFile(file), options);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.results.at("formatVersion"), 2);
        expectTidy(run.results, "");
    }
    const BatchRun c = runBatch("ORVALDB", sourceFile("tests/fixtures/thirty_metres_c.dat"));
    ASSERT_EQ(c.status, 0) << c.console;
    expectTidy(c.results, "");
}

// The run's programs, and a run that stops in either program: its results
// say so, with the stop the report ends with.
TEST(ResultsFile, AStoppedRunsResultsSayWhereItStopped) {
    {
        const BatchRun run = runBatch("ORVALDA1", sourceFile("examples/three_span_bridge.dat"), "--nodal-moments no");
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.results.at("run").at("programs"), json::array({"ORVALDA1", "ORVALDA2"}));
        EXPECT_EQ(run.results.at("run").at("reportFile"), "report.txt");
    }
    struct Case {
        const char* what;
        std::string input;
        int status;
        std::vector<std::string> programs;
    };
    std::string badSupport = sourceFile("tests/fixtures/echo_small.dat");
    badSupport.replace(badSupport.find("\n4\n"), 3, "\n9\n");
    std::string badDeadLoad = sourceFile("tests/fixtures/all_sections.dat");
    badDeadLoad.replace(badDeadLoad.find("1,conc"), 6, "1,BEAM");
    std::string unsupported = sourceFile("tests/fixtures/two_trucks.dat");
    unsupported.replace(unsupported.find("3,0,3,0,2"), 9, "3,0,0,0,2");
    unsupported.replace(unsupported.find("SUPPORTS\n1\n2\n3\n"), 16, "SUPPORTS\n");
    const Case cases[] = {
        {"a support beyond the last joint", badSupport, 1, {"ORVALDA1"}},
        {"a dead load of an unknown type", badDeadLoad, 1, {"ORVALDA1", "ORVALDA2"}},
        {"no support at all", unsupported, 3, {"ORVALDA1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchRun run = runBatch("ORVALDA1", c.input);
        EXPECT_EQ(run.status, c.status) << run.console;
        ASSERT_TRUE(run.results.is_object()) << run.console;
        const json& r = run.results.at("run");
        EXPECT_EQ(r.at("status"), "stopped");
        EXPECT_EQ(r.at("exitStatus"), c.status);
        EXPECT_EQ(r.at("programs"), json(c.programs));
        const std::string stop = "RUN STOPPED: " + r.at("stop").get<std::string>();
        EXPECT_NE(run.report.find(stop), std::string::npos) << stop;
        // What was printed before the stop is there.
        EXPECT_TRUE(run.results.at("model").contains("coordinateLines"));
    }
}

// Texts of the input that are not UTF-8 (typed in an editor of code page 437
// or Latin-1) reach the results as the report's code page reads them; texts
// that are UTF-8 stay as they are. Byte 0xC4 is Latin-1's A with diaeresis
// and code page 437's box rule U+2500; 0x8E is code page 437's A with
// diaeresis U+00C4.
TEST(ResultsFile, TextsThatAreNotUtf8AreReadAsCodePage437) {
    std::string input = sourceFile("tests/fixtures/all_sections.dat");
    // The first title in Latin-1, the second in UTF-8 (an em dash).
    input.replace(0, input.find('\n'), "M\xC4PLE CREEK");
    input.replace(input.find("TWO 10 M SPANS:"), 15, "TWO 10 M SPANS \xE2\x80\x94");
    input.replace(input.find("\"MIDDLE SUPPORT\""), 16, "\"PIER \x8E\"");
    // A truck of one axle: the count of trucks goes from 0 to 1 and its
    // section stands before program B's.
    input.replace(input.find("3,0,3,0,0\n"), 10, "3,0,3,0,1\n");
    input.replace(input.find("DEAD LOAD DISPLACEMENTS"), 0, "TRUCK \x8E\xC4,1\nLR\n100\n");
    const BatchRun run = runBatch("ORVALDA1", input);
    ASSERT_EQ(run.status, 0) << run.console;
    ASSERT_TRUE(run.results.is_object()) << "the results file does not parse";
    const json& titles = run.results.at("model").at("titles");
    EXPECT_EQ(titles.at(0), "M\u2500PLE CREEK");
    EXPECT_EQ(titles.at(1), "TWO 10 M SPANS \u2014 DEAD LOAD, PRESTRESSING, SETTLEMENT");
    EXPECT_EQ(run.results.at("trucks").at(0).at("name"), "TRUCK \u00C4\u2500");
    EXPECT_EQ(run.results.at("settlement").at("title"), "PIER \u00C4");
    // The report keeps the bytes as read: the printer prints them in its code page.
    EXPECT_NE(run.report.find("M\xC4PLE CREEK"), std::string::npos);
}

// A stop whose message quotes such a text: the results still say why.
TEST(ResultsFile, AStopQuotingATextThatIsNotUtf8IsReadAsCodePage437) {
    std::string input = sourceFile("tests/fixtures/two_trucks.dat");
    input.replace(input.find("\nRL\n"), 4, "\nR\xC4\n");
    const BatchRun run = runBatch("ORVALDA1", input);
    EXPECT_EQ(run.status, 1) << run.console;
    ASSERT_TRUE(run.results.is_object()) << "the results file does not parse";
    EXPECT_EQ(run.results.at("run").at("stop"),
              "input data file \"bridge.dat\", line 25 (truck 2): expected the direction code \"LR\" "
              "or \"RL\", found \"R\u2500\"");
}

// ---------------------------------------------------------------------------
// Concurrent values by statics. Simple span l, one axle P at a from the left
// support: R1 = P (l - a) / l, R2 = P a / l; at x the moment is R1 x - P (x
// - a) for a <= x and R1 x otherwise, the shear R1 - P left of the load's
// right side and R1 on its left. A result position in the results is the
// front axle's, the one axle's.

// One 100 kN axle over a simple span of 20 ft (6.096 m) with points at 5,
// 10 and 15 ft, stepped a foot at a time: each point's largest moment has
// the axle on the point, so the shear jumps there by P.
TEST(ResultsFile, ConcurrentValuesOfOneAxleOnASimpleSpanFollowStatics) {
    const BatchRun run = runBatch("ORVALDA1", sourceFile("tests/fixtures/single_span_one_axle.dat"));
    ASSERT_EQ(run.status, 0) << run.console;
    const json& truck = run.results.at("trucks").at(0);
    const double feet = 3.28084;
    const double P = 100.0;
    const double l = 20.0;
    const json& moments = truck.at("moments").at("rows");
    ASSERT_EQ(moments.size(), 5u);
    for (int point = 2; point <= 4; ++point) {
        const double x = 5.0 * (point - 1);  // ft
        const json& row = moments.at(point - 1);
        SCOPED_TRACE("point " + std::to_string(point));
        const double r1 = P * (l - x) / l;
        EXPECT_NEAR(row.at("maxMoment").get<double>(), r1 * x / feet, 1e-3);  // kN.m
        const json& at = row.at("atMax");
        EXPECT_NEAR(at.at("frontAxle").get<double>(), x / feet, 1e-5);  // m
        EXPECT_NEAR(at.at("shearLeft").get<double>(), r1, 1e-3);
        EXPECT_NEAR(at.at("shearRight").get<double>(), r1 - P, 1e-3);
    }
    // Nothing lies beyond the ends of the bridge.
    EXPECT_TRUE(moments.at(0).at("atMax").at("shearLeft").is_null());
    EXPECT_TRUE(moments.at(4).at("atMax").at("shearRight").is_null());
    // The largest reaction of a support has the axle on it; the other is 0.
    const json& reactions = truck.at("reactions").at("rows");
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("support " + std::to_string(s + 1));
        const json& at = reactions.at(s).at("atMax");
        EXPECT_NEAR(at.at("frontAxle").get<double>(), s * l / feet, 1e-5);
        const json& all = at.at("reactions");
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all.at(0).at("joint"), 1);
        EXPECT_EQ(all.at(1).at("joint"), 2);
        EXPECT_NEAR(all.at(s).at("reaction").get<double>(), P, 1e-3);
        EXPECT_NEAR(all.at(1 - s).at("reaction").get<double>(), 0.0, 1e-3);
    }
    // The largest shear at joint 1 and the least at joint 2 have the axle on
    // the support: no moment there.
    const json& shears = truck.at("shears").at("rows");
    EXPECT_NEAR(shears.at(0).at("atMax").at("moment").get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(shears.at(1).at("atMin").at("moment").get<double>(), 0.0, 1e-3);
}

// ORVALDB keeps the positions in its scratch files: a 10 m simple span in
// two members with a point in each, one 100 kN axle in steps of 1/1.64 m.
// No step puts the axle on an interior point, so both shears beside a point
// are the shear there; every extreme's values follow from its own position.
TEST(ResultsFile, ConcurrentValuesFromTheScratchFilesFollowStatics) {
    const BatchRun run = runBatch("ORVALDB", sourceFile("tests/fixtures/simple_span_c.dat"));
    ASSERT_EQ(run.status, 0) << run.console;
    const double P = 100.0;
    const double l = 10.0;
    const auto onBridge = [&](double a) { return a >= 0.0 && a <= l; };
    const auto moment = [&](double a, double x) {
        if (!onBridge(a)) return 0.0;
        const double r1 = P * (l - a) / l;
        return a <= x ? r1 * x - P * (x - a) : r1 * x;
    };
    const auto shear = [&](double a, double x) {
        if (!onBridge(a)) return 0.0;
        const double r1 = P * (l - a) / l;
        return a < x ? r1 - P : r1;
    };
    const json& truck = run.results.at("trucks").at(0);
    const json& moments = truck.at("moments").at("rows");
    ASSERT_EQ(moments.size(), 5u);
    for (int point = 2; point <= 4; ++point) {
        const json& row = moments.at(point - 1);
        const double x = row.at("x").get<double>();
        for (const char* side : {"Max", "Min"}) {
            SCOPED_TRACE("point " + std::to_string(point) + ", " + side);
            const json& at = row.at(std::string("at") + side);
            const double a = at.at("frontAxle").get<double>();
            EXPECT_NEAR(row.at(std::string(side == std::string("Max") ? "max" : "min") + "Moment").get<double>(),
                        moment(a, x), 1e-2);
            EXPECT_NEAR(at.at("shearLeft").get<double>(), shear(a, x), 1e-3);
            EXPECT_NEAR(at.at("shearRight").get<double>(), shear(a, x), 1e-3);
        }
    }
    // The moment at the middle joint (5 m) when its shear is at an extreme.
    for (const json& row : truck.at("shears").at("rows")) {
        if (row.at("joint") != 2) continue;
        for (const char* side : {"atMax", "atMin"}) {
            const double a = row.at(side).at("frontAxle").get<double>();
            EXPECT_NEAR(row.at(side).at("moment").get<double>(), moment(a, 5.0), 1e-2) << side;
        }
    }
    // The reactions at each reaction extreme: R2 = P a / l, R1 = P - R2.
    for (const json& row : truck.at("reactions").at("rows")) {
        for (const char* side : {"atMax", "atMin"}) {
            const double a = row.at(side).at("frontAxle").get<double>();
            const json& all = row.at(side).at("reactions");
            ASSERT_EQ(all.size(), 2u);
            const double r2 = onBridge(a) ? P * a / l : 0.0;
            const double r1 = onBridge(a) ? P - r2 : 0.0;
            EXPECT_NEAR(all.at(0).at("reaction").get<double>(), r1, 1e-3) << side;
            EXPECT_NEAR(all.at(1).at("reaction").get<double>(), r2, 1e-3) << side;
        }
    }
}

// ---------------------------------------------------------------------------
// Design values: one 100 kN axle over a 20 m simple span with a point every
// 2.5 m (tests/fixtures/twenty_metre_span*.dat). With the axle at a the
// moment at x is P a (l - x) / l for a <= x and P x (l - a) / l for a >= x,
// the deflection -P b x (l^2 - b^2 - x^2) / (6 E I l) for x <= a (b = l -
// a) and the same from the other end for x >= a, E I = 30000 MPa x 0.5 m^4
// = 1.5e7 kN.m^2 (ORVALDA1's feet bring it back as 0.99996627 of that).

const char* const kDesignOptions = "--influence-lines --critical-placement --deflections";

struct SpanCase {
    const char* program;
    const char* fixture;
    double stepsPerMetre;  // the truck grid: one foot, or 1/1.64 m
};

const SpanCase kTwentyMetreSpans[] = {
    {"ORVALDA1", "tests/fixtures/twenty_metre_span.dat", 3.28084},
    {"ORVALDB", "tests/fixtures/twenty_metre_span_c.dat", 1.64},
};

constexpr double kP = 100.0;
constexpr double kSpan = 20.0;
constexpr double kRigidity = 1.5e7;

double spanMoment(double a, double x) { return a <= x ? kP * a * (kSpan - x) / kSpan : kP * x * (kSpan - a) / kSpan; }

double spanDeflection(double a, double x) {  // m, up positive
    if (x > a) return spanDeflection(kSpan - a, kSpan - x);
    const double b = kSpan - a;
    return -kP * b * x * (kSpan * kSpan - b * b - x * x) / (6.0 * kRigidity * kSpan);
}

TEST(DesignValues, CriticalPlacementPutsTheAxleOnEveryPoint) {
    for (const SpanCase& c : kTwentyMetreSpans) {
        SCOPED_TRACE(c.program);
        const std::string input = sourceFile(c.fixture);
        const BatchRun plain = runBatch(c.program, input);
        const BatchRun run = runBatch(c.program, input, kDesignOptions);
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.report, plain.report) << "the design options changed the report";
        checkEveryTable(run);
        EXPECT_TRUE(run.results.at("conventions").contains("criticalPlacement"));
        const json& rows = run.results.at("trucks").at(0).at("moments").at("rows");
        ASSERT_EQ(rows.size(), 9u);
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            const json& row = rows.at(i);
            const double x = 2.5 * static_cast<double>(i);
            SCOPED_TRACE("x = " + std::to_string(x));
            // The stepped maximum: the axle at its step, short of the point's peak.
            const double stepped = row.at("maxMoment").get<double>();
            EXPECT_NEAR(stepped, spanMoment(row.at("maxFrontAxle").get<double>(), x), 2e-3);
            EXPECT_LT(stepped, spanMoment(x, x) - 0.05);
            // The critical maximum: the axle on the point, P x (l - x) / l.
            const json& critical = row.at("critical");
            EXPECT_NEAR(critical.at("maxMoment").get<double>(), spanMoment(x, x), 2e-3);
            EXPECT_NEAR(critical.at("maxFrontAxle").get<double>(), x, 1e-5 * x);
            EXPECT_EQ(critical.at("maxAxleOnPoint"), 1);
            EXPECT_NEAR(critical.at("atMax").at("shearLeft").get<double>(), kP * (kSpan - x) / kSpan, 1e-3);
            EXPECT_NEAR(critical.at("atMax").at("shearRight").get<double>(), -kP * x / kSpan, 1e-3);
            // Symmetric about midspan.
            EXPECT_NEAR(critical.at("maxMoment").get<double>(),
                        rows.at(rows.size() - 1 - i).at("critical").at("maxMoment").get<double>(), 2e-3);
        }
        // P l / 4 = 500 at midspan; the stepped envelope prints 497.1 in
        // feet and 487.8 in steps of 1/1.64 m.
        EXPECT_NEAR(rows.at(4).at("critical").at("maxMoment").get<double>(), 500.0, 1e-3);
        EXPECT_NEAR(rows.at(4).at("maxMoment").get<double>(), c.stepsPerMetre > 2.0 ? 497.08 : 487.80, 5e-3);
        // No axle stands on a support at a larger moment than a step gives:
        // the stepped extreme stands there, with no axle named.
        EXPECT_TRUE(rows.at(0).at("critical").at("maxAxleOnPoint").is_null());
        // The support at the right end takes the whole axle once it stands
        // on it: 100 kN, where the steps give P a / l for the last a short of l.
        const json& reaction = run.results.at("trucks").at(0).at("reactions").at("rows").at(1);
        EXPECT_NEAR(reaction.at("critical").at("maxReaction").get<double>(), kP, 1e-3);
        EXPECT_LT(reaction.at("maxReaction").get<double>(), kP - 0.1);
    }
}

TEST(DesignValues, DeflectionEnvelopeIsTheElasticCurveUnderTheAxle) {
    for (const SpanCase& c : kTwentyMetreSpans) {
        SCOPED_TRACE(c.program);
        const BatchRun run = runBatch(c.program, sourceFile(c.fixture), kDesignOptions);
        ASSERT_EQ(run.status, 0) << run.console;
        const json& table = run.results.at("trucks").at(0).at("deflections");
        EXPECT_EQ(table.at("units").at("maxDeflection"), "mm");
        const json& rows = table.at("rows");
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows.at(0).at("joint"), 1);
        EXPECT_TRUE(rows.at(1).at("joint").is_null());
        for (const json& row : rows) {
            const double x = row.at("x").get<double>();
            const double a = row.at("minFrontAxle").get<double>();
            SCOPED_TRACE("x = " + std::to_string(x));
            const double expected = 1000.0 * spanDeflection(a, x);  // mm
            EXPECT_NEAR(row.at("minDeflection").get<double>(), expected, 1e-4 * std::fabs(expected) + 1e-6);
            // Nothing lifts a simple span.
            EXPECT_NEAR(row.at("maxDeflection").get<double>(), 0.0, 1e-6);
        }
        // At midspan, within a step's reach of P l^3 / (48 E I) = 1.111 mm:
        // with the axle u l off the middle the sag there is P l^3 / (48 E I)
        // (1 - 6 u^2 + 4 u^3), and the nearest step is at most half a step off.
        const double midspan = -1000.0 * kP * kSpan * kSpan * kSpan / (48.0 * kRigidity);
        const double u = 0.5 / c.stepsPerMetre / kSpan;
        EXPECT_NEAR(rows.at(4).at("minDeflection").get<double>(), midspan,
                    (6.0 * u * u + 1e-4) * std::fabs(midspan));
    }
}

TEST(DesignValues, InfluenceLinesOfASimpleSpan) {
    for (const SpanCase& c : kTwentyMetreSpans) {
        SCOPED_TRACE(c.program);
        const BatchRun run = runBatch(c.program, sourceFile(c.fixture), kDesignOptions);
        ASSERT_EQ(run.status, 0) << run.console;
        const json& lines = run.results.at("influenceLines");
        EXPECT_EQ(lines.at("units").at("moment"), "kN.m/kN");
        EXPECT_EQ(lines.at("unitLoad"), "1 kN downward");
        const json& positions = lines.at("loadPositions");
        // The grid from 0 to the end (66 feet, or 33 steps of 1/1.64 m),
        // and the joint at 20 m and the seven points, none of them on the
        // grid but 0: 74 and 41 positions, in order, each once.
        ASSERT_EQ(positions.size(), c.stepsPerMetre > 2.0 ? 74u : 41u);
        for (std::size_t k = 1; k < positions.size(); ++k) {
            EXPECT_LT(positions.at(k - 1).get<double>(), positions.at(k).get<double>());
        }
        const json& moments = lines.at("moments");
        ASSERT_EQ(moments.size(), 9u);
        for (const json& line : moments) {
            const double x = line.at("x").get<double>();
            const json& ordinates = line.at("ordinates");
            ASSERT_EQ(ordinates.size(), positions.size());
            // a (l - x) / l left of the point, x (l - a) / l right of it, per kN.
            for (std::size_t k = 0; k < positions.size(); ++k) {
                const double a = positions.at(k).get<double>();
                EXPECT_NEAR(ordinates.at(k).get<double>(), spanMoment(a, x) / kP, 2e-5) << "load at " << a;
            }
        }
        // R1 = (l - a) / l.
        const json& r1 = lines.at("reactions").at(0).at("ordinates");
        for (std::size_t k = 0; k < positions.size(); ++k) {
            EXPECT_NEAR(r1.at(k).get<double>(), (kSpan - positions.at(k).get<double>()) / kSpan, 1e-6);
        }
        EXPECT_TRUE(lines.at("shearsLeft").at(0).at("ordinates").at(0).is_null());
    }
}

}  // namespace
