#include "common/report_channel.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/run_stop.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;

// A fresh directory of its own for every test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "report-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch directory");
        }
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) {
        text.push_back(static_cast<char>(value));
    }
    return text;
}

std::string stopMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunStop& stop) {
        return stop.what();
    }
    return "(no run stop)";
}

// The printer sequences and graphic marks of the report, written the way the
// report writes them; `reportBytes` is the same report byte by byte.
void writePrinterMarks(ReportChannel& report) {
    report.writeLine("\x1b" "E");                                  // bold on, a line of its own
    report.write("\x1b-1");                                        // underline on ...
    report.writeLine("TITLE");                                     // ... in front of the title
    report.write("SIGN ");
    report.writeLine(bytes({244, 32, 219, 219, 32, 245}));         // shear sign mark
    for (int i = 0; i < 2; ++i) report.write(bytes({175, 32}));    // arrow right
    report.write(bytes({174, 32}));                                // arrow left
    report.endLine();
}
const std::string reportBytes = bytes({27, 69, 10,
                                       27, 45, 49, 'T', 'I', 'T', 'L', 'E', 10,
                                       'S', 'I', 'G', 'N', ' ', 244, 32, 219, 219, 32, 245, 10,
                                       175, 32, 175, 32, 174, 32, 10});

TEST(ReportFile, PrinterSequencesAndGraphicBytesPassUnchangedWithLfLineEnds) {
    ScratchDirectory directory;
    ReportChannel report;
    report.openFile(directory / "report.txt");
    writePrinterMarks(report);
    report.close();
    EXPECT_FALSE(report.isOpen());
    EXPECT_EQ(fileBytes(directory / "report.txt"), reportBytes);
}

TEST(ReportFile, ReplacesAnExistingFile) {
    ScratchDirectory directory;
    std::ofstream(directory / "report.txt") << "an older and longer report\n";
    ReportChannel report;
    report.openFile(directory / "report.txt");
    report.writeLine("NEW");
    report.close();
    EXPECT_EQ(fileBytes(directory / "report.txt"), "NEW\n");
}

TEST(ReportFile, ALongReportLandsByteForByteAcrossItsBufferAndTheHandOver) {
    // Lines of every length up to a text longer than the channel gathers at
    // once, some of them before the hand-over, the rest after it.
    ScratchDirectory directory;
    const std::string path = directory / "report.txt";
    std::string expected;
    ReportChannel first;
    first.openFile(path);
    const auto writeSome = [&expected](ReportChannel& report, int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('A' + i % 26));
            report.writeLine(line);
            expected += line + "\n";
        }
    };
    writeSome(first, 0, 1500);
    const std::string longText(150000, 'Z');
    first.write(longText);
    expected += longText;
    writeSome(first, 1500, 2000);
    const ReportHandOver state = first.handOver();
    ReportChannel second;
    second.adopt(state);
    writeSome(second, 2000, 4000);
    second.close();
    EXPECT_EQ(fileBytes(path), expected);
}

// Names in the folder: a report in progress shows as one extra file beside
// its name, and none once the report has landed or been discarded.
std::vector<std::string> entries(const ScratchDirectory& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReportFile, NameIsUntouchedUntilTheReportLandsOnClose) {
    ScratchDirectory directory;
    const std::string path = directory / "bridge.dat";
    std::ofstream(path) << "THE BRIDGE\n";
    ReportChannel report;
    report.openFile(path);
    report.writeLine("REPORT");
    EXPECT_EQ(fileBytes(path), "THE BRIDGE\n");
    ASSERT_EQ(entries(directory).size(), 2u);
    // The report is written in a new file of its own beside the name.
    EXPECT_EQ(fs::path(report.temporaryPath()).parent_path(), fs::path(path).parent_path());
    EXPECT_EQ(report.finalPath(), path);
    const std::string temporary = report.temporaryPath();
    report.close();
    EXPECT_EQ(fileBytes(path), "REPORT\n");
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(entries(directory), std::vector<std::string>{"bridge.dat"});
}

TEST(ReportFile, DiscardLeavesTheNameAsItWasAndRemovesTheReport) {
    ScratchDirectory directory;
    const std::string existing = directory / "old.txt";
    std::ofstream(existing) << "OLD\n";
    const std::string fresh = directory / "new.txt";
    for (const std::string& path : {existing, fresh}) {
        ReportChannel report;
        report.openFile(path);
        report.writeLine("RUN STOPPED: something");
        report.discard();
        EXPECT_FALSE(report.isOpen());
    }
    EXPECT_EQ(fileBytes(existing), "OLD\n");
    EXPECT_EQ(entries(directory), std::vector<std::string>{"old.txt"});
}

