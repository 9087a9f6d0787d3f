#include "common/free_form.h"

#include <gtest/gtest.h>

#include <string>

namespace bridge {
namespace {

TEST(FreeForm, IntegerHasLeadingBlankOrMinusAndOneTrailingBlank) {
    struct Case {
        long value;
        const char* expected;
    };
    const Case cases[] = {
        {5, " 5 "},
        {-12, "-12 "},
        {0, " 0 "},
        {32767, " 32767 "},
        {-32768, "-32768 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(freeForm(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(freeForm(7), " 7 ");  // the int overload goes the same way
}

struct RealCase {
    float value;
    const char* expected;
};

void expectAll(const RealCase* begin, const RealCase* end) {
    for (const RealCase* c = begin; c != end; ++c) {
        EXPECT_EQ(freeForm(c->value), c->expected) << "value " << c->value;
    }
}

TEST(FreeForm, RealDropsTrailingZerosAndTheZeroBeforeThePoint) {
    const RealCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {200.0f, " 200 "},
        {12.5f, " 12.5 "},
        {-0.0005f, "-.0005 "},
        // 0.1f is 0.100000001490..., seven digits 1.000000
        {0.1f, " .1 "},
        // 3.28084f is 3.280839920..., seven digits 3.280840, the last zero dropped
        {3.28084f, " 3.28084 "},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(FreeForm, RealRoundsToSevenSignificantDigits) {
    const RealCase cases[] = {
        {1.0f / 3.0f, " .3333333 "},
        // 2/3 in single precision is 0.666666686..., the eighth digit 8 rounds up
        {2.0f / 3.0f, " .6666667 "},
        // 123456.7f is exactly 123456.703125
        {123456.7f, " 123456.7 "},
        // 1234568.5 is exact in single precision: a true half, to the even digit 8
        {1234568.5f, " 1234568 "},
        // 999.9995f is 999.99951171875: the seventh digit is the last 5
        {999.9995f, " 999.9995 "},
        // 0.01f is 0.00999999977648...: seven nines round up into the next decade
        {0.01f, " .01 "},
        {-99.999992f, "-99.99999 "},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(FreeForm, ExponentFormWhenTheFixedFormNeedsMoreThanSevenDigits) {
    const RealCase cases[] = {
        {1234567.0f, " 1234567 "},
        {12345678.0f, " 1.234568E+07 "},
        {-12345678.0f, "-1.234568E+07 "},
        {10000000.0f, " 1E+07 "},
        // 1e20f is 100000002004087734272
        {1e20f, " 1E+20 "},
        // small values: the zeros after the point count as digits
        {0.0001f, " .0001 "},           // 0.0000999999974..., seven digits 1.000000E-04
        {0.0123456f, " .0123456 "},     // one zero and six digits: seven in all
        {0.00125f, " .00125 "},
        {0.001234567f, " 1.234567E-03 "},  // two zeros and seven digits: nine
        {1e-7f, " .0000001 "},          // six zeros and one digit: seven
        {1.5e-7f, " 1.5E-07 "},         // six zeros and two digits: eight
        {1.234568e-5f, " 1.234568E-05 "},
        {-1.234568e-5f, "-1.234568E-05 "},
        // 1e-8f is 9.99999993...E-09, seven digits round up to 1.000000E-08
        {1e-8f, " 1E-08 "},
        {1.5e-30f, " 1.5E-30 "},
    };
    expectAll(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace bridge
