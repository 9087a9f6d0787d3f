// Many influence lines' pieces joined side by side in lanes: every line's
// sums must be those of its own pieces joined one by one (addPiece), bit
// for bit, whichever lanes run and whichever branch a piece takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "programb/lane/influence_piece_lanes.h"

namespace bridge {
namespace {

// One line's ordinates at the four nodes of each of two stretches, and
// which stretches give it a piece (owner: 0 every stretch, a member's
// number every stretch but that member's, -1 none).
struct LineCase {
    const char* what;
    double first[4];
    double second[4];
    int owner;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The branches of addPiece: monotonic without a zero (its extremes at its
// ends, Simpson's rule), monotonic through zero (split at the crossing),
// turning once or twice (extremes inside), a quadratic or a straight line
// (no cubic term), round-off that has no sign, signed zeros, and lines the
// stretch must leave as they were.
const LineCase kLines[] = {
    {"rising, one sign", {0.1, 0.2, 0.3, 0.4}, {0.4, 0.45, 0.47, 0.48}, 0},
    {"falling through zero", {0.3, 0.1, -0.1, -0.3}, {-0.3, -0.2, 0.1, 0.7}, 0},
    {"a turn inside", {1.0, -1.0, 0.0, 10.0}, {1.0 / 3.0, 2.0 / 3.0, 0.7, 0.1}, 0},
    {"two turns", {0.0, 1.0, -1.0, 0.0}, {0.2, -0.3, 0.3, -0.2}, 2},
    {"a quadratic", {1.0, 0.0, 1.0, 4.0}, {4.0, 1.0, 0.0, 1.0}, 0},
    {"a straight line", {-2.0, -1.0, 0.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, 0},
    {"round-off at an end", {-1e-9, 1.0, 1.0, 0.5}, {0.5, 0.25, 1e-12, -1e-12}, 0},
    {"signed zeros", {-0.0, -0.0, 0.0, -0.0}, {0.0, 0.0, 0.0, 0.0}, 0},
    {"its own member's stretch", {9.0, 9.0, 9.0, 9.0}, {0.6, 0.1, -0.2, 0.05}, 1},
    {"no pieces (a joint's moment)", {7.0, 7.0, 7.0, 7.0}, {7.0, 7.0, 7.0, 7.0}, -1},
    {"a line of nothing", {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, 0},
    {"not a number", {kNaN, 1.0, 2.0, 3.0}, {1.0, kNaN, 0.5, -0.5}, 0},
    {"small and slowly turning", {1e-3, 1.1e-3, 1.15e-3, 1.14e-3}, {-5e-4, 2e-4, 7e-4, 6e-4}, 3},
};
constexpr int kLineCount = static_cast<int>(sizeof kLines / sizeof kLines[0]);

template <class Real>
bool sameBits(Real a, Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class Real>
class InfluencePieceLanes : public ::testing::Test {};
using Reals = ::testing::Types<float, double>;
TYPED_TEST_SUITE(InfluencePieceLanes, Reals);

TYPED_TEST(InfluencePieceLanes, EveryLineSumsAsItsOwnPiecesDoBitForBit) {
    using Real = TypeParam;
    // The table's lines repeated, so that lane groups hold every mix of
    // branches, then monotonic lines of uneven ordinates, one sign on each
    // stretch, whose every operation rounds (slopes and offsets from sines
    // of unrelated angles, scaled over three decades); the last group is
    // only partly filled.
    std::vector<LineCase> lines(kLines, kLines + kLineCount);
    lines.insert(lines.end(), kLines, kLines + kLineCount);
    for (int i = 0; i < 45; ++i) {
        LineCase uneven{"uneven ordinates", {}, {}, i % 5 == 4 ? 2 : 0};
        const double scale = std::pow(10.0, i % 3 - 1);
        const double offset = 1.0 + 0.5 * std::sin(1.37 * i + 0.2);
        const double slope = 0.3 * std::sin(0.83 * i + 1.1);
        const double bend = 0.01 * std::sin(2.9 * i);
        for (int k = 0; k < 4; ++k) {
            uneven.first[k] = scale * (offset + slope * k + bend * k * k);
            uneven.second[k] = -scale * (offset * 0.7 - slope * k + bend * k * k * k);
        }
        lines.push_back(uneven);
    }
    const int count = static_cast<int>(lines.size());
    const auto line = [&lines](int q) -> const LineCase& { return lines[static_cast<std::size_t>(q - 1)]; };
    // Two stretches: member 1 from x = 10 ft, 7 ft long, then member 2 from
    // x = 17 ft, 5.5 ft long.
    struct StretchCase {
        int member;
        Real start, length;
    };
    const StretchCase stretches[2] = {{1, Real(10), Real(7)}, {2, Real(17), Real(5.5)}};
    for (const PieceLanes lanes : {PieceLanes::widest, PieceLanes::narrow}) {
        InfluenceSums<Real> sums(count);
        StretchOrdinates<Real> nodes(sums.padded());
        std::vector<InfluenceSum<Real>> expected(static_cast<std::size_t>(count));
        for (int q = 1; q <= count; ++q) nodes.owner(q) = Real(line(q).owner);
        for (int s = 0; s < 2; ++s) {
            const StretchCase& stretch = stretches[s];
            for (int q = 1; q <= count; ++q) {
                const double* y = s == 0 ? line(q).first : line(q).second;
                Real ys[4];
                for (int k = 0; k < 4; ++k) ys[k] = nodes.y[k](q) = Real(y[k]);
                const int owner = line(q).owner;
                if (owner == -1 || owner == stretch.member) continue;
                addPiece(expected[static_cast<std::size_t>(q - 1)],
                         throughFourOrdinates(ys, stretch.start, stretch.length), ys);
            }
            addPieces(sums, nodes, stretch.member, stretch.start, stretch.length, lanes);
        }
        for (int q = 1; q <= count; ++q) {
            const InfluenceSum<Real> got = sums.get(q);
            const InfluenceSum<Real>& want = expected[static_cast<std::size_t>(q - 1)];
            SCOPED_TRACE(::testing::Message() << line(q).what << ", quantity " << q
                                              << (lanes == PieceLanes::narrow ? ", narrow lanes" : ""));
            EXPECT_TRUE(sameBits(got.positiveArea, want.positiveArea)) << got.positiveArea << " " << want.positiveArea;
            EXPECT_TRUE(sameBits(got.negativeArea, want.negativeArea)) << got.negativeArea << " " << want.negativeArea;
            EXPECT_TRUE(sameBits(got.largest, want.largest)) << got.largest << " " << want.largest;
            EXPECT_TRUE(sameBits(got.largestX, want.largestX)) << got.largestX << " " << want.largestX;
            EXPECT_TRUE(sameBits(got.smallest, want.smallest)) << got.smallest << " " << want.smallest;
            EXPECT_TRUE(sameBits(got.smallestX, want.smallestX)) << got.smallestX << " " << want.smallestX;
        }
    }
}

// The lines the stretches leave alone keep the sums they started with: an
// own member's line and a joint's moment are joined elsewhere or not at all.
TYPED_TEST(InfluencePieceLanes, LinesThatTakeNoPieceAreLeftAlone) {
    using Real = TypeParam;
    InfluenceSums<Real> sums(3);
    StretchOrdinates<Real> nodes(sums.padded());
    nodes.owner(1) = Real(4);
    nodes.owner(2) = Real(StretchOrdinates<Real>::kNoPieces);
    nodes.owner(3) = Real(0);
    for (int q = 1; q <= 3; ++q) {
        for (int k = 0; k < 4; ++k) nodes.y[k](q) = Real(1);
    }
    addPieces(sums, nodes, 4, Real(0), Real(3));
    for (int q = 1; q <= 2; ++q) {
        EXPECT_EQ(sums.get(q).positiveArea, Real(0));
        EXPECT_TRUE(std::isnan(sums.get(q).largestX));
    }
    // A constant 1 over 3 ft: area 3, its greatest 1 first reached at x = 0.
    EXPECT_EQ(sums.get(3).positiveArea, Real(3));
    EXPECT_EQ(sums.get(3).largest, Real(1));
    EXPECT_EQ(sums.get(3).largestX, Real(0));
}

}  // namespace
}  // namespace bridge
