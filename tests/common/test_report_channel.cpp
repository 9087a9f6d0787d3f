#include "common/report_channel.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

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

TEST(ReportFile, FailuresStopTheRunNamingTheReportAndTheReason) {
    ScratchDirectory directory;
    const std::string missing = directory / "no-such-folder/report.txt";
    EXPECT_EQ(stopMessage([&] { ReportChannel().openFile(missing); }),
              "cannot create the report file \"" + missing + "\": " + std::strerror(ENOENT));

    // /dev/full takes the file but refuses every byte: the failure shows when
    // the buffered report is written out, at the latest on close.
    const std::string message = stopMessage([] {
        ReportChannel report;
        report.openFile("/dev/full");
        for (int i = 0; i < 2000; ++i) report.writeLine("A LINE OF THE REPORT");
        report.close();
    });
    EXPECT_EQ(message, std::string("cannot write the report file \"/dev/full\": ") +
                           std::strerror(ENOSPC));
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
