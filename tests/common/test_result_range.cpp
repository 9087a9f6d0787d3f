#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>

#include "common/result_range.h"

namespace bridge {
namespace {

TEST(ResultRange, OnlyValuesWithinTheRangeOfAFloatFitTheReport) {
    EXPECT_TRUE(fitsReport(FLT_MAX));
    EXPECT_TRUE(fitsReport(-static_cast<double>(FLT_MAX)));
    EXPECT_TRUE(fitsReport(1e-45));
    EXPECT_FALSE(fitsReport(3.5e38));  // a double beyond every float
    EXPECT_FALSE(fitsReport(INFINITY));
    EXPECT_FALSE(fitsReport(NAN));
    EXPECT_EQ(reportReal(2.5), 2.5f);
    EXPECT_THROW(reportReal(-1e39), ResultBeyondRange);
    Table1<double> table(3, 1.0);
    EXPECT_NO_THROW(requireFitReport(table));
    table(3) = NAN;
    EXPECT_THROW(requireFitReport(table), ResultBeyondRange);
}

// The whole-table check finds one value that does not fit wherever it
// stands in a table of a truck position's size (vector lanes and the
// remainder after them), and passes the extremes that do fit.
TEST(ResultRange, ATableFitsOnlyWhenEveryValueFits) {
    const float unfitFloats[] = {INFINITY, -INFINITY, NAN, -NAN,
                                 std::bit_cast<float>(0x7F800001u),   // a signalling NaN
                                 std::bit_cast<float>(0xFFFFFFFFu)};  // a NaN with every payload bit
    const float fitFloats[] = {FLT_MAX, -FLT_MAX, FLT_MIN, std::bit_cast<float>(1u), -0.0f};
    const double unfitDoubles[] = {3.5e38, -3.5e38, static_cast<double>(FLT_MAX) * (1.0 + 1e-15), INFINITY,
                                   NAN};
    const double fitDoubles[] = {static_cast<double>(FLT_MAX), -static_cast<double>(FLT_MAX), 1e-300, -0.0};
    const int positions[] = {1, 2, 5, 8, 1000, 1001};
    for (const int at : positions) {
        Table1<float> floats(1001, 1.5f);
        Table1<double> doubles(1001, 1.5);
        EXPECT_TRUE(allFitReport(floats));
        EXPECT_TRUE(allFitReport(doubles));
        for (const float value : fitFloats) {
            floats(at) = value;
            EXPECT_TRUE(allFitReport(floats)) << value << " at " << at;
        }
        for (const float value : unfitFloats) {
            floats(at) = value;
            EXPECT_FALSE(allFitReport(floats)) << value << " at " << at;
            EXPECT_THROW(requireFitReport(floats), ResultBeyondRange);
        }
        for (const double value : fitDoubles) {
            doubles(at) = value;
            EXPECT_TRUE(allFitReport(doubles)) << value << " at " << at;
        }
        for (const double value : unfitDoubles) {
            doubles(at) = value;
            EXPECT_FALSE(allFitReport(doubles)) << value << " at " << at;
        }
    }
    EXPECT_TRUE(allFitReport(Table1<float>()));  // nothing to print fits
}

// Two 10 m members: 12 kN/m on both gives moments of order 12 x 10^2 =
// 1200, 10 kN at a point of order 10 x 10 = 100, 500 kN on a rigid support
// none at all: the uniform load is the one named, on its own line.
TEST(ResultRange, TheLoadNamedIsTheOneWhoseEffectIsLargest) {
    InputChannel in;
    in.openText("bridge.dat", "12\n500\n10\n");
    in.setSection("dead load");
    LargestLoad largest;
    largest.consider(in, "the uniform dead load on all members", "kN/m", in.readReal("w"), 100.0);
    largest.consider(in, "the force of joint load 1", "kN", in.readReal("f"), 0.0);
    largest.consider(in, "the load of member load 1", "kN", in.readReal("p"), 10.0);
    EXPECT_EQ(largest.what, "the uniform dead load on all members");
    EXPECT_EQ(largest.line, 1);
    try {
        stopOnOverflow(in, "dead load", largest, [] { reportReal(1e40); });
        FAIL() << "no stop";
    } catch (const ResultsOverflow& stop) {
        EXPECT_STREQ(stop.what(),
                     "input data file \"bridge.dat\", line 1 (dead load): the dead load results exceed "
                     "3.40282e+38, the largest real the report can print: its largest load, the uniform "
                     "dead load on all members of 12 kN/m, is too large for this beam");
        EXPECT_EQ(stop.cause(), StopCause::badInput);
    }
}

}  // namespace
}  // namespace bridge
