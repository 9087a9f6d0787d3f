#pragma once
// Reports of the shipped examples and of every fixture input, made once by
// the programs themselves with scripted console answers, for the tests of
// the tool's outputs; and what those tests share: running a command, reading
// a file, counting a colour's pixels, starting headless Chromium.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "png_pixels.h"

namespace report_tool_test {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path);

// The exit status of a shell command (-1 when it did not exit).
int shell(const std::string& command);

bool haveCommand(const std::string& name);

// Whether an input data file is program C's (ORVALDB's layout).
bool isProgramCInput(const fs::path& input);

// The tool's path, quoted for the shell.
std::string tool();

// Chromium's headless options, with a fresh profile in `profile`.
std::string chromium(const fs::path& profile);

class RealReports : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static bool isBritish(const std::string& name);

    static fs::path work_;
    static std::map<std::string, fs::path> reports_;  // by input file stem
    static std::vector<std::string> british_;         // reports of program C
};

using pixel_test::PixelCount;
using pixel_test::pixelsNear;
using pixel_test::pngImage;

}  // namespace report_tool_test
