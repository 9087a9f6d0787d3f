// Numbers in the check's sentences and beside the sketch, as an engineer
// writes them.
#include <gtest/gtest.h>

#include "common/plain_number.h"

namespace bridge {
namespace {

TEST(PlainNumber, AtMostSixDigitsThreeDecimalsNoTrailingZerosNoNegativeZero) {
    struct Case {
        double value;
        const char* written;
    };
    const Case cases[] = {
        {60, "60"},
        {4.27, "4.27"},
        {0.35, "0.35"},
        {-0.01, "-0.01"},
        {-300, "-300"},
        {1.5244, "1.524"},
        // A whole number keeps its zeros.
        {400000, "400000"},
        {1000, "1000"},
        // 400000 kN/m through kN/ft and back in single precision: the
        // seventh digit is the conversion's.
        {static_cast<double>(400000.0f / 3.28084f * 3.28084f), "400000"},
        {static_cast<double>(54.0f / 3.28084f * 3.28084f), "54"},
        {1234567, "1234567"},
        // Beyond the decimals' reach, four significant digits and an exponent.
        {3.5e7, "3.5e+07"},
        {0.0005, "0.0005"},
        {2e-5, "2e-05"},
        {0.0, "0"},
        {-0.0, "0"},
        {-0.0001, "-0.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(plainNumber(c.value), c.written) << c.value;
}

}  // namespace
}  // namespace bridge
