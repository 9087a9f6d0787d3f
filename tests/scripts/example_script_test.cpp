// scripts/run_example.sh and its read-back, scripts/governing_values.py, on
// the shipped examples: the governing values it prints against the results
// file it read them from and against hand calculations, the files it says it
// wrote, and the README's snippet that reads a results table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifndef BRIDGE_BIN_DIR
#error "BRIDGE_BIN_DIR names the folder of the programs under test"
#endif
#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (scripts and examples)"
#endif

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kBin = BRIDGE_BIN_DIR;
const std::string kSource = BRIDGE_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Command {
    int status = -1;
    std::string output;  // standard output and standard error together
};

Command run(const std::string& command, const fs::path& folder) {
    const fs::path output = folder / "command.out";
    const int status = std::system(("cd '" + folder.string() + "' && { " + command + " ; } > '" + output.string() +
                                    "' 2>&1 < /dev/null")
                                       .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(output)};
}

fs::path newFolder(const std::string& name) {
    std::string dir = ::testing::TempDir() + name + "_XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return {};
    return dir;
}

// One line of the governing values: its value as printed, its unit and where.
struct Printed {
    std::string value;
    std::string unit;
    std::string where;
};

// The table under its analyses' headings, keyed "analysis / quantity".
std::map<std::string, Printed> governingValues(const std::string& output) {
    std::map<std::string, Printed> values;
    const std::regex heading("^  (\\S.*)$");
    const std::regex row("^    (\\S.*?)  +(-?[0-9]+\\.[0-9]) (kN\\.m|kN) +(\\S.*)$");
    std::istringstream lines(output);
    std::string line;
    std::string analysis;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, row)) {
            values[analysis + " / " + match[1].str()] = {match[2], match[3], match[4]};
        } else if (std::regex_match(line, match, heading)) {
            analysis = match[1];
        }
    }
    return values;
}

// A number as the table prints it: one decimal, no sign on a zero.
std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text) == "-0.0" ? "0.0" : text;
}

double printedNumber(const std::map<std::string, Printed>& values, const std::string& key) {
    const auto at = values.find(key);
    if (at == values.end()) {
        ADD_FAILURE() << "no line \"" << key << "\"";
        return NAN;
    }
    return std::stod(at->second.value);
}

// The first row whose field, rounded as printed, is the largest (or the
// smallest) over the trucks' tables, with its truck.
struct Extreme {
    const json* truck = nullptr;
    const json* row = nullptr;
};

Extreme truckExtreme(const json& results, const char* table, const char* field, bool largest) {
    Extreme best;
    double bestValue = 0;
    for (const json& truck : results.at("trucks")) {
        for (const json& row : truck.at(table).at("rows")) {
            const double value = std::stod(oneDecimal(row.at(field).get<double>()));
            if (best.row == nullptr || (largest ? value > bestValue : value < bestValue)) {
                best = {&truck, &row};
                bestValue = value;
            }
        }
    }
    return best;
}

std::string truckWhere(const Extreme& e) {
    const json& row = *e.row;
    const std::string x = "x = " + oneDecimal(row.at("x").get<double>()) + " m";
    const std::string place = row.contains("joint") ? "joint " + std::to_string(row.at("joint").get<int>()) + " (" + x + ")" : x;
    return place + ", truck " + std::to_string(e.truck->at("truck").get<int>()) + " " +
           e.truck->at("name").get<std::string>();
}

void expectTruckLines(const std::map<std::string, Printed>& values, const json& results) {
    struct Case {
        const char* quantity;
        const char* table;
        const char* field;
        bool largest;
    };
    const Case cases[] = {{"largest moment", "moments", "maxMoment", true},
                          {"most negative moment", "moments", "minMoment", false},
                          {"largest reaction", "reactions", "maxReaction", true}};
    for (const Case& c : cases) {
        const Extreme e = truckExtreme(results, c.table, c.field, c.largest);
        ASSERT_NE(e.row, nullptr) << c.quantity;
        const auto line = values.find(std::string("trucks / ") + c.quantity);
        ASSERT_NE(line, values.end()) << c.quantity;
        EXPECT_EQ(line->second.value, oneDecimal(e.row->at(c.field).get<double>())) << c.quantity;
        EXPECT_EQ(line->second.where, truckWhere(e)) << c.quantity;
    }
}

