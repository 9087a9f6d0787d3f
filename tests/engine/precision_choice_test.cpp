#include <gtest/gtest.h>

#include <cmath>

#include "engine/precision_policy.h"

namespace bridge {
namespace {

Table1<float> singleTable(std::initializer_list<float> values) {
    Table1<float> t(static_cast<int>(values.size()));
    int i = 1;
    for (float v : values) t(i++) = v;
    return t;
}

Table1<double> doubleTable(std::initializer_list<double> values) {
    Table1<double> t(static_cast<int>(values.size()));
    int i = 1;
    for (double v : values) t(i++) = v;
    return t;
}

const std::string kZeroDigitsNote =
    "NOTE: SINGLE PRECISION WOULD PRINT NON-ZERO DIGITS FOR VALUES THAT ARE ZERO; RESULTS "
    "COMPUTED IN DOUBLE PRECISION";

// Tables whose single-precision print is the double one, or at most one unit
// of the last digit from it, stay in single precision: no note.
TEST(PrecisionChoice, SingleStaysWhereItPrintsWithinOneUnitOfDouble) {
    const Table1<double> hundredths = doubleTable({0.01, 0.01, 0.01});  // two decimals printed
    struct Case {
        const char* what;
        Table1<float> single;
        Table1<double> exact;
    };
    const Case cases[] = {
        // 100.00 and 100.00: nothing printed differs.
        {"equal prints", singleTable({100.0f, 0.0f, -3.0f}), doubleTable({100.0001, 0.0, -3.0})},
        // 0.006 prints 0.01 where the exact 0.004 prints 0.00: one unit,
        // the two values straddle the rounding boundary 0.005.
        {"one unit across a boundary", singleTable({12.0f, 0.006f, 0.0f}), doubleTable({12.0, 0.004, 0.0})},
        // A settlement of a statically determinate beam strains nothing:
        // every exact force is round-off of 0 (1e-15), single precision's
        // residue (1e-6) prints as 0.00 just as well.
        {"all zero", singleTable({1e-6f, -3e-6f, 2e-7f}), doubleTable({1e-15, -2e-15, 0.0})},
        // 10000.05 against 10000.00: five units, but 5e-6 of the largest
        // value, far inside the guard's threshold of 8e-4.
        {"relatively tiny", singleTable({10000.05f, 1.0f, 0.0f}), doubleTable({10000.0, 1.0, 0.0})},
    };
    for (const Case& c : cases) {
        const TableComparison comparison = compareTables(c.single, c.exact, hundredths);
        EXPECT_TRUE(comparison.singleAccurate) << c.what;
    }
}

// More than a unit apart and more than the threshold off: double, with a
// note that quotes the difference relative to the table's largest value.
TEST(PrecisionChoice, DoubleWhereTheirPrintsDifferByMoreThanAUnit) {
    const Table1<double> hundredths = doubleTable({0.01, 0.01});
    // 101.00 against 100.00: 100 units, 1 / 100 of the largest value.
    const TableComparison off = compareTables(singleTable({101.0f, 0.0f}), doubleTable({100.0, 0.0}), hundredths);
    EXPECT_FALSE(off.singleAccurate);
    EXPECT_NEAR(off.relativeDifference, 0.01, 1e-12);
    EXPECT_EQ(doublePrecisionTableNote(off),
              "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE ABOUT 1 %; RESULTS COMPUTED IN DOUBLE "
              "PRECISION");

    // 50.0 against 2.0: 4800 units, 48 / 2 = 2400 % of the largest value:
    // the note says no more than that it exceeds the value itself.
    const TableComparison wild = compareTables(singleTable({50.0f, 0.0f}), doubleTable({2.0, 0.0}), hundredths);
    EXPECT_FALSE(wild.singleAccurate);
    EXPECT_EQ(doublePrecisionTableNote(wild),
              "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE MORE THAN 100 %; RESULTS COMPUTED IN "
              "DOUBLE PRECISION");

    // 0.3 where the exact value is 0, beside 100: 30 units at a zero and
    // 0.3 % of the table's largest value; only zeros print apart.
    const TableComparison zeros = compareTables(singleTable({100.0f, 0.3f}), doubleTable({100.0, 0.0}), hundredths);
    EXPECT_FALSE(zeros.singleAccurate);
    EXPECT_TRUE(zeros.onlyZerosDiffer);
    EXPECT_EQ(doublePrecisionTableNote(zeros), kZeroDigitsNote);
}

// A table whose exact values are all below one printed unit has no
// relative figure to judge by: it goes to double when single precision
// prints digits more than a unit off, and the note says so in words.
TEST(PrecisionChoice, ATableOfZerosGoesToDoubleOnlyForDigitsBeyondAUnit) {
    const Table1<double> tenths = doubleTable({0.1, 0.1});  // one decimal printed
    // Secondary moments of antisymmetric primary moments are all 0:
    // single precision's 0.6 and -0.3 print 6 and 3 units off.
    const TableComparison residue = compareTables(singleTable({0.6f, -0.3f}), doubleTable({1e-7, -1e-7}), tenths);
    EXPECT_FALSE(residue.singleAccurate);
    EXPECT_EQ(doublePrecisionTableNote(residue), kZeroDigitsNote);
    // 0.1 where it is 0: one unit, kept.
    EXPECT_TRUE(compareTables(singleTable({0.1f, 0.0f}), doubleTable({0.0, 0.0}), tenths).singleAccurate);
}

TEST(PrecisionChoice, OverflowInSinglePrecisionIsNamedAsSuch) {
    const Table1<double> hundredths = doubleTable({0.01, 0.01});
    const TableComparison overflow =
        compareTables(singleTable({INFINITY, NAN}), doubleTable({3e37, -1e37}), hundredths);
    EXPECT_FALSE(overflow.singleAccurate);
    EXPECT_TRUE(overflow.singleOverflows);
    EXPECT_EQ(doublePrecisionTableNote(overflow),
              "NOTE: SINGLE PRECISION WOULD OVERFLOW; RESULTS COMPUTED IN DOUBLE PRECISION");
}

}  // namespace
}  // namespace bridge
