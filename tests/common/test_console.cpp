#include "common/console.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/run_stop.h"
#include "common/stop_signals.h"

namespace bridge {
namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Runs console steps with standard input a pipe that holds `script` (its
// writing end closed, so the script is all the input there is) and standard
// output a file, or `outputFd` when given. The test process gets its own
// standard input and output back before anything is checked, so failures
// print normally. What the console left in the pipe is returned as `unread`.
class ScriptedConsole : public ::testing::Test {
protected:
    struct Run {
        std::string output;
        std::string unread;
    };

    Run run(const std::string& script, const std::function<void(Console&)>& steps,
            int outputFd = -1) {
        int input[2];
        EXPECT_EQ(::pipe(input), 0);
        EXPECT_EQ(::write(input[1], script.data(), script.size()),
                  static_cast<ssize_t>(script.size()));
        ::close(input[1]);
        std::FILE* outputFile = outputFd < 0 ? std::tmpfile() : nullptr;
        const int target = outputFd < 0 ? fileno(outputFile) : outputFd;

        std::fflush(stdout);
        const int savedInput = ::dup(STDIN_FILENO);
        const int savedOutput = ::dup(STDOUT_FILENO);
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(target, STDOUT_FILENO);
        std::exception_ptr failure;
        try {
            Console console;
            steps(console);
        } catch (...) {
            failure = std::current_exception();
        }
        std::fflush(stdout);
        ::dup2(savedInput, STDIN_FILENO);
        ::dup2(savedOutput, STDOUT_FILENO);
        ::close(savedInput);
        ::close(savedOutput);

        Run result;
        result.unread = readAll(input[0]);
        ::close(input[0]);
        if (outputFile != nullptr) {
            ::lseek(target, 0, SEEK_SET);
            result.output = readAll(target);
            std::fclose(outputFile);
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        return result;
    }
};

TEST_F(ScriptedConsole, TwoQuestionsReadExactlyTwoLinesAndLeaveTheRestForTheNextProgram) {
    std::string destination;
    std::string fileName;
    const Run result = run("F\nreport.txt\nY\n", [&](Console& console) {
        destination = console.ask("DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) ");
        fileName = console.ask("OUTPUT FILE NAME (with path & extensions) ");
    });
    EXPECT_EQ(destination, "F");
    EXPECT_EQ(fileName, "report.txt");
    EXPECT_EQ(result.unread, "Y\n");  // no read-ahead past the second line end
}

TEST_F(ScriptedConsole, ReplyLineEndsAndContents) {
    struct Case {
        const char* script;
        const char* reply;
        const char* unread;
    };
    const Case cases[] = {
        {"f\r\nnext\n", "f", "next\n"},                 // CR LF: both removed
        {"\nnext\n", "", "next\n"},                     // an empty reply is a reply
        {" a, \"b\" c \n", " a, \"b\" c ", ""},         // commas, quotes, blanks as typed
        {"Data/bridge.dat", "Data/bridge.dat", ""},     // last line without a line end
    };
    for (const Case& c : cases) {
        std::string reply;
        const Run result = run(c.script, [&](Console& console) { reply = console.ask("Q"); });
        EXPECT_EQ(reply, c.reply) << "script: " << c.script;
        EXPECT_EQ(result.unread, c.unread) << "script: " << c.script;
    }
}

TEST_F(ScriptedConsole, EndOfInputWhileAQuestionWaitsStopsTheRunNamingTheQuestion) {
    struct Case {
        const char* script;
        int questionsAnswered;
    };
    const Case cases[] = {{"", 0}, {"bridge.dat\n", 1}};
    for (const Case& c : cases) {
        int answered = 0;
        std::string message;
        bool stopped = false;
        const Run result = run(c.script, [&](Console& console) {
            try {
                for (;;) {
                    console.ask(" NAME OF INPUT FILE");
                    ++answered;
                }
            } catch (const EndOfConsoleInput& stop) {
                stopped = true;
                message = stop.what();
            }
        });
        EXPECT_TRUE(stopped);
        EXPECT_EQ(answered, c.questionsAnswered);
        EXPECT_EQ(message,
                  "end of console input while waiting for an answer to \"NAME OF INPUT FILE\"");
        // The waiting prompt's line is ended so the run's message stands on its own line.
        ASSERT_FALSE(result.output.empty());
        EXPECT_EQ(result.output.back(), '\n');
    }
}

TEST_F(ScriptedConsole, AConsoleWhoseReaderHasGoneIsDroppedAndTheQuestionsStillRead) {
    // Standard output is a pipe whose reader has ended; SIGPIPE ignored, as
    // the programs ignore it, makes writing fail with EPIPE.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    bool goneBefore = true;
    bool goneAfter = false;
    std::string answer;
    run("in.dat\n", [&](Console& console) {
        goneBefore = console.gone();
        console.writeLine("PROGRESS 25");
        console.flush();  // fails: from here on nothing is shown
        goneAfter = console.gone();
        console.writeLine("PROGRESS 50");
        answer = console.ask(" NAME OF INPUT FILE");
        console.writeLine("report written to \"report.txt\"");
    }, pipeEnds[1]);
    std::signal(SIGPIPE, previous);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(goneBefore);
    EXPECT_TRUE(goneAfter);
    EXPECT_EQ(answer, "in.dat");
}

// Bytes in the file behind standard output so far.
long long outputSize() {
    struct stat info {};
    return ::fstat(STDOUT_FILENO, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

TEST_F(ScriptedConsole, OffATerminalTheOutputGoesOutWholeAtEachQuestionAndAtAFlush) {
    long long beforeQuestion = -1;
    long long afterQuestion = -1;
    long long beforeFlush = -1;
    long long afterFlush = -1;
    const Run result = run("in.dat\n", [&](Console& console) {
        console.writeLine("TITLE");
        console.write("PROGRESS 50 ");
        beforeQuestion = outputSize();
        console.ask(" NAME OF INPUT FILE");
        afterQuestion = outputSize();
        console.write("100 ");
        beforeFlush = outputSize();
        console.flush();
        afterFlush = outputSize();
    });
    EXPECT_EQ(beforeQuestion, 0);
    // "TITLE\n" + "PROGRESS 50 " + " NAME OF INPUT FILE " = 6 + 12 + 20 bytes.
    EXPECT_EQ(afterQuestion, 38);
    // The echoed answer "in.dat\n" and "100 " wait for the flush: 7 + 4 bytes.
    EXPECT_EQ(beforeFlush, afterQuestion);
    EXPECT_EQ(afterFlush, afterQuestion + 11);
    EXPECT_EQ(result.output, "TITLE\nPROGRESS 50  NAME OF INPUT FILE in.dat\n100 ");
}

TEST_F(ScriptedConsole, OffATerminalOutputOlderThanHalfASecondGoesOutWithTheNextText) {
    long long afterFirst = -1;
    long long afterLater = -1;
    run("", [&](Console& console) {
        console.write(" 50 ");
        afterFirst = outputSize();
        ::usleep(600 * 1000);
        console.write(" 100 ");
        afterLater = outputSize();
    });
    EXPECT_EQ(afterFirst, 0);
    EXPECT_EQ(afterLater, 9);
}

TEST(ConsoleStop, AStopSignalWritesTheGatheredOutputBeforeItsLine) {
    std::string path = ::testing::TempDir() + "console_stop_XXXXXX";
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    // Standard output and error into one file: the console's text comes first.
    EXPECT_EXIT(
        {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            catchStopSignals();
            Console console;
            console.writeLine("moving truck load");
            console.write("DISTANCE (ft) FROM LEFT 50 ");
            ::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(143), "");
    ::close(fd);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(text, "moving truck load\nDISTANCE (ft) FROM LEFT 50 RUN STOPPED: interrupted (SIGTERM)\n");
}

TEST_F(ScriptedConsole, OutputToAFileHasNoScreenCodesAndEchoesScriptedAnswers) {
    const Run result = run("p\nin.dat\n", [](Console& console) {
        console.clearScreen();
        console.cursorAt(4, 1);
        console.writeLine("  TITLE");
        console.write("A");
        console.write("B");
        console.endLine();
        console.writeLine();
        console.cursorAt(24, 50);
        console.ask("DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) ");
        console.ask(" NAME OF INPUT FILE");
    });
    // A prompt ending in a blank is shown as it is; otherwise one blank is added.
    EXPECT_EQ(result.output,
              "  TITLE\n"
              "AB\n"
              "\n"
              "DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) p\n"
              " NAME OF INPUT FILE in.dat\n");
}

TEST_F(ScriptedConsole, TerminalGetsClearScreenAndCursorCodesWithinTheScreen) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        GTEST_SKIP() << "no pseudo terminal available";
    }
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    run("", [](Console& console) {
        console.clearScreen();
        console.cursorAt(24, 50);
        console.cursorAt(30, 99);  // beyond 25 x 80: kept on the last row and column
        console.cursorAt(0, 0);
    }, terminal);
    ::close(terminal);

    std::string shown;
    pollfd ready{master, POLLIN, 0};
    char buffer[256];
    while (::poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        shown.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(master);
    EXPECT_EQ(shown, "\x1b[2J\x1b[H\x1b[24;50H\x1b[25;80H\x1b[1;1H");
}

TEST(ConsoleText, UpperCaseChangesAsciiLettersOnly) {
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        {"p", "P"},
        {"Data/bridge-2.dat, y", "DATA/BRIDGE-2.DAT, Y"},
        {"\xe9t\xe9", "\xe9T\xe9"},  // code page bytes above 127 stay as they are
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperCase(c.text), c.upper) << c.text;
    }
}

std::string civilDateToday() {
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(today.month()),
                  static_cast<unsigned>(today.day()), static_cast<int>(today.year()));
    return text;
}

TEST(ConsoleText, TodayIsMonthDayYearOfLocalTime) {
    // With local time set to UTC the calendar date follows from the system
    // clock alone (days since 1970-01-01).
    const char* savedZone = std::getenv("TZ");
    const std::string saved = savedZone != nullptr ? savedZone : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    std::string before;
    std::string shown;
    std::string after;
    do {  // repeat if midnight passed in between
        before = civilDateToday();
        shown = todayMonthDayYear();
        after = civilDateToday();
    } while (before != after);
    if (savedZone != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_EQ(shown, before);
}

}  // namespace
}  // namespace bridge
