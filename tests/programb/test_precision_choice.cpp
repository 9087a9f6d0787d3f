#include <gtest/gtest.h>

#include "programb/precision_choice.h"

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

TEST(PrecisionChoice, TableIsPrintedFromDoubleWhenSingleIsOffOrShowsADigitWhereTheValueIs0) {
    const Table1<double> unit = doubleTable({0.01, 0.01});  // two decimals printed
    // 100 against 100.0001: far below the guard's threshold, nothing printed differs.
    const TableComparison close = compareTables(singleTable({100.0f, 0.0f}),
                                                doubleTable({100.0001, 0.0}), unit);
    EXPECT_TRUE(close.singleAccurate);

    // 1 % off: the note quotes the round-off.
    const TableComparison off = compareTables(singleTable({101.0f, 0.0f}),
                                              doubleTable({100.0, 0.0}), unit);
    EXPECT_FALSE(off.singleAccurate);
    EXPECT_EQ(doublePrecisionTableNote(off),
              "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE ABOUT 1 %; RESULTS COMPUTED IN DOUBLE "
              "PRECISION");

    // 0.008 where the exact value is 0 prints as 0.01: a digit that should be
    // 0, though the difference is tiny beside the table's largest value.
    const TableComparison noise = compareTables(singleTable({1000.0f, 0.008f}),
                                                doubleTable({1000.0, 0.0}), unit);
    EXPECT_FALSE(noise.singleAccurate);
    EXPECT_EQ(doublePrecisionTableNote(noise),
              "NOTE: SINGLE-PRECISION ROUND-OFF WOULD PRINT DIGITS WHERE THE VALUE IS 0; "
              "RESULTS COMPUTED IN DOUBLE PRECISION");

    // Secondary moments of antisymmetric primary moments are all 0: single
    // precision's residue of 0.04 prints as 0.0 no longer, and beside a
    // largest exact value of 1e-7 any percentage would be meaningless.
    const Table1<double> tenths = doubleTable({0.1, 0.1});  // one decimal printed
    const TableComparison allZero = compareTables(singleTable({0.06f, -0.03f}),
                                                  doubleTable({1e-7, -1e-7}), tenths);
    EXPECT_FALSE(allZero.singleAccurate);
    EXPECT_EQ(doublePrecisionTableNote(allZero),
              "NOTE: SINGLE-PRECISION ROUND-OFF WOULD PRINT DIGITS WHERE THE VALUE IS 0; "
              "RESULTS COMPUTED IN DOUBLE PRECISION");
}

}  // namespace
}  // namespace bridge
