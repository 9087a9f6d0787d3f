// One-based tables and their views: a view is checked when it is made and
// reaches the same elements under the same indices as the table.

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/table.h"

namespace bridge {
namespace {

TEST(TableViews, ReachTheTableElementsUnderTheTableIndices) {
    Table1<int> vector(5);
    for (int i = 1; i <= 5; ++i) vector(i) = 10 * i;
    const TableView<int> middle = vector.stretch(2, 4);
    EXPECT_EQ(middle(2), 20);
    EXPECT_EQ(middle(4), 40);
    middle(3) = -3;
    EXPECT_EQ(vector(3), -3);

    Table2<int> matrix(3, 4);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) matrix(i, j) = 10 * i + j;
    }
    EXPECT_EQ(matrix.row(2)(4), 24);
    const TableRowsView<const int> lower = static_cast<const Table2<int>&>(matrix).rows(2, 3);
    EXPECT_EQ(lower(3, 1), 31);
    EXPECT_EQ(lower.row(2)(3), 23);
}

TEST(TableViews, AreCheckedWhenMade) {
    Table1<float> vector(4);
    Table2<float> matrix(3, 2);
    EXPECT_THROW(vector.stretch(0, 2), std::out_of_range);
    EXPECT_THROW(vector.stretch(2, 5), std::out_of_range);
    EXPECT_THROW(matrix.row(0), std::out_of_range);
    EXPECT_THROW(matrix.row(4), std::out_of_range);
    EXPECT_THROW(matrix.rows(1, 4), std::out_of_range);
    // An empty stretch may stand just past the end: a loop over it reads nothing.
    EXPECT_NO_THROW(vector.stretch(5, 4));
    EXPECT_NO_THROW(matrix.rows(4, 3));
    EXPECT_THROW(vector.stretch(6, 5), std::out_of_range);
}

}  // namespace
}  // namespace bridge
