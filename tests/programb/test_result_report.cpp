#include <gtest/gtest.h>

#include "programb/result_report.h"

namespace bridge {
namespace {

TEST(ResultReport, OnlyAnExactCapitalNSuppressesTheDisplacements) {
    struct Case {
        const char* deadLoad;
        const char* settlement;
        bool shown;
    };
    const Case cases[] = {
        {"", "", true},     // neither section read
        {"Y", "", true},
        {"n", "Y", true},   // lower case does not count
        {"N", "Y", false},  // the dead load's "N" holds for the settlement too
        {"", "N", false},
        {"N ", "", true},   // not exactly "N"
    };
    for (const Case& c : cases) {
        const DisplacementFlags flags{c.deadLoad, c.settlement};
        EXPECT_EQ(flags.showDisplacements(), c.shown) << "[" << c.deadLoad << "] [" << c.settlement << "]";
    }
}

}  // namespace
}  // namespace bridge
