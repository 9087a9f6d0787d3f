// The example input data files - examples/*.dat and docs/examples/*.dat -
// against the programs: each is read by the programs' own reader in exactly
// one program's layout and runs through the real program in batch mode to
// a complete report. The complete examples shown in docs/input-format.md
// are the files of docs/examples/, line for line, and every line of them is
// explained there; so the reference cannot drift from the reader. The
// example combinations file (examples/combinations.json) is the one
// docs/combinations.md shows, and runs with every example bridge.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "design/combination_file.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"
#include "model/reading_style.h"
#include "programc/program_c.h"
#include "truck/truck_definition.h"

#ifndef BRIDGE_BIN_DIR
#error "BRIDGE_BIN_DIR names the folder of the programs under test"
#endif
#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (examples and docs)"
#endif

namespace bridge {
namespace {

namespace fs = std::filesystem;

const std::string kBin = BRIDGE_BIN_DIR;
const fs::path kSource = BRIDGE_SOURCE_DIR;
const fs::path kReference = kSource / "docs" / "input-format.md";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The *.dat files of a folder of the source tree, by name.
std::vector<fs::path> exampleFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".dat") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> allExampleFiles() {
    std::vector<fs::path> files = exampleFilesIn(kSource / "examples");
    const std::vector<fs::path> documented = exampleFilesIn(kSource / "docs" / "examples");
    files.insert(files.end(), documented.begin(), documented.end());
    return files;
}

// ---------------------------------------------------------------------------
// The programs' own reader

enum class Program { A, C };

struct Reading {
    bool read = false;
    std::string stop;  // the reader's message when it stopped
    BridgeModel model;
    bool restIsBlank = false;  // nothing but blanks and line ends after the trucks
};

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The model sections and the truck sections, as `program` reads them.
Reading readAs(Program program, const fs::path& file) {
    Reading r;
    InputChannel input;
    ReportChannel report;
    MembersFile members;
    report.openMemory();
    const ModelReadingStyle& style = program == Program::A ? ModelReadingStyle{} : programCReading();
    const TruckEchoStyle truckStyle = program == Program::A ? TruckEchoStyle{} : britishLoading().echo;
    try {
        input.open(file.string());
        ModelReading reading{input, report, members, r.model, file.filename().string(), "01-02-2026", {}, style};
        readBridgeModel(reading);
        TruckDefinition truck;
        for (int ordinal = 1; ordinal <= r.model.truckCount; ++ordinal) {
            readTruckDefinition(ordinal, truckStyle, input, report, truck);
        }
        r.read = true;
        r.restIsBlank = blank(input.readRemainder());
    } catch (const InputError& e) {
        r.stop = e.what();
    }
    return r;
}

bool asksForProgramB(const BridgeModel& model) {
    for (const std::string* flag : {&model.laneFlag, &model.deadLoadFlag, &model.prestressFlag,
                                    &model.settlementFlag}) {
        if (*flag == "Y") return true;
    }
    return false;
}

// The program whose layout reads the file; a file both or neither read is a
// test failure, with both readers' messages.
std::optional<Program> programOf(const fs::path& file) {
    const Reading a = readAs(Program::A, file);
    const Reading c = readAs(Program::C, file);
    if (a.read != c.read) return a.read ? Program::A : Program::C;
    ADD_FAILURE() << file << ": read by " << (a.read ? "both" : "neither")
                  << " of ORVALDA1's and ORVALDB's layouts\n  ORVALDA1: " << a.stop << "\n  ORVALDB: " << c.stop;
    return std::nullopt;
}

TEST(ExampleInputFiles, ThereAreExamplesInBothFolders) {
    EXPECT_FALSE(exampleFilesIn(kSource / "examples").empty());
    EXPECT_FALSE(exampleFilesIn(kSource / "docs" / "examples").empty());
}

TEST(ExampleInputFiles, EachIsReadInExactlyOneProgramsLayoutToItsLastSection) {
    for (const fs::path& file : allExampleFiles()) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        const Reading r = readAs(*program, file);
        // ORVALDB reads nothing after its truck, and neither does ORVALDA1
        // when no analysis of ORVALDA2 is asked for: the rest is unread.
        if (*program == Program::C || !asksForProgramB(r.model)) {
            EXPECT_TRUE(r.restIsBlank) << file << ": input after the last section the program reads";
        }
    }
}

// ---------------------------------------------------------------------------
// The real programs, in batch mode

struct BatchRun {
    int status = -1;
    std::string report;
    std::string console;
    std::vector<std::string> leftOver;  // files in the run's folder besides input, report and console
};

