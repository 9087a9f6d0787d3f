/*
 * Runs the report programs on the .dat inputs once per suite and keeps the paths of their reports,
 * so tests can look them up by input stem. Setup copies an input into a folder of its own, pipes
 * the console answers to the program and records report.txt if it appeared. The static members
 * filled there are shared by the suite's tests, and the paths stay good until teardown deletes the
 * directory.
 */
#include "real_reports.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace report_tool_test {

bool isProgramCInput(const fs::path& input) {
    // Program C's input has four counts on its third line, no truck count.
    std::ifstream in(input);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    // Fields are one more than commas, so a line such as 5,0,3,0 counts as four.
    return std::count(line.begin(), line.end(), ',') + 1 == 4;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // A shell killed by a signal has no exit status; -1 cannot clash with a real one, which lies
    // in 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveCommand(const std::string& name) { return shell("command -v " + name + " >/dev/null 2>&1") == 0; }

std::string tool() { return std::string("'") + REPORT_TOOL_PATH + "'"; }

std::string chromium(const fs::path& profile) {
    std::string command =
        "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars --user-data-dir='" +
        profile.string() + "'";
    if (geteuid() == 0) command += " --no-sandbox";  // Chromium will not start as root otherwise
    return command;
}

fs::path RealReports::work_;
std::map<std::string, fs::path> RealReports::reports_;
std::vector<std::string> RealReports::british_;

void RealReports::SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's files.
    work_ = fs::temp_directory_path() / ("report_tool_test." + std::to_string(getpid()));
    fs::create_directories(work_);
    const fs::path source = SOURCE_DIR;
    std::vector<fs::path> inputs;
    for (const char* folder : {"examples", "tests/fixtures"}) {
        for (const auto& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() == ".dat") inputs.push_back(entry.path());
        }
    }
    for (const fs::path& input : inputs) {
        const fs::path folder = work_ / input.stem();
        fs::create_directories(folder);
        // copy_file throws when the target exists, so a file name must not occur in both folders.
        fs::copy_file(input, folder / input.filename());
        const bool british = isProgramCInput(input);
#ifdef ORVALDB_PATH
        const std::string program = british ? ORVALDB_PATH : ORVALDA1_PATH;
#else
        // Without program C's path its inputs get no report and british_ stays empty.
        if (british) continue;
        const std::string program = ORVALDA1_PATH;
#endif
        if (british) british_.push_back(input.stem().string());
        // ENTER, a report file, its name, the input, and a yes to the
        // nodal moments should the lane loading ask.
        const std::string command = "cd '" + folder.string() + "' && printf '\\nF\\nreport.txt\\n" +
                                    input.filename().string() + "\\nY\\n' | '" + program + "' > console.txt 2>&1";
        const int status = shell(command);
        // A fixture made to stop still leaves a report that reads; the
        // shipped examples run to the end.
        if (input.parent_path().filename() == "examples") {
            // A fatal assertion returns from setup at once, so later inputs get no report.
            ASSERT_EQ(status, 0) << slurp(folder / "console.txt");
        }
        if (fs::exists(folder / "report.txt")) reports_[input.stem().string()] = folder / "report.txt";
    }
}

void RealReports::TearDownTestSuite() { fs::remove_all(work_); }

bool RealReports::isBritish(const std::string& name) {
    return std::find(british_.begin(), british_.end(), name) != british_.end();
}

}  // namespace report_tool_test
