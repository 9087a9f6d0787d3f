// The example input data files - examples/*.dat and docs/examples/*.dat -
// against the programs: each is read by the programs' own reader in exactly
// one program's layout, every section of it, and runs through the real
// program in batch mode to a complete report; --check reads it as the run
// does, and a mutated copy of each section is reported at its line. The
// complete examples shown in docs/input-format.md are the files of
// docs/examples/, line for line, and every line of them is explained there;
// so the reference cannot drift from the reader. The example combinations
// file (examples/combinations.json) is the one docs/combinations.md shows,
// and runs with every example bridge.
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

#include "design/combination_file.h"
#include "example_files.h"
#include "model/section_labels.h"

namespace bridge {
namespace {

using namespace examples;

const fs::path kReference = kSource / "docs" / "input-format.md";

TEST(ExampleInputFiles, ThereAreExamplesInBothFolders) {
    EXPECT_FALSE(exampleFilesIn(kSource / "examples").empty());
    EXPECT_FALSE(exampleFilesIn(kSource / "docs" / "examples").empty());
}

TEST(ExampleInputFiles, EachIsReadInExactlyOneProgramsLayoutToItsLastSection) {
    for (const fs::path& file : allExampleFiles()) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        // Every section the programs read, ORVALDA2's too, without a warning
        // and with nothing after the last.
        const Reading r = readAs(*program, file);
        EXPECT_TRUE(r.stop.empty()) << file << ": " << r.stop;
        EXPECT_TRUE(r.warnings.empty()) << file << ": " << r.warnings.front();
        EXPECT_TRUE(r.restIsBlank) << file << ": input after the last section the program reads";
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
// --check: the file read as a run reads it, nothing analysed

struct CheckRun {
    int status = -1;
    std::string console;
    std::vector<std::string> leftOver;  // files in the folder besides the input and the console
};

// `program` --check bridge.dat `options`, in a folder of its own holding
// `content` as bridge.dat.
CheckRun runCheck(Program program, const std::string& content, const std::string& options = "") {
    std::string dir = ::testing::TempDir() + "input_check_XXXXXX";
    CheckRun run;
    if (::mkdtemp(dir.data()) == nullptr) return run;
    std::ofstream(fs::path(dir) / "bridge.dat", std::ios::binary) << content;
    const std::string command = "cd '" + dir + "' && '" + kBin + (program == Program::A ? "/ORVALDA1'" : "/ORVALDB'") +
                                " --check bridge.dat " + options + " > console.txt 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.console = readFile(fs::path(dir) / "console.txt");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string left = entry.path().filename().string();
        if (left != "bridge.dat" && left != "console.txt") run.leftOver.push_back(left);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

bool holdsLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CheckMode, EachExampleChecksWithoutAProblemAndLeavesNothingBehind) {
    for (const fs::path& file : allExampleFiles()) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        const CheckRun run = runCheck(*program, readFile(file));
        EXPECT_EQ(run.status, 0) << file << "\n" << run.console;
        EXPECT_TRUE(holdsLine(run.console, "Problems     none")) << file << "\n" << run.console;
        EXPECT_TRUE(holdsLine(run.console, "Result       exit status 0: the run would read the whole file")) << file;
        EXPECT_TRUE(run.leftOver.empty()) << file << ": left " << run.leftOver.front();
        // Quiet, a check of a good file says nothing at all.
        EXPECT_EQ(runCheck(*program, readFile(file), "--quiet").console, "") << file;
    }
}

// Every fixture of the tests labels its sections as the reader takes them:
// the shorter labels real files use raise no warning.
TEST(CheckMode, TheFixturesLabelsAreTakenAsTheirSections) {
    for (const fs::path& file : exampleFilesIn(kSource / "tests" / "fixtures")) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        const CheckRun run = runCheck(*program, readFile(file), "--quiet");
        EXPECT_EQ(run.console.find("stands where the label"), std::string::npos) << file << "\n" << run.console;
    }
}

// A copy of an example with lines replaced: line N becomes the text given
// (several lines when it holds line breaks, none when it is empty).
std::string edited(const fs::path& file, const std::vector<std::pair<int, std::string>>& edits) {
    std::vector<std::string> lines = linesOf(readFile(file));
    std::vector<bool> dropped(lines.size(), false);
    for (const auto& [line, text] : edits) {
        lines.at(static_cast<std::size_t>(line - 1)) = text;
        dropped.at(static_cast<std::size_t>(line - 1)) = text.empty();
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!dropped[i]) out += lines[i] + "\n";
    }
    return out;
}