BatchRun runBatch(Program program, const fs::path& file, const std::string& options = std::string()) {
    std::string dir = ::testing::TempDir() + "input_examples_XXXXXX";
    BatchRun run;
    if (::mkdtemp(dir.data()) == nullptr) return run;
    const std::string name = file.filename().string();
    fs::copy_file(file, fs::path(dir) / name);
    const std::string command =
        "cd '" + dir + "' && '" + kBin + (program == Program::A ? "/ORVALDA1' --nodal-moments yes" : "/ORVALDB'") +
        " --input '" + name + "' --report report.txt " + options + " > console.txt 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = readFile(fs::path(dir) / "report.txt");
    run.console = readFile(fs::path(dir) / "console.txt");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string left = entry.path().filename().string();
        if (left != name && left != "report.txt" && left != "console.txt") run.leftOver.push_back(left);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

TEST(ExampleInputFiles, EachRunsToACompleteReportWithoutAWarning) {
    for (const fs::path& file : allExampleFiles()) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        const BatchRun run = runBatch(*program, file);
        EXPECT_EQ(run.status, 0) << file << "\n" << run.console;
        EXPECT_EQ(run.report.find("RUN STOPPED"), std::string::npos) << file;
        EXPECT_EQ(run.console.find("WARNING"), std::string::npos) << file << "\n" << run.console;
        EXPECT_TRUE(run.leftOver.empty()) << file << ": left " << run.leftOver.front();
    }
}

// ---------------------------------------------------------------------------
// The reference's complete examples

struct ShownExample {
    std::string name;                         // file name in docs/examples/
    std::vector<std::string> lines;           // the fenced block
    std::map<int, std::string> annotated;     // line number -> the line as quoted in the table
    std::vector<int> annotationOrder;         // line numbers as the table lists them
};

// Each ```orvald-input name=NAME block, and the rows of the table after it
// (up to the next heading) that quote one of its lines: | N | `line` | ... |
std::vector<ShownExample> shownExamples(const std::string& markdown) {
    static const std::regex fence(R"(^```orvald-input name=(\S+)\s*$)");
    static const std::regex row(R"(^\| *(\d+) *\| *`([^`]*)` *\|.*\|\s*$)");
    std::vector<ShownExample> shown;
    bool tableOpen = false;  // rows belong to the last block until a heading
    const std::vector<std::string> lines = linesOf(markdown);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i], m, fence)) {
            ShownExample example;
            example.name = m[1];
            for (++i; i < lines.size() && lines[i] != "```"; ++i) example.lines.push_back(lines[i]);
            shown.push_back(example);
            tableOpen = true;
        } else if (lines[i].rfind('#', 0) == 0) {
            tableOpen = false;
        } else if (tableOpen && std::regex_match(lines[i], m, row)) {
            const int number = std::stoi(m[1]);
            shown.back().annotated[number] = m[2];
            shown.back().annotationOrder.push_back(number);
        }
    }
    return shown;
}

TEST(InputFormatReference, ShowsEveryFileOfDocsExamplesWhole) {
    const std::vector<ShownExample> shown = shownExamples(readFile(kReference));
    std::vector<std::string> names;
    for (const ShownExample& example : shown) {
        names.push_back(example.name);
        const fs::path file = kSource / "docs" / "examples" / example.name;
        ASSERT_TRUE(fs::is_regular_file(file)) << example.name << " is shown but is not in docs/examples/";
        EXPECT_EQ(example.lines, linesOf(readFile(file))) << example.name << ": the block is not the file";
    }
    for (const fs::path& file : exampleFilesIn(kSource / "docs" / "examples")) {
        EXPECT_EQ(std::count(names.begin(), names.end(), file.filename().string()), 1)
            << file.filename() << " is not shown once in docs/input-format.md";
    }
}

TEST(InputFormatReference, ExplainsEveryLineOfEachExampleInOrder) {
    for (const ShownExample& example : shownExamples(readFile(kReference))) {
        std::vector<int> expected(example.lines.size());
        for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = static_cast<int>(k) + 1;
        EXPECT_EQ(example.annotationOrder, expected) << example.name << ": the table must explain lines 1.."
                                                     << example.lines.size() << " in order";
        for (const auto& [number, quoted] : example.annotated) {
            if (number < 1 || number > static_cast<int>(example.lines.size())) continue;
            EXPECT_EQ(quoted, example.lines[static_cast<std::size_t>(number - 1)])
                << example.name << ", line " << number << ": the table quotes another line";
        }
    }
}

// ---------------------------------------------------------------------------
// The example combinations file

// It is the file docs/combinations.md shows, the programs' reader takes it,
// and every example bridge of examples/ runs with it to a design report.
TEST(ExampleCombinationsFile, IsTheOneTheReferenceShowsAndEveryExampleBridgeRunsWithIt) {
    const fs::path file = kSource / "examples" / "combinations.json";
    const std::string shown = "```json\n" + readFile(file) + "```\n";
    EXPECT_NE(readFile(kSource / "docs" / "combinations.md").find(shown), std::string::npos)
        << "docs/combinations.md does not show examples/combinations.json as it is";
    EXPECT_EQ(readCombinationsFile(file.string()).size(), 2u);
    for (const fs::path& bridge : exampleFilesIn(kSource / "examples")) {
        const std::optional<Program> program = programOf(bridge);
        if (!program) continue;
        const BatchRun run =
            runBatch(*program, bridge, "--combinations '" + file.string() + "' --design-report design.txt");
        EXPECT_EQ(run.status, 0) << bridge << "\n" << run.console;
        EXPECT_EQ(run.leftOver, std::vector<std::string>{"design.txt"}) << bridge;
    }
}

}  // namespace
}  // namespace bridge
