#pragma once
// The example input data files of the source tree (examples/*.dat,
// docs/examples/*.dat) and the programs' own reading of them, for the
// tests of the examples, the reference and the sketches.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drawing/sketch_model.h"
#include "model/bridge_model.h"

namespace bridge::examples {

namespace fs = std::filesystem;

#ifndef BRIDGE_BIN_DIR
#error "BRIDGE_BIN_DIR names the folder of the programs under test"
#endif
#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (examples and docs)"
#endif

// Inline, so that a test file's own constants made from them find them made.
inline const std::string kBin = BRIDGE_BIN_DIR;  // the programs
inline const fs::path kSource = BRIDGE_SOURCE_DIR;  // the source tree

std::string readFile(const fs::path& path);
std::vector<std::string> linesOf(const std::string& text);

// The *.dat files of a folder of the source tree, by name.
std::vector<fs::path> exampleFilesIn(const fs::path& folder);
// Those of examples/, then those of docs/examples/.
std::vector<fs::path> allExampleFiles();

enum class Program { A, C };

const char* programName(Program program);

// A file read as the program and the programs after it read it: every
// section, each with its own reader and checks (model/input_check.h).
struct Reading {
    bool read = false;   // to its end, without a stop
    std::string stop;    // the reader's message when it stopped
    BridgeModel model;   // as the reading left it (ORVALDA1's: in metres, as ORVALDA2 converts it)
    std::vector<std::string> warnings;
    drawing::SketchModel sketch;
    bool restIsBlank = false;  // no input after the last section the programs read
};

Reading readAs(Program program, const fs::path& file);

// The program whose layout reads the file; a file both or neither read is a
// test failure, with both readers' messages.
std::optional<Program> programOf(const fs::path& file);

}  // namespace bridge::examples
