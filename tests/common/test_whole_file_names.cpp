// The names of the files a run writes whole, the report and the results
// file: both land under a name as long as the file system allows, and both
// write a symbolic link's file where the link points, also when that file
// does not exist yet.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/report_channel.h"
#include "common/results_file.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;

class WholeFileNames : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "whole-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each writer: writes `text` whole under `path`; returns the temporary
// file's path it wrote meanwhile.
struct Writer {
    const char* what;
    std::function<std::string(const std::string& path, const std::string& text)> write;
};

const Writer kWriters[] = {
    {"report",
     [](const std::string& path, const std::string& text) {
         ReportChannel report;
         report.openFile(path);
         const std::string temporary = report.temporaryPath();
         report.write(text);
         report.close();
         return temporary;
     }},
    {"results",
     [](const std::string& path, const std::string& text) {
         ResultsFile results;
         results.open(path);
         const std::string temporary = results.temporaryPath();
         results.write(text);
         results.commit();
         return temporary;
     }},
};

TEST_F(WholeFileNames, ANameOfTheFileSystemsLongestLengthLandsThroughAShortTemporaryName) {
    // NAME_MAX (255 bytes) for the name itself: the temporary file keeps 32
    // bytes of it and adds ".XXXXXX.tmp", 43 bytes in all.
    for (const Writer& w : kWriters) {
        const std::string name = std::string(NAME_MAX - 4, w.what[1]) + ".txt";
        ASSERT_EQ(name.size(), 255u);
        const std::string temporary = w.write(at(name), "LONG\n");
        EXPECT_EQ(fileBytes(at(name)), "LONG\n") << w.what;
        const std::string temporaryName = fs::path(temporary).filename().string();
        EXPECT_EQ(temporaryName.size(), 43u) << temporaryName;
        EXPECT_EQ(temporaryName.substr(0, 32), std::string(32, w.what[1]));
        EXPECT_EQ(fs::path(temporary).parent_path(), folder_);  // beside it: a rename, never a copy
    }
}

TEST_F(WholeFileNames, ALinkToNoFileYetIsWrittenWhereItPointsAndStaysALink) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        const std::string stem = std::string(w.what) + "-";
        // A link to a file beside it, and a link to a link to a file in a
        // folder of its own: both end where the last link points.
        fs::create_directory(at(stem + "sub"));
        fs::create_symlink(stem + "target.txt", at(stem + "link.txt"));
        fs::create_symlink(stem + "sub/deep.txt", at(stem + "middle.txt"));
        fs::create_symlink(stem + "middle.txt", at(stem + "chain.txt"));
        const struct {
            std::string link;
            std::string file;
        } cases[] = {{stem + "link.txt", stem + "target.txt"}, {stem + "chain.txt", stem + "sub/deep.txt"}};
        for (const auto& c : cases) {
            const std::string temporary = w.write(at(c.link), "THROUGH " + c.link + "\n");
            EXPECT_TRUE(fs::is_symlink(at(c.link))) << c.link;
            EXPECT_EQ(fileBytes(at(c.file)), "THROUGH " + c.link + "\n") << c.file;
            // Written beside the file it lands as, so the move is a rename.
            EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(at(c.file)).parent_path());
        }
    }
}

}  // namespace
}  // namespace bridge
