// The run folder: private to its run, unique among runs in one working
// directory, and gone with everything in it when the run ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "common/run_folder.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;

// Each test in a working directory of its own.
class InWorkingDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "run-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        here_ = pattern;
        fs::current_path(here_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(here_, ignored);
    }

    fs::path previous_;
    fs::path here_;
};

TEST_F(InWorkingDirectory, EachRunHasAPrivateFolderOfItsOwnThatGoesWithItsFiles) {
    std::ofstream("MEMBERS") << "THE USER'S\n";
    {
        RunFolder first;
        RunFolder second;
        first.create();
        second.create();
        EXPECT_NE(first.path(), second.path());
        for (const RunFolder* folder : {&first, &second}) {
            EXPECT_EQ(folder->path().rfind(".orvald-run.", 0), 0u) << folder->path();
            struct stat info {};
            ASSERT_EQ(::stat(folder->path().c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0700u);  // no one else reaches into it
        }
        EXPECT_EQ(first.pathOf("MEMBERS"), first.path() + "/MEMBERS");
        std::ofstream(first.pathOf("MEMBERS")) << "RECORDS";
        std::ofstream(first.pathOf("ARMOM$")) << "POSITIONS";
        const std::string gone = first.path();
        first.remove();
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_FALSE(first.exists());
        EXPECT_TRUE(fs::is_directory(second.path()));
    }  // the second goes with its owner
    int left = 0;
    for (const auto& entry : fs::directory_iterator(".")) left += entry.path().filename() != "MEMBERS";
    EXPECT_EQ(left, 0);
    std::ifstream user("MEMBERS");
    std::string line;
    std::getline(user, line);
    EXPECT_EQ(line, "THE USER'S");
}

TEST_F(InWorkingDirectory, AnAdoptedFolderGoesWithWhatItHoldsNamedOrNot) {
    // Program B adopts program A's folder and names only MEMBERS; a file it
    // never named goes with the folder too.
    RunFolder first;
    first.create();
    const std::string path = first.path();
    std::ofstream(first.pathOf("MEMBERS")) << "RECORDS";
    std::ofstream(path + "/unnamed") << "ANYTHING";
    RunFolder adopted;
    adopted.adopt(path);
    std::ofstream(adopted.pathOf("ARMOM$")) << "POSITIONS";
    adopted.remove();
    EXPECT_FALSE(fs::exists(path));
    first.remove();  // nothing left to remove, and no fault
    EXPECT_FALSE(first.exists());
}

TEST_F(InWorkingDirectory, AScratchFileHasNoPathWithoutAFolder) {
    RunFolder none;
    EXPECT_THROW(none.pathOf("MEMBERS"), std::logic_error);
}

}  // namespace
}  // namespace bridge
