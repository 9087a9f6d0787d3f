#include "real_reports.h"

#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace report_tool_test {

namespace {

std::size_t countsOnThirdLine(const fs::path& input) {
    std::ifstream in(input);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

struct PngSource {
    const std::string& bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    if (source->at + length > source->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source->bytes.data() + source->at, length, reinterpret_cast<char*>(data));
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The font caches cairo and fontconfig keep for the process, released when
// the tests end (as the tool does) so that a leak checker sees only real
// leaks of the diagrams drawn here.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

[[maybe_unused]] ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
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
        fs::copy_file(input, folder / input.filename());
        // Program C's input has four counts on its third line, no truck count.
        const bool british = countsOnThirdLine(input) == 4;
#ifdef ORVALDB_PATH
        const std::string program = british ? ORVALDB_PATH : ORVALDA1_PATH;
#else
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
            ASSERT_EQ(status, 0) << slurp(folder / "console.txt");
        }
        if (fs::exists(folder / "report.txt")) reports_[input.stem().string()] = folder / "report.txt";
    }
}

void RealReports::TearDownTestSuite() { fs::remove_all(work_); }

bool RealReports::isBritish(const std::string& name) {
    return std::find(british_.begin(), british_.end(), name) != british_.end();
}

PixelCount pixelsNear(cairo_surface_t* image, unsigned rgb, int tolerance, int fromRow, int toRow, int fromColumn,
                      int toColumn) {
    PixelCount result;
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = std::max(0, fromRow); y < std::min(toRow, cairo_image_surface_get_height(image)); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = std::max(0, fromColumn); x < std::min(toColumn, width); ++x) {
            const std::uint32_t p = row[x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
            const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance) {
                if (result.count++ == 0) result.firstRow = y;
                result.lastRow = y;
            }
        }
    }
    return result;
}

cairo_surface_t* pngImage(const std::string& bytes) {
    PngSource source{bytes};
    return cairo_image_surface_create_from_png_stream(readPng, &source);
}

}  // namespace report_tool_test
