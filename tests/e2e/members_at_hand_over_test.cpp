// The scratch file MEMBERS as ORVALDA1 leaves it for ORVALDA2: the test
// build of ORVALDA1 (tests/stage_bin) waits at the hand-over, the file is
// read from the run folder, and its bytes are compared with the records of
// the bridge worked out here from their definition: one 12-byte record per
// member, little-endian, start joint and end joint as 16-bit integers, the
// member's inertia (the mean of its joints' inertias, ft^4) and its length
// (ft) as single-precision reals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef STAGE_PROGRAM_A
#error "STAGE_PROGRAM_A names the test build of ORVALDA1 with the stage hook"
#endif

namespace {

namespace fs = std::filesystem;

// Four joints at 0, 10, 25 and 30 m on supports at the ends; 0.3 m^4 at
// joints 1 and 2, 0.45 m^4 at joints 3 and 4; no truck, nothing for ORVALDA2.
const char* const kBridge =
    "MEMBERS AT THE HAND-OVER\n"
    "FOUR JOINTS, THREE MEMBERS\n"
    "4,0,2,0,0\n"
    "SYMMETRY,4\n"
    "LANE,N\n"
    "DEAD,N\n"
    "PRESTRESS,N\n"
    "SETTLEMENT,N\n"
    "POINTS,1\n"
    "COORDINATES,2\n"
    "2,1,0,10\n"
    "2,3,25,5\n"
    "MODULUS (MPa)\n"
    "30000\n"
    "INERTIA,2\n"
    "1,2,0.3\n"
    "3,4,0.45\n"
    "SUPPORTS\n"
    "1\n"
    "4\n";

void putInt16(std::string& bytes, int value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes += static_cast<char>(bits & 0xFFu);
    bytes += static_cast<char>(bits >> 8);
}

void putReal(std::string& bytes, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

// The records of kBridge: coordinates times 3.28084 ft/m and inertias times
// 115.86178 ft^4/m^4, each a single-precision product; a member's inertia
// the single-precision mean of its joints', its length the difference of
// its joints' coordinates.
std::string expectedRecords() {
    const float metres[] = {0.0f, 10.0f, 25.0f, 30.0f};
    const float inertia[] = {0.3f, 0.3f, 0.45f, 0.45f};
    std::string bytes;
    for (int m = 1; m <= 3; ++m) {
        const float startX = metres[m - 1] * 3.28084f;
        const float endX = metres[m] * 3.28084f;
        const float startI = inertia[m - 1] * 115.86178f;
        const float endI = inertia[m] * 115.86178f;
        putInt16(bytes, m);
        putInt16(bytes, m + 1);
        putReal(bytes, (startI + endI) / 2.0f);
        putReal(bytes, endX - startX);
    }
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line from the FIFO `fd`, waiting a minute at most.
std::string readLine(int fd) {
    std::string line;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 60000) <= 0) return line;
        char byte = 0;
        if (::read(fd, &byte, 1) != 1 || byte == '\n') return line;
        line += byte;
    }
}

TEST(MembersAtHandOver, TheFileHoldsEveryRecordAsDefined) {
    std::string dir = ::testing::TempDir() + "members_hand_over_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    std::ofstream(dir + "/bridge.dat", std::ios::binary) << kBridge;
    const std::string reached = dir + "/reached.fifo";
    const std::string go = dir + "/go.fifo";
    ASSERT_EQ(::mkfifo(reached.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
    // Held open both ways, so that neither side blocks in opening them.
    const int reachedFd = ::open(reached.c_str(), O_RDWR);
    const int goFd = ::open(go.c_str(), O_RDWR);
    ASSERT_GE(reachedFd, 0);
    ASSERT_GE(goFd, 0);

    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::setenv("ORVALD_TEST_STAGE", "hand-over", 1);
        ::setenv("ORVALD_TEST_ACTION", "pause", 1);
        ::setenv("ORVALD_TEST_REACHED", reached.c_str(), 1);
        ::setenv("ORVALD_TEST_GO", go.c_str(), 1);
        ::execl(STAGE_PROGRAM_A, "ORVALDA1", "--input", "bridge.dat", "--report", "report.txt",
                static_cast<char*>(nullptr));
        ::_exit(121);
    }

    const std::string stage = readLine(reachedFd);
    std::string members;
    int folders = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(".orvald-run.", 0) != 0) continue;
        ++folders;
        members = readFile(entry.path() / "MEMBERS");
    }
    ASSERT_EQ(::write(goFd, "go\n", 3), 3);
    int status = -1;
    ::waitpid(run, &status, 0);
    ::close(reachedFd);
    ::close(goFd);

    EXPECT_EQ(stage, "hand-over");
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(members.size(), 3u * 12u);
    EXPECT_EQ(members, expectedRecords());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
