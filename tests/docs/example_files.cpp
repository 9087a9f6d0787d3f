/*
 * Lists the example data files and settles which program each belongs to by trying both programs'
 * readers on it in this process. programOf calls readAs once per layout and compares the outcomes.
 * Each readAs builds its own console and check, so one reading leaves nothing in them for the
 * next.
 */
#include "example_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/console.h"
#include "model/input_check.h"
#include "programa/program_a_check.h"
#include "programc/program_c_check.h"

namespace bridge::examples {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, just as an empty file does.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no empty line: "a\nb\n" and "a\nb" both give two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<fs::path> exampleFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".dat") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the tests' order stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> allExampleFiles() {
    std::vector<fs::path> files = exampleFilesIn(kSource / "examples");
    const std::vector<fs::path> documented = exampleFilesIn(kSource / "docs" / "examples");
    files.insert(files.end(), documented.begin(), documented.end());
    return files;
}

const char* programName(Program program) { return program == Program::A ? "ORVALDA1" : "ORVALDB"; }

Reading readAs(Program program, const fs::path& file) {
    Console console;
    InputCheck check(console, programName(program), file.string());
    Reading r;
    r.read = readCheckedInput(check, program == Program::A ? InputReading(readProgramAInput)
                                                           : InputReading(readProgramCInput));
    if (!check.stops.empty()) r.stop = check.stops.front().message;
    r.model = std::move(check.model);
    r.warnings = check.warnings;
    r.sketch = check.sketch;
    // Found by the warning's wording: if that text changes, this stays true even with input left
    // over.
    r.restIsBlank = std::none_of(r.warnings.begin(), r.warnings.end(), [](const std::string& w) {
        return w.find("the input goes on after the last section") != std::string::npos;
    });
    return r;
}

std::optional<Program> programOf(const fs::path& file) {
    const Reading a = readAs(Program::A, file);
    const Reading c = readAs(Program::C, file);
    // Unequal results mean exactly one layout fits, so a.read alone names it.
    if (a.read != c.read) return a.read ? Program::A : Program::C;
    // Non-fatal, so the calling test goes on and must handle the empty result.
    ADD_FAILURE() << file << ": read by " << (a.read ? "both" : "neither")
                  << " of ORVALDA1's and ORVALDB's layouts\n  ORVALDA1: " << a.stop << "\n  ORVALDB: " << c.stop;
    return std::nullopt;
}

}  // namespace bridge::examples
