// The stop signals: a caught one removes what the table names and ends the
// process with 128 + its number and one line; one ignored at start stays
// ignored; an entry taken out again leaves its file alone. Each case runs
// in a child process (a death test), which the signal ends.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "common/stop_signals.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;

class StopSignals : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stop-signals-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        here_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(here_, ignored);
    }
    std::string file(const std::string& name) const { return (here_ / name).string(); }

    fs::path here_;
};

// In the child: `removed` in the table, `kept` entered and taken out again,
// the handler installed (with `signal` ignored first when `ignoredAtStart`),
// then the signal. A child the signal does not end exits with 0.
[[noreturn]] void raiseWithFiles(int signal, bool ignoredAtStart, const std::string& removed,
                                 const std::string& kept) {
    if (ignoredAtStart) std::signal(signal, SIG_IGN);
    catchStopSignals();
    std::ofstream(removed) << "TEMPORARY";
    std::ofstream(kept) << "KEPT";
    RemovedOnStop removeOnStop(StopCleanup::removeFile);
    removeOnStop.set(removed);
    {
        RemovedOnStop takenOut(StopCleanup::removeFile);
        takenOut.set(kept);
        takenOut.clear();
    }
    ::raise(signal);
    std::_Exit(0);
}

TEST_F(StopSignals, ACaughtSignalRemovesTheEnteredFilesAndEndsWithItsStatus) {
    struct Case {
        int signal;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {SIGINT, 130, "RUN STOPPED: interrupted \\(SIGINT\\)"},
        {SIGTERM, 143, "RUN STOPPED: interrupted \\(SIGTERM\\)"},
        {SIGHUP, 129, "RUN STOPPED: interrupted \\(SIGHUP\\)"},
    };
    for (const Case& c : cases) {
        const std::string removed = file("removed" + std::to_string(c.signal));
        const std::string kept = file("kept" + std::to_string(c.signal));
        EXPECT_EXIT(raiseWithFiles(c.signal, false, removed, kept), ::testing::ExitedWithCode(c.status),
                    c.line);
        EXPECT_FALSE(fs::exists(removed)) << c.signal;
        EXPECT_TRUE(fs::exists(kept)) << c.signal;
    }
}

TEST_F(StopSignals, ASignalIgnoredAtStartStaysIgnored) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string removed = file("removed" + std::to_string(signal));
        const std::string kept = file("kept" + std::to_string(signal));
        EXPECT_EXIT(raiseWithFiles(signal, true, removed, kept), ::testing::ExitedWithCode(0), "^$");
        EXPECT_TRUE(fs::exists(removed)) << signal;
        EXPECT_TRUE(fs::exists(kept)) << signal;
    }
}

TEST_F(StopSignals, ASignalHeldBackStopsTheProcessWhenReleased) {
    const std::string removed = file("held");
    const std::string kept = file("held.kept");
    EXPECT_EXIT(
        {
            catchStopSignals();
            holdStopSignals();
            std::ofstream(removed) << "TEMPORARY";
            RemovedOnStop removeOnStop(StopCleanup::removeFile);
            removeOnStop.set(removed);
            ::raise(SIGTERM);
            std::ofstream(kept) << "REACHED";  // the signal waits until here
            releaseStopSignals();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(143), "RUN STOPPED: interrupted \\(SIGTERM\\)");
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(StopSignals, AnInnerHoldEndingLeavesTheSignalsHeldUntilTheOuterOneEnds) {
    const std::string reached = file("reached");
    EXPECT_EXIT(
        {
            catchStopSignals();
            {
                const StopSignalsHeld outer;
                { const StopSignalsHeld inner; }
                ::raise(SIGTERM);
                std::ofstream(reached) << "REACHED";  // the signal waits for the outer hold
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(143), "RUN STOPPED: interrupted \\(SIGTERM\\)");
    EXPECT_TRUE(fs::exists(reached));
}

// A run may start with the stop signals held by whatever started it: the
// hold that begins it gives them back released, so that a signal that came
// before or during the hold stops the run at its end, with the file the
// hold made removed; a plain hold gives them back held.
TEST_F(StopSignals, AHoldThatReleasesAtItsEndReleasesSignalsThatCameInHeld) {
    const std::string removed = file("made.in.hold");
    const std::string reached = file("after.hold");
    EXPECT_EXIT(
        {
            catchStopSignals();
            holdStopSignals();  // as the starting program left them
            ::raise(SIGTERM);
            RemovedOnStop removeOnStop(StopCleanup::removeFile);
            {
                const StopSignalsHeld untilEntered(StopSignalsAfter::released);
                std::ofstream(removed) << "TEMPORARY";
                removeOnStop.set(removed);
                std::ofstream(reached) << "REACHED";  // the signal waits for the end of the hold
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(143), "RUN STOPPED: interrupted \\(SIGTERM\\)");
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(reached));
    EXPECT_EXIT(
        {
            catchStopSignals();
            holdStopSignals();
            { const StopSignalsHeld asBefore; }
            ::raise(SIGTERM);
            std::_Exit(0);  // still held: the process ends without the signal
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace bridge