TEST(ReportFile, NewReportHasTheModeOfANormalFileAndAReplacedOneKeepsItsMode) {
    ScratchDirectory directory;
    const mode_t previous = ::umask(022);
    const std::string kept = directory / "private.txt";
    std::ofstream(kept) << "OLD\n";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    for (const std::string& name : {std::string("new.txt"), std::string("private.txt")}) {
        ReportChannel report;
        report.openFile(directory / name);
        report.close();
    }
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat((directory / "new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);  // 0666 less the umask
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(ReportFile, FolderNameIsRefusedAtOnce) {
    ScratchDirectory directory;
    EXPECT_EQ(stopMessage([&] { ReportChannel().openFile(directory.path()); }),
              "cannot create the report file \"" + directory.path() + "\": " +
                  std::strerror(EISDIR));
}

TEST(ReportFile, RecognisesItsOwnFileUnderAnyName) {
    ScratchDirectory directory;
    const std::string path = directory / "bridge.dat";
    std::ofstream(path) << "THE BRIDGE\n";
    fs::create_directory(directory / "sub");
    fs::create_symlink(path, directory / "link.dat");
    std::ofstream(directory / "other.dat") << "ANOTHER\n";
    ReportChannel report;
    report.openFile(path);
    struct Case {
        std::string input;
        bool isReport;
    };
    const Case cases[] = {
        {path, true},
        {directory / "sub/../bridge.dat", true},   // the same path once resolved
        {directory / "./bridge.dat", true},
        {directory / "link.dat", true},            // the same file by device and inode
        {report.temporaryPath(), true},            // the report being written
        {directory / "other.dat", false},
        {directory / "missing.dat", false},
    };
    for (const Case& c : cases) EXPECT_EQ(report.isReportFile(c.input), c.isReport) << c.input;
    report.discard();

    // A report name that does not exist yet is recognised by its path alone.
    ReportChannel fresh;
    fresh.openFile(directory / "new.txt");
    EXPECT_TRUE(fresh.isReportFile(directory / "sub/../new.txt"));
    EXPECT_FALSE(fresh.isReportFile(directory / "sub/new.txt"));
    fresh.discard();
}

TEST(ReportFile, FailuresStopTheRunNamingTheReportAndTheReason) {
    ScratchDirectory directory;
    const std::string missing = directory / "no-such-folder/report.txt";
    EXPECT_EQ(stopMessage([&] { ReportChannel().openFile(missing); }),
              "cannot create the report file \"" + missing + "\": " + std::strerror(ENOENT));

    // /dev/full takes the file but refuses every byte: the failure shows when
    // the buffered report is written out. It is reported once: later writes
    // and the close say nothing more.
    ReportChannel report;
    report.openFile("/dev/full");
    EXPECT_EQ(report.kind(), ReportKind::directFile);  // a device is written as it stands
    std::vector<std::string> messages;
    for (int i = 0; i < 2000; ++i) {
        const std::string message = stopMessage([&] { report.writeLine("A LINE OF THE REPORT"); });
        if (message != "(no run stop)") messages.push_back(message);
    }
    const std::string closing = stopMessage([&] { report.close(); });
    if (closing != "(no run stop)") messages.push_back(closing);
    EXPECT_EQ(messages, std::vector<std::string>{std::string("cannot write the report file "
                                                             "\"/dev/full\": ") +
                                                 std::strerror(ENOSPC)});
}

// A report that cannot be written completely never lands: the name keeps
// what it held. (A file size limit makes the disk refuse the bytes.)
TEST(ReportFile, ReportThatCannotBeCompletedLeavesTheNameAsItWas) {
    ScratchDirectory directory;
    const std::string path = directory / "report.txt";
    std::ofstream(path) << "OLD\n";
    ReportChannel report;
    report.openFile(path);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    // Enough lines to fill the report's buffer many times over.
    for (int i = 0; i < 20000 && message.empty(); ++i) {
        try {
            report.writeLine("A LINE OF THE REPORT");
        } catch (const RunStop& stop) {
            message = stop.what();
        }
    }
    const std::string closing = stopMessage([&] { report.close(); });
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(message, "cannot write the report file \"" + path + "\": " + std::strerror(EFBIG) +
                           "; nothing was written to \"" + path + "\"");
    EXPECT_EQ(closing, "(no run stop)");
    EXPECT_EQ(fileBytes(path), "OLD\n");
    EXPECT_EQ(entries(directory), std::vector<std::string>{"report.txt"});
}

// The report goes on in a later program: the first lets go of the open
// file, the second adopts it and moves it into place when it ends.
TEST(ReportFile, HandedOverReportIsContinuedAndLandsWhenTheAdopterCloses) {
    ScratchDirectory directory;
    const std::string path = directory / "report.txt";
    std::ofstream(path) << "OLD\n";
    ReportChannel first;
    first.openFile(path);
    first.writeLine("PART ONE");
    const ReportHandOver state = first.handOver();
    EXPECT_FALSE(first.isOpen());
    first.close();  // lets go: nothing lands, nothing is removed
    EXPECT_EQ(fileBytes(path), "OLD\n");
    EXPECT_EQ(::fcntl(state.descriptor, F_GETFD) & FD_CLOEXEC, 0);  // survives starting a program
    EXPECT_EQ(fileBytes(state.temporaryPath), "PART ONE\n");

    ReportChannel second;
    second.adopt(state);
    EXPECT_EQ(second.temporaryPath(), state.temporaryPath);
    EXPECT_EQ(second.finalPath(), path);
    second.writeLine("PART TWO");
    second.close();
    EXPECT_EQ(fileBytes(path), "PART ONE\nPART TWO\n");
    EXPECT_EQ(entries(directory), std::vector<std::string>{"report.txt"});
}

TEST(ReportFile, DestructorClosesAFailingReportWithoutThrowing) {
    EXPECT_NO_THROW({
        ReportChannel report;
        report.openFile("/dev/full");
        report.write("X");
    });
}

TEST(ReportColumns, TabPadsToTheColumnOrContinuesOnTheNextLine) {
    struct Case {
        const char* before;
        int column;
        const char* after;  // `before`, tab(column), then "X"
    };
    const Case cases[] = {
        {"ab", 5, "ab  X"},                // next character at 3: blanks at 3 and 4, X at 5
        {"abcd", 5, "abcdX"},              // already at column 5: no blank
        {"abcde", 5, "abcde\n    X"},      // at column 6, past 5: next line, 4 blanks
        {"abcdefgh", 3, "abcdefgh\n  X"},  // well past: next line, 2 blanks
        {"", 1, "X"},
        {"", 4, "   X"},
        {"first line\nab", 5, "first line\nab  X"},  // a line end inside the text restarts the count
    };
    for (const Case& c : cases) {
        ReportChannel report;
        report.openMemory();
        report.write(c.before);
        report.tab(c.column);
        EXPECT_EQ(report.column(), c.column) << c.before << " tab " << c.column;
        report.write("X");
        EXPECT_EQ(report.text(), c.after) << c.before << " tab " << c.column;
    }
}

TEST(ReportColumns, LineStaysOpenAcrossWritesUntilEnded) {
    ReportChannel report;
    report.openMemory();
    report.write("SPAN ");
    report.write("12");
    EXPECT_TRUE(report.lineOpen());
    EXPECT_EQ(report.column(), 8);  // 7 characters written
    report.tab(10);
    report.write("3");
    report.endLine();
    EXPECT_FALSE(report.lineOpen());
    EXPECT_EQ(report.column(), 1);
    report.writeLine();
    report.close();
    EXPECT_EQ(report.text(), "SPAN 12  3\n\n");  // kept after close
    EXPECT_EQ(stopMessage([&] { report.write("late"); }), "the report is not open");
}

// A stand-in for the system print queue: an executable `lp` first on PATH.
class StandInPrintQueue : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    // Installs `lp` with the given shell script body and puts it first on PATH.
    void installLp(const std::string& body) {
        const std::string lp = directory_ / "lp";
        std::ofstream(lp) << "#!/bin/sh\n" << body;
        fs::permissions(lp, fs::perms::owner_all);
        ::setenv("PATH", (directory_.path() + ":/usr/bin:/bin").c_str(), 1);
    }

    ScratchDirectory directory_;
    std::string savedPath_;
};

TEST_F(StandInPrintQueue, ReceivesTheExactBytesWithNoArguments) {
    const std::string received = directory_ / "received";
    const std::string arguments = directory_ / "arguments";
    installLp("echo \"$#\" > '" + arguments + "'\necho 'request id is lp-1'\nexec cat > '" +
              received + "'\n");
    ReportChannel report;
    report.openPrinter();
    EXPECT_TRUE(report.isOpen());
    writePrinterMarks(report);
    const std::string longLine(70000, 'x');  // more than one pipe buffer
    report.writeLine(longLine);
    report.close();
    EXPECT_EQ(fileBytes(received), reportBytes + longLine + "\n");
    EXPECT_EQ(fileBytes(arguments), "0\n");
}

TEST_F(StandInPrintQueue, QueueEndingWithAnErrorStatusStopsTheRun) {
    installLp("cat > /dev/null\nexit 3\n");
    ReportChannel report;
    report.openPrinter();
    report.writeLine("REPORT");
    EXPECT_EQ(stopMessage([&] { report.close(); }),
              "the print queue refused the report (lp ended with status 3)");
    EXPECT_FALSE(report.isOpen());
}

TEST_F(StandInPrintQueue, QueueThatStopsReadingGivesARunStopNotABrokenPipeSignal) {
    installLp("exit 0\n");  // ends without reading a byte
    const std::string message = stopMessage([] {
        ReportChannel report;
        report.openPrinter();
        const std::string line(1000, 'x');
        for (int i = 0; i < 1000; ++i) report.writeLine(line);  // 1 MB, far beyond the pipe
        report.close();
    });
    EXPECT_EQ(message, std::string("cannot write the report on the print queue (lp): ") +
                           std::strerror(EPIPE));
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGPIPE));  // the signal mask is as it was
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(StandInPrintQueue, NoLpOnThePathStopsTheRunAtOnce) {
    ::setenv("PATH", directory_.path().c_str(), 1);  // an empty directory
    ReportChannel report;
    EXPECT_EQ(stopMessage([&] { report.openPrinter(); }),
              std::string("cannot start the print queue command lp: ") + std::strerror(ENOENT));
    EXPECT_FALSE(report.isOpen());
}

}  // namespace
}  // namespace bridge
