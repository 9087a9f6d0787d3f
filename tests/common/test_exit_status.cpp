// Every way a run can stop maps to the status scripts rely on and to the
// message the console and the report show.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "common/exit_status.h"
#include "common/input_channel.h"

namespace bridge {
namespace {

// Runs the thrower and describes whatever it throws. The catch is by reference to the base class,
// so the exception keeps its derived type, such as RunStop, when it reaches describeStop.
// Something not derived from std::exception would pass through to the caller.
StopDescription stopOf(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (const std::exception& caught) {
        return describeStop(caught);
    }
    // ADD_FAILURE records the failure and carries on; FAIL would not compile here, since it
    // returns without a value.
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

TEST(StopDescription, EachCauseHasItsStatusAndMessage) {
    struct Case {
        std::function<void()> thrower;
        int status;
        const char* message;
        const char* detail;
    };
    // Status 5 covers three causes, so only the message tells them apart: std::bad_alloc gets a
    // fixed sentence, while std::logic_error keeps its own text behind "internal fault: ". RunStop
    // alone carries a detail.
    const Case cases[] = {
        {[] { throw InputError("bad item"); }, 1, "bad item", ""},
        {[] { throw CommandLineError("no such option"); }, 2, "no such option", ""},
        {[] { throw RunStop("unstable", "joint 3 is free", StopCause::unstable); }, 3, "unstable",
         "joint 3 is free"},
        {[] { throw FileError("cannot write"); }, 4, "cannot write", ""},
        {[] { throw EndOfConsoleInput("no answer"); }, 5, "no answer", ""},
        {[] { throw std::bad_alloc(); }, 5,
         "not enough memory: the run needs more memory than this machine can give", ""},
        {[] { throw std::logic_error("template: more fields than values"); }, 5,
         "internal fault: template: more fields than values", ""},
    };
    for (const Case& c : cases) {
        const StopDescription stop = stopOf(c.thrower);
        EXPECT_EQ(stop.status, c.status) << c.message;
        EXPECT_EQ(stop.message, c.message);
        EXPECT_EQ(stop.detail, c.detail) << c.message;
    }
}

}  // namespace
}  // namespace bridge