TEST(ExampleScript, RunsTheThreeSpanExampleThroughEveryAnalysisAndEndsWithItsGoverningValuesAndFiles) {
    const fs::path work = newFolder("example_script");
    const fs::path out = work / "out";
    const std::string script = "bash '" + kSource + "/scripts/run_example.sh' --bin '" + kBin + "' --out '" + out.string() + "'";
    const Command first = run(script, work);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output.find("CANNOT DO"), std::string::npos) << "an analysis the example asks for was refused";

    const json results = json::parse(readFile(out / "three_span_bridge.results.json"));
    ASSERT_EQ(results.at("run").at("status"), "complete");
    const std::map<std::string, Printed> values = governingValues(first.output);

    // Trucks and lane loading: the results file's extremes, the first of equal ones.
    expectTruckLines(values, results);
    const json& lane = results.at("laneLoading");
    EXPECT_EQ(values.at("lane loading / largest moment").value, "1566.6");
    double lanePositive = -1e30;
    for (const json& row : lane.at("positiveMoments").at("rows")) lanePositive = std::max(lanePositive, row.at("moment").get<double>());
    EXPECT_EQ(values.at("lane loading / largest moment").value, oneDecimal(lanePositive));
    EXPECT_NE(values.at("lane loading / largest moment").where.find("span 2,"), std::string::npos);
    double laneNegative = 0;
    for (const json& row : lane.at("negativeMoments").at("rows")) laneNegative = std::min(laneNegative, row.at("moment").get<double>());
    EXPECT_EQ(values.at("lane loading / most negative moment").value, oneDecimal(laneNegative));
    // The bridge is symmetrical: of the two equal piers the first is named.
    EXPECT_EQ(values.at("lane loading / most negative moment").where, "joint 7 (x = 30.0 m)");
    double laneReaction = 0;
    for (const json& row : lane.at("reactions").at("rows")) laneReaction = std::max(laneReaction, row.at("reaction").get<double>());
    EXPECT_EQ(values.at("lane loading / largest reaction").value, oneDecimal(laneReaction));

    // Dead load w = 170 kN/m on 30 + 40 + 30 m, constant EI. Three-moment
    // equation at a pier, symmetry (MB = MC = M):
    //   2 M (30 + 40) + 40 M = -w (30^3 + 40^3) / 4  ->  M = -22750 w / 180 = -21486.1 kN.m;
    // the pier's reaction 30 w / 2 + 40 w / 2 - M / 30 = 5950 + 716.2 = 6666.2 kN;
    // at mid-span w 40^2 / 8 + M = 34000 - 21486.1 = 12513.9 kN.m.
    EXPECT_NEAR(printedNumber(values, "dead load / most negative moment"), -22750.0 * 170 / 180, 0.15);
    EXPECT_EQ(values.at("dead load / most negative moment").where, "joint 7 (x = 30.0 m)");
    EXPECT_NEAR(printedNumber(values, "dead load / largest reaction"), 35 * 170 + 22750.0 * 170 / 180 / 30, 0.15);
    EXPECT_EQ(values.at("dead load / largest reaction").where, "joint 7 (x = 30.0 m)");
    EXPECT_NEAR(printedNumber(values, "dead load / largest moment"), 170 * 1600 / 8.0 - 22750.0 * 170 / 180, 0.15);
    EXPECT_EQ(values.at("dead load / largest moment").where, "joint 11 (x = 50.0 m)");

    // Prestressing: the primary moments M1 are straight between the joints,
    // so the moment areas are exact sums. Released simply supported spans,
    // the secondary moment X at both piers (symmetry) straight from 0 at the
    // ends and constant over the main span; equal slopes at a pier:
    //   (1/30) S x M1 dx + 30 X / 3 = -(1/40) S (40 - x) M1 dx - 40 X / 2,
    // with (1/30) S x M1 dx = -7125 over the end span and (1/40) S (40 - x) M1 dx
    // = -10312.5 over the main span: X = 17437.5 / 30 = 581.25 kN.m; total
    // over the pier 600 + 581.25.
    EXPECT_NEAR(printedNumber(values, "prestressing / secondary moment (by size)"), 581.25, 0.1);
    EXPECT_EQ(values.at("prestressing / secondary moment (by size)").where, "joint 7 (x = 30.0 m)");
    EXPECT_NEAR(printedNumber(values, "prestressing / total moment (by size)"), 1181.25, 0.1);

    // Settlement of 15 mm at the first pier, EI = 34e6 kN/m2 x 3.9 m4. Three-moment
    // equations with the support displacements (sagging positive):
    //   140 MB + 40 MC = 6 EI (0.015/30 + 0.015/40),  40 MB + 140 MC = -6 EI 0.015/40
    //   -> MB = 0.825 EI / 18000 = 6077.5 kN.m, MC = -0.525 EI / 18000 = -3867.5 kN.m;
    // the pier's reaction (MC - MB)/40 - MB/30 = -248.6 - 202.6 = -451.2 kN.
    const double ei = 34e6 * 3.9;
    EXPECT_NEAR(printedNumber(values, "settlement / largest moment (by size)"), 0.825 * ei / 18000, 0.5);
    EXPECT_EQ(values.at("settlement / largest moment (by size)").where, "joint 7 (x = 30.0 m)");
    const double mb = 0.825 * ei / 18000;
    const double mc = -0.525 * ei / 18000;
    EXPECT_NEAR(printedNumber(values, "settlement / largest reaction (by size)"), (mc - mb) / 40 - mb / 30, 0.1);

    // The files it names: a web page, a PDF, the diagrams as PNG.
    for (const char* line : {"  web page:     ", "  PDF:          ", "  diagrams:     "}) {
        const std::size_t at = first.output.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        const std::string named = first.output.substr(at + std::strlen(line), first.output.find_first_of(" \n", at + std::strlen(line)) - at - std::strlen(line));
        EXPECT_TRUE(fs::exists(named)) << named;
    }
    EXPECT_NE(readFile(out / "three_span_bridge.html").find("</html>"), std::string::npos);
    EXPECT_EQ(readFile(out / "three_span_bridge.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(readFile(out / "three_span_bridge.plots" / "truck1_moments.png").substr(1, 3), "PNG");
    // The diagrams are its last lines.
    EXPECT_NE(first.output.find("truck2_shears.png\n"), std::string::npos);
    EXPECT_EQ(first.output.substr(first.output.size() - 18), "truck2_shears.png\n");

    // A second run into the same folder replaces its files.
    const Command second = run(script, work);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(governingValues(second.output).size(), values.size());

    // The README reads truck 1's moment envelope with the standard library:
    // its snippet runs where the script wrote, and prints one line per
    // moment point of the table after its heading.
    const std::string readme = readFile(kSource + "/README.md");
    const std::size_t load = readme.find("json.load");
    ASSERT_NE(load, std::string::npos) << "no snippet reads the results file";
    std::size_t begin = readme.rfind("\n\n", load) + 2;
    std::size_t end = readme.find("\n\n", load);
    std::string snippet;
    std::istringstream block(readme.substr(begin, end - begin));
    for (std::string line; std::getline(block, line);) {
        ASSERT_EQ(line.compare(0, 4, "    "), 0) << "the snippet is an indented block: " << line;
        snippet += line.substr(4) + "\n";
    }
    std::ofstream(work / "snippet.sh") << snippet;
    const Command snippetRun = run("bash snippet.sh", work);
    ASSERT_EQ(snippetRun.status, 0) << snippetRun.output;
    const std::size_t rows = results.at("trucks").at(0).at("moments").at("rows").size();
    EXPECT_EQ(static_cast<std::size_t>(std::count(snippetRun.output.begin(), snippetRun.output.end(), '\n')), 1 + rows)
        << snippetRun.output;
    EXPECT_NE(snippetRun.output.find(oneDecimal(results.at("trucks").at(0).at("moments").at("rows").at(20).at("maxMoment").get<double>())),
              std::string::npos)
        << snippetRun.output;
    std::error_code ignored;
    fs::remove_all(work, ignored);
}

// ORVALDA1 on an input in a folder of its own, then the read-back.
Command readBack(const std::string& input, const fs::path& folder) {
    std::ofstream(folder / "bridge.dat", std::ios::binary) << input;
    const Command batch = run("'" + kBin + "/ORVALDA1' --input bridge.dat --report report.txt --results results.json", folder);
    EXPECT_EQ(batch.status, 0) << batch.output;
    return run("python3 '" + kSource + "/scripts/governing_values.py' results.json", folder);
}

TEST(ExampleScript, ReadsBackTheGerberBridgeWhoseSettlementCausesNoForces) {
    const fs::path work = newFolder("gerber_read_back");
    const std::string input = readFile(kSource + "/examples/gerber_bridge.dat");
    const Command shown = readBack(input, work);
    ASSERT_EQ(shown.status, 0) << shown.output;
    const std::map<std::string, Printed> values = governingValues(shown.output);
    expectTruckLines(values, json::parse(readFile(work / "results.json")));

    // Statically determinate: 25 m side spans carrying 8 m cantilevers into the
    // 40 m main span and a suspended span of 24 m between the hinges.
    // Dead load 60 kN/m, 25 kN at mid-span, 40 kN at each hinge.
    //   hinge force (60 x 24 + 25) / 2 = 732.5 kN; cantilever tip 732.5 + 40 = 772.5 kN;
    //   pier reaction (60 x 33 x 16.5 + 772.5 x 33) / 25 = 2326.5 kN;
    //   pier moment -(60 x 8^2 / 2 + 772.5 x 8) = -8100 kN.m;
    //   mid-span 732.5 x 12 - 60 x 12^2 / 2 = 4470 kN.m.
    EXPECT_NEAR(printedNumber(values, "dead load / largest reaction"), 2326.5, 0.1);
    EXPECT_EQ(values.at("dead load / largest reaction").where, "joint 6 (x = 25.0 m)");
    EXPECT_NEAR(printedNumber(values, "dead load / most negative moment"), -8100.0, 0.1);
    EXPECT_EQ(values.at("dead load / most negative moment").where, "joint 6 (x = 25.0 m)");
    EXPECT_NEAR(printedNumber(values, "dead load / largest moment"), 4470.0, 0.1);
    EXPECT_EQ(values.at("dead load / largest moment").where, "joint 10 (x = 45.0 m)");
    // A pier that settles tilts a determinate beam without bending it.
    EXPECT_EQ(values.at("settlement / moment").value, "0.0");
    EXPECT_EQ(values.at("settlement / moment").where, "the same at every joint");
    EXPECT_EQ(values.at("settlement / reaction").where, "the same at every support");
    // The truck's hogging over the pier: influence ordinate -(x - 25) on the
    // cantilever, -8 (57 - x) / 24 on the suspended span. The truck steps in
    // feet; at front axle 136 ft = 41.453 m the axles stand at 32.853 m (145
    // kN), 37.153 m (145 kN) and 41.453 m (35 kN):
    //   -(145 x 7.853 + 145 x 8 x 19.847 / 24 + 35 x 8 x 15.547 / 24) = -2279.4 kN.m.
    const double front = 136 * 0.3048;
    const double hogging = -(145 * (front - 8.6 - 25) + 145 * 8 * (57 - front + 4.3) / 24 + 35 * 8 * (57 - front) / 24);
    EXPECT_NEAR(printedNumber(values, "trucks / most negative moment"), hogging, 0.15);
    EXPECT_NE(values.at("trucks / most negative moment").where.find("joint 6 (x = 25.0 m)"), std::string::npos);

    // Prestressing asked for on the hinged bridge: the refusal is named, the
    // values of the other analyses stay.
    std::string prestressed = input;
    prestressed.replace(prestressed.find("PRESTRESSING,N"), 14, "PRESTRESSING,Y");
    prestressed.replace(prestressed.find("SETTLEMENT DISPLACEMENTS"), 0, "PRIMARY MOMENTS\n0,0,0,0,0,0,0,0,0,0\n");
    fs::remove(work / "results.json");
    const Command refused = readBack(prestressed, work);
    ASSERT_EQ(refused.status, 0) << refused.output;
    EXPECT_NE(refused.output.find("Prestressing was asked for but not done: CANNOT DO PRESTRESSING WITH HINGED MEMBERS."),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(governingValues(refused.output).size(), values.size());

    // A file that is not a results file: said, status 1.
    std::ofstream(work / "other.json") << "{\"rows\": []}";
    const Command other = run("python3 '" + kSource + "/scripts/governing_values.py' other.json", work);
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.output.find("\"other.json\" is not a results file"), std::string::npos) << other.output;
    std::error_code ignored;
    fs::remove_all(work, ignored);
}

}  // namespace