// One mutated copy per section of the two complete examples (the line
// numbers are those of the reference's tables): a label moved or renamed, a
// count one too small. Quiet, the check shows the problems and nothing
// else, each naming the line where the reading meets it, and ends with
// the status the run would end with.
TEST(CheckMode, AMutatedCopyOfEachSectionIsReportedAtItsLine) {
    const fs::path riverside = kSource / "docs" / "examples" / "riverside_road_bridge.dat";
    const fs::path mill = kSource / "docs" / "examples" / "mill_lane_overbridge.dat";
    const std::string at = "input data file \"bridge.dat\", line ";
    const std::string warning = "WARNING: " + at;
    struct Case {
        const char* what;
        Program program;
        const fs::path& file;
        std::vector<std::pair<int, std::string>> edits;
        int status;
        std::vector<std::string> console;
    };
    const Case cases[] = {
        // 10 joints: line 12 places joint 11, beyond the last.
        {"joint count one too small", Program::A, riverside, {{3, "10,0,4,2,2"}}, 1,
         {at + "12 (joint coordinates): expected a coordinate line within joints 1..10, found joints 11 to 11"}},
        // The lane flag's line first: its label where the symmetry's
        // belongs, and its flag where the joint number does.
        {"symmetry joint's line moved", Program::A, riverside, {{4, "LANE LOADING,Y"}, {5, "SYMMETRY JOINT,6"}}, 1,
         {warning + "4 (symmetry): the label \"LANE LOADING\" stands where the label \"SYMMETRY JOINT\" belongs; "
                    "is a section out of place?",
          at + "4 (symmetry): expected an integer symmetry joint, found \"Y\""}},
        // Two flags swapped read on (both are "Y"), each label out of place.
        {"analysis flags swapped", Program::A, riverside, {{6, "PRESTRESSING,Y"}, {7, "DEAD LOAD,Y"}}, 0,
         {warning + "6 (analysis flags): the label \"PRESTRESSING\" stands where the label \"DEAD LOAD\" belongs; "
                    "is a section out of place?",
          warning + "7 (analysis flags): the label \"DEAD LOAD\" stands where the label \"PRESTRESSING\" belongs; "
                    "is a section out of place?"}},
        // Swapped, the counts swap too: 2 points, 1 coordinate line, and
        // the second coordinate line stands where the modulus' label does.
        {"intermediate points and coordinates swapped", Program::A, riverside,
         {{9, "COORDINATE LINES,2"}, {10, "INTERMEDIATE POINTS,1"}}, 1,
         {warning + "9 (intermediate points): the label \"COORDINATE LINES\" stands where the label "
                    "\"INTERMEDIATE POINTS\" belongs; is a section out of place?",
          warning + "10 (joint coordinates): the label \"INTERMEDIATE POINTS\" stands where the label "
                    "\"COORDINATE LINES\" belongs; is a section out of place?",
          at + "12 (modulus of elasticity): expected the label of the modulus of elasticity section, found the "
               "number \"1\"; are there more coordinate lines than the count 1?"}},
        {"coordinate lines one too few", Program::A, riverside, {{10, "COORDINATE LINES,1"}}, 1,
         {at + "12 (modulus of elasticity): expected the label of the modulus of elasticity section, found the "
               "number \"1\"; are there more coordinate lines than the count 1?"}},
        {"modulus before its label", Program::A, riverside, {{13, "30000"}, {14, "MODULUS OF ELASTICITY (MPa)"}}, 1,
         {at + "13 (modulus of elasticity): expected the label of the modulus of elasticity section, found the "
               "number \"30000\"; are there more coordinate lines than the count 2?"}},
        // The third group (line 18) stands where the supports' label belongs.
        {"inertia groups one too few", Program::A, riverside, {{15, "INERTIA GROUPS,2"}}, 1,
         {at + "18 (supports): expected the label of the supports section, found the number \"5\"; are there "
               "more inertia groups than the count 2?"}},
        {"supports label renamed", Program::A, riverside, {{19, "BEARINGS"}}, 0,
         {warning + "19 (supports): the label \"BEARINGS\" stands where the label \"SUPPORTS\" belongs; is a "
                    "section out of place?"}},
        // Three supports read: the fourth (line 23) where the springs' label belongs.
        {"supports one too few", Program::A, riverside, {{3, "11,0,3,2,2"}}, 1,
         {at + "23 (spring supports): expected the label of the spring supports section, found the number "
               "\"11\"; are there more supports than the count 3?"}},
        // One spring read: the second's joint is the truck's name and its
        // constant the number of axles.
        {"springs one too few", Program::A, riverside, {{3, "11,0,4,1,2"}}, 1,
         {at + "26 (truck 1): expected the number of axles within -32768..32767, found \"400000\""}},
        {"springs label renamed", Program::A, riverside, {{24, "SUPPORTS"}}, 0,
         {warning + "24 (spring supports): the label \"SUPPORTS\" stands where the label \"SPRINGS\" belongs; "
                    "is a section out of place?"}},
        // One truck read: the second truck's name (line 34) stands where
        // the lane loading's label belongs, its axles where W does, and its
        // direction where P does.
        {"trucks one too few", Program::A, riverside, {{3, "11,0,4,2,1"}}, 1,
         {warning + "34 (lane loading): the label \"TANDEM, TWO AXLES\" stands where the label \"LANE LOAD "
                    "(kN/m) AND KNIFE EDGE LOAD (kN)\" belongs; is a section out of place?",
          at + "35 (lane loading): expected the knife edge load (kN), found \"RL\""}},
        // Two axles: loads on lines 29 and 30, the spacing on 31; the next
        // truck's name is line 32 and its number of axles line 33.
        {"axles one too few", Program::A, riverside, {{27, "\"HS20-44 TRUCK\",2"}}, 1,
         {at + "33 (truck 2): expected the number of axles, found \"4.27\""}},
        {"lane loads before their label", Program::A, riverside,
         {{39, "9.3,80"}, {40, "LANE LOAD (kN/m) AND KNIFE EDGE LOAD (kN)"}}, 1,
         {at + "39 (lane loading): expected the label of the lane loading section, found the number \"9.3\"; "
               "does a section before it hold more entries than its count?"}},
        // No joint load: the joint loads' label stands where the member
        // loads' belongs, and the joint load where a member load does.
        {"joint loads one too few", Program::A, riverside, {{42, "120.5,0,2"}}, 1,
         {warning + "43 (dead load): the label \"JOINT LOADS\" stands where the label \"MEMBER LOADS\" belongs; "
                    "is a section out of place?",
          at + "44 (dead load): member load 1: expected the load type CONC or UNIF, found \"50\""}},
        // One member load: the second (line 47) is read as the prestressing's label and its first moment.
        {"member loads one too few", Program::A, riverside, {{42, "120.5,1,1"}}, 1,
         {warning + "47 (prestressing): the label \"5\" stands where the label \"PRESTRESS PRIMARY MOMENTS (kN.m "
                    "for 1000 kN)\" belongs; is a section out of place?",
          at + "47 (prestressing): expected the primary moment at joint 1 (kN.m), found \"UNIF\""}},
        // Without its label the first moment is read as the label, and the
        // sixth joint's moment is the settlement's label (now line 49).
        {"prestressing label left out", Program::A, riverside, {{48, ""}}, 1,
         {warning + "48 (prestressing): the label \"0\" stands where the label \"PRESTRESS PRIMARY MOMENTS (kN.m "
                    "for 1000 kN)\" belongs; is a section out of place?",
          at + "49 (prestressing): expected the primary moment at joint 6 (kN.m), found \"SETTLEMENT DISPLACEMENTS\""}},
        {"settlements one too few", Program::A, riverside, {{51, "\"SETTLEMENT OF THE LEFT PIER\",0"}}, 0,
         {warning + "52: the input goes on after the last section the run reads; from here on it is ignored"}},
        // Joint 5 (24 m) is no support: ORVALDA2 would end the run there.
        {"settlement of a joint that is no support", Program::A, riverside, {{52, "5,-0.01"}}, 1,
         {"COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT (" + at + "52 (settlement): settlement 1)"}},
        // ORVALDB's file: a fifth count where the symmetry joint's label belongs.
        {"a count too many for ORVALDB", Program::C, mill, {{3, "12,2,4,0,1"}}, 1,
         {at + "3 (symmetry): expected the label of the symmetry joint, found the number \"1\"; are there more "
               "than four counts?"}},
        {"hinges one too few", Program::C, mill, {{3, "12,1,4,0"}}, 1,
         {at + "16 (supports): expected the label of the supports section, found the number \"7\"; are there "
               "more hinges than the count 1?"}},
        {"hinge before its label", Program::C, mill, {{14, "5,0.5"}, {15, "\"HINGES: MEMBER, RATIO\""}}, 1,
         {at + "14 (flexural hinges): expected the label of the flexural hinges section, found the number \"5\"; "
               "are there more inertia groups than the count 3?"}},
        // Without the support at joint 12 the part right of the hinge in
        // member 7 (26 m) turns about joint 9, the suspended span about the
        // hinge in member 5: a mechanism, found before the truck is read.
        {"a support too few to hold the hinges", Program::C, mill, {{3, "12,2,3,0"}, {18, "1,4,9"}}, 3,
         {"STRUCTURE UNSTABLE;NO SOLUTION",
          "joints 5 to 12 can move without straining: the hinges in members 5 and 7 leave one support (joint 9) "
          "too few to hold them"}},
        // The reading goes on after the mechanism and stops at the truck's
        // direction (line 20): both are told, the run's status the first's.
        {"a mechanism and a truck of no direction", Program::C, mill, {{3, "12,2,3,0"}, {18, "1,4,9"}, {20, "XX"}}, 3,
         {"STRUCTURE UNSTABLE;NO SOLUTION",
          "joints 5 to 12 can move without straining: the hinges in members 5 and 7 leave one support (joint 9) "
          "too few to hold them",
          at + "20 (truck 1): expected the direction code \"LR\" or \"RL\", found \"XX\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckRun run = runCheck(c.program, edited(c.file, c.edits), "--quiet");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(linesOf(run.console), c.console);
        EXPECT_TRUE(run.leftOver.empty()) << "left " << run.leftOver.front();
    }
}

TEST(CheckMode, AFileThatCannotBeOpenedEndsWithTheFileStatus) {
    std::string dir = ::testing::TempDir() + "input_check_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string command = "cd '" + dir + "' && '" + kBin + "/ORVALDA1' --check missing.dat --quiet > console.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 4);
    EXPECT_EQ(readFile(fs::path(dir) / "console.txt"),
              "cannot open the input data file \"missing.dat\": No such file or directory\n");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// The reference shows what --check prints for its first example with the
// supports' count one too small: the program prints it.
TEST(CheckMode, TheReferencesExampleOfACheckIsWhatTheCheckPrints) {
    const std::vector<std::string> reference = linesOf(readFile(kReference));
    const auto shown = std::find_if(reference.begin(), reference.end(), [](const std::string& line) {
        return line.find("small (`11,0,3,2,2`) checks as") != std::string::npos;
    });
    ASSERT_NE(shown, reference.end()) << "docs/input-format.md shows no check";
    std::vector<std::string> block;
    for (auto it = shown + 2; it != reference.end() && it->rfind("    ", 0) == 0; ++it) block.push_back(it->substr(4));
    const fs::path riverside = kSource / "docs" / "examples" / "riverside_road_bridge.dat";
    const std::vector<std::string> printed = linesOf(runCheck(Program::A, edited(riverside, {{3, "11,0,3,2,2"}})).console);
    ASSERT_GE(printed.size(), block.size());
    EXPECT_EQ(block, std::vector<std::string>(printed.end() - static_cast<long>(block.size()), printed.end()));
}

// The description's entries as one line each: a line that starts in the
// text's column goes on the entry before it.
std::vector<std::string> entriesOf(const std::string& console) {
    std::vector<std::string> entries;
    const std::string indent(13, ' ');
    for (const std::string& line : linesOf(console)) {
        if (line.rfind(indent, 0) == 0 && !entries.empty() && line.size() > indent.size()) {
            entries.back().append(" ").append(line, indent.size());
        } else {
            entries.push_back(line);
        }
    }
    return entries;
}

// What the check says it read, for the reference's first example, against
// the reference's own explanation of each line.
TEST(CheckMode, DescribesTheModelTheTrucksAndTheLoadsInPlainWords) {
    const CheckRun run = runCheck(Program::A, readFile(kSource / "docs" / "examples" / "riverside_road_bridge.dat"));
    const std::vector<std::string> entries = entriesOf(run.console);
    const std::vector<std::string> expected = {
        // Lines 11 and 12: joints 1 to 10 6 m apart from 0, the single-joint
        // line putting joint 11 at 54 + 6 = 60 m: one run of equal spacing.
        "Joints       1 to 11 at 0 to 60 m, 6 m apart",
        // Supports at joints 1, 4, 8, 11: 0-18, 18-42, 42-60 m.
        "Spans        3: 18 m (joints 1 to 4), 24 m (joints 4 to 8), 18 m (joints 8 to 11)",
        // Lines 20 to 26: springs at the abutments, rigid piers.
        "Supports     4: joint 1 (0 m) spring 400000 kN/m; joint 4 (18 m) rigid; joint 8 (42 m) rigid; joint 11 "
        "(60 m) spring 400000 kN/m",
        // Lines 16 to 18 for joints 1 to 6, mirrored about joint 6: joint 8
        // takes joint 4's 0.60 m^4.
        "Inertia      3 groups read; by joint, each member taking the average of its two: joints 1 to 3 0.35 m^4; "
        "joint 4 0.6 m^4; joints 5 to 7 0.35 m^4; joint 8 0.6 m^4; joints 9 to 11 0.35 m^4",
        "Symmetry     about joint 6 (30 m): the inertias of joints 7 to 11 are those of joints 5 to 1",
        // 11 joints and one point in each of the 10 members.
        "Results at   every joint and 1 point inside each member: 21 moment points",
        // Lines 27 to 38, listed from the front as the file lists them; 4.27 + 4.27.
        "Trucks       2, each moved across the bridge in one-foot steps: 1 \"HS20-44 TRUCK\", 3 axles moving left "
        "to right; from the front 35.6, 142.3, 142.3 kN, 4.27 and 4.27 m apart (8.54 m long) 2 \"TANDEM, TWO "
        "AXLES\", 2 axles moving right to left; from the front 110, 110 kN, 1.2 m apart",
        // Lines 41 to 47: the dead load's distances along their members.
        "Dead load    120.5 kN/m on every member; joint 6 50 kN; member 2 100 kN at 2.5 m; member 5 20 kN/m from "
        "1.5 to 4.5 m (distances from the member's start); the joint displacements are printed",
        // Line 49 for joints 1 to 6, the symmetry joint.
        "Prestress    primary moments (kN.m for a jacking force of 1000 kN) at joints 1 to 6: 0, 200, 150, -300, "
        "100, 300; mirrored to joints 7 to 11",
        "Settlement   \"SETTLEMENT OF THE LEFT PIER\": joint 4 by -0.01 m (upward positive); the joint "
        "displacements are printed",
    };
    for (const std::string& entry : expected) {
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry << "\n" << run.console;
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

// The table of the sections in order: the labels in its "expected label"
// column (each in backquotes, "(quoted)" aside) and the key words of its
// last column ("A, B" for one label, "; " between the labels of one row).
TEST(InputFormatReference, ListsTheLabelsAndKeyWordsTheReaderExpects) {
    static const std::regex row(R"(^\| *\d+ *\|.*\|$)");
    static const std::regex quoted("`([^`]*)`");
    std::vector<SectionLabel> listed;
    bool inTable = false;
    for (const std::string& line : linesOf(readFile(kReference))) {
        if (line.rfind("| # | section |", 0) == 0) inTable = true;
        if (!inTable) continue;
        if (!std::regex_match(line, row)) {
            if (!listed.empty()) break;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsOf(line.substr(1));
        for (std::string cell; std::getline(cellsOf, cell, '|');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 7u) << line;
        std::vector<SectionLabel> rowLabels;
        const std::string& labelCell = cells[4];
        for (auto it = std::sregex_iterator(labelCell.begin(), labelCell.end(), quoted); it != std::sregex_iterator(); ++it) {
            rowLabels.push_back({(*it)[1], {}});
        }
        std::stringstream groups(cells[6]);
        std::size_t k = 0;
        for (std::string group; std::getline(groups, group, ';'); ++k) {
            std::stringstream words(group);
            for (std::string word; std::getline(words, word, ',');) {
                word.erase(0, word.find_first_not_of(' '));
                word.erase(word.find_last_not_of(' ') + 1);
                if (word.empty()) continue;
                ASSERT_LT(k, rowLabels.size()) << "more key word groups than labels: " << line;
                rowLabels[k].keyWords.push_back(word);
            }
        }
        listed.insert(listed.end(), rowLabels.begin(), rowLabels.end());
    }
    ASSERT_EQ(listed.size(), sectionLabels().size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].text, sectionLabels()[i]->text);
        EXPECT_EQ(listed[i].keyWords, sectionLabels()[i]->keyWords) << listed[i].text;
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
