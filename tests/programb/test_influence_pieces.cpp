// The pieces of an influence line: a cubic through four ordinates, its
// extremes, its areas of each sign split at its zeros, and the lane
// loading's rule on a whole line, against the polynomials worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "programb/lane/influence_pieces.h"

namespace bridge {
namespace {

// f(u) = (u - 0.5)(u - 2)(u + 1) = u^3 - 1.5 u^2 - 1.5 u + 1 on u = 0..3,
// a stretch of 3 ft from x = 10 ft: ordinates 1, -1, 0, 10 at u = 0..3.
// Primitive F = u^4/4 - u^3/2 - 3u^2/4 + u: F(0.5) = 0.265625, F(2) = -1,
// F(3) = 3; so the positive area is F(0.5) + F(3) - F(2) = 4.265625 and
// the negative one F(2) - F(0.5) = -1.265625. f' = 3u^2 - 3u - 1.5 is 0 at
// u = (1 + sqrt 3) / 2 inside the stretch, where f is its least; its
// greatest is f(3) = 10.
TEST(InfluencePieces, ACubicGivesItsExtremesAndItsAreasOfEachSign) {
    const double y[4] = {1.0, -1.0, 0.0, 10.0};
    const PieceCubic<double> p = throughFourOrdinates(y, 10.0, 3.0);
    EXPECT_NEAR(p.c0, 1.0, 1e-12);
    EXPECT_NEAR(p.c1, -1.5, 1e-12);
    EXPECT_NEAR(p.c2, -1.5, 1e-12);
    EXPECT_NEAR(p.c3, 1.0, 1e-12);
    InfluenceSum<double> line;
    addPiece(line, p, y);
    EXPECT_NEAR(line.positiveArea, 4.265625, 1e-9);
    EXPECT_NEAR(line.negativeArea, -1.265625, 1e-9);
    EXPECT_EQ(line.largest, 10.0);
    EXPECT_EQ(line.largestX, 13.0);
    const double turning = (1.0 + std::sqrt(3.0)) / 2.0;
    const double least = turning * turning * turning - 1.5 * turning * turning - 1.5 * turning + 1.0;
    EXPECT_NEAR(line.smallest, least, 1e-9);
    EXPECT_NEAR(line.smallestX, 10.0 + turning, 1e-9);
}

TEST(InfluencePieces, PiecesJoinTheirLineLeftToRight) {
    // u - 1 over x = 0..6 ft (step 2): a zero at x = 2; then a piece of
    // constant 2 over x = 6..9. Areas: -1 x 2 / 2 = -1 and 2 x 4 / 2 + 2 x 3
    // = 10; the greatest 2 first reached at x = 6, the least -1 at x = 0.
    const double rising[4] = {-1.0, 0.0, 1.0, 2.0};
    const double flat[4] = {2.0, 2.0, 2.0, 2.0};
    InfluenceSum<double> line;
    addPiece(line, throughFourOrdinates(rising, 0.0, 6.0), rising);
    addPiece(line, throughFourOrdinates(flat, 6.0, 3.0), flat);
    EXPECT_NEAR(line.positiveArea, 10.0, 1e-9);
    EXPECT_NEAR(line.negativeArea, -1.0, 1e-9);
    EXPECT_EQ(line.largest, 2.0);
    EXPECT_EQ(line.largestX, 6.0);
    EXPECT_EQ(line.smallest, -1.0);
    EXPECT_EQ(line.smallestX, 0.0);
    // The lane loading's rule: W over each sign, P at each sign's peak. W =
    // 0.5, P = 10: max 0.5 x 10 + 10 x 2 = 25 with P at 6; min 0.5 x -1 +
    // 10 x -1 = -10.5 with P at 0.
    const LaneExtremes<double> e = laneExtremes(line, 0.5, 10.0);
    EXPECT_NEAR(e.max, 25.0, 1e-9);
    EXPECT_EQ(e.maxX, 6.0);
    EXPECT_NEAR(e.min, -10.5, 1e-9);
    EXPECT_EQ(e.minX, 0.0);
}

TEST(InfluencePieces, RoundOffHasNoSign) {
    // A positive line with a round-off ordinate of the other sign at a
    // rigid support: no crossing, no knife-edge load for the minimum.
    // Through 0, 1, 1, 0.5 (the first one round-off): p(u) = 5u/3 - 3u^2/4
    // + u^3/12, its area by Simpson's 3/8 rule 3/8 x (0 + 3 x (1 + 1) + 0.5)
    // = 2.4375 and its peak where p' = 5/3 - 3u/2 + u^2/4 = 0, u* = 3 -
    // sqrt(7/3); so with W = 1 and P = 100, max = 2.4375 + 100 p(u*).
    const float y[4] = {-1e-9f, 1.0f, 1.0f, 0.5f};
    InfluenceSum<float> line;
    addPiece(line, throughFourOrdinates(y, 0.0f, 3.0f), y);
    EXPECT_NEAR(line.positiveArea + line.negativeArea, 2.4375f, 1e-5f);
    const double u = 3.0 - std::sqrt(7.0 / 3.0);
    const double peak = 5.0 * u / 3.0 - 0.75 * u * u + u * u * u / 12.0;
    const LaneExtremes<float> e = laneExtremes(line, 1.0f, 100.0f);
    EXPECT_NEAR(e.max, 2.4375 + 100.0 * peak, 1e-3);
    EXPECT_NEAR(e.maxX, u, 1e-4);
    EXPECT_TRUE(std::isnan(e.minX));
    EXPECT_NEAR(e.min, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace bridge
