// The running extremes go through the points in vector lanes, eight or four
// at a time and the rest one by one: whatever a point's place among them,
// its extremes, their positions and the concurrent values taken with them
// must be those of the one-point rule (keepMaximum, keepMinimum) bit for
// bit, ties, values that are not numbers and signed zeros included.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "truck/running_extremes.h"
#include "truck/truck_envelope.h"

namespace bridge {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The value of point k at position p: a few levels that repeat, so that most
// extremes are reached again later (ties), with the special values on some
// points.
float valueAt(int p, int k) {
    switch (k % 7) {
        case 2:
            return p == 1 ? kNaN : static_cast<float>(p);  // a NaN first is never replaced
        case 4:
            return p % 2 == 0 ? -0.0f : 0.0f;  // -0 is neither greater nor smaller than +0
        case 5:
            return p == 4 ? kNaN : (p == 6 ? -kInf : static_cast<float>(p % 3));  // a NaN later replaces nothing
        default:
            return static_cast<float>((p * 5 + k * 3) % 4) - 1.5f;
    }
}

struct Reference {
    std::vector<EnvelopeEntry> entries;
    std::vector<int> maxAt;  // the position of each point's extreme, for the concurrent values
    std::vector<int> minAt;
};

// The one-point rule, point by point.
Reference referenceExtremes(int points, int positions) {
    Reference r{std::vector<EnvelopeEntry>(points), std::vector<int>(points, 1), std::vector<int>(points, 1)};
    for (int k = 1; k <= points; ++k) {
        EnvelopeEntry& e = r.entries[k - 1];
        startEntry(e, valueAt(1, k), 0.0f);
        for (int p = 2; p <= positions; ++p) {
            const float at = static_cast<float>(p - 1);
            if (keepMaximum(e, valueAt(p, k), at)) r.maxAt[k - 1] = p;
            if (keepMinimum(e, valueAt(p, k), at)) r.minAt[k - 1] = p;
        }
    }
    return r;
}

TEST(RunningExtremes, EveryPointKeepsTheExtremesOfTheOnePointRuleWhereverItFallsInTheLanes) {
    constexpr int kPositions = 9;
    // Shear points 1..n after three moment points: the lanes start off any
    // multiple of four, and n runs through whole passes of eight and four
    // and every remainder.
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE(n);
        PositionRecord shape;
        shape.moments.resize(3);
        shape.shears.resize(n);
        shape.reactions.resize(1);
        RunningEnvelope running;
        sizeRunningEnvelope(shape, true, running);
        Table1<float> shears(n);
        Table1<float> momentAtShearPoint(n);
        for (int p = 1; p <= kPositions; ++p) {
            for (int k = 1; k <= n; ++k) {
                shears(k) = valueAt(p, k);
                momentAtShearPoint(k) = static_cast<float>(1000 * p + k);
            }
            joinShearExtremes(p, static_cast<float>(p - 1), shears, momentAtShearPoint, running);
        }
        TruckEnvelope envelope;
        copyEnvelope(running, envelope);
        const Reference expected = referenceExtremes(n, kPositions);
        ASSERT_EQ(envelope.shearEnvelope.size(), n);
        for (int k = 1; k <= n; ++k) {
            const EnvelopeEntry& got = envelope.shearEnvelope(k);
            const EnvelopeEntry& want = expected.entries[k - 1];
            EXPECT_EQ(bitsOf(got.maxValue), bitsOf(want.maxValue)) << "point " << k;
            EXPECT_EQ(bitsOf(got.maxPosition), bitsOf(want.maxPosition)) << "point " << k;
            EXPECT_EQ(bitsOf(got.minValue), bitsOf(want.minValue)) << "point " << k;
            EXPECT_EQ(bitsOf(got.minPosition), bitsOf(want.minPosition)) << "point " << k;
            EXPECT_EQ(running.concurrent.momentAtMaxShear(k), static_cast<float>(1000 * expected.maxAt[k - 1] + k));
            EXPECT_EQ(running.concurrent.momentAtMinShear(k), static_cast<float>(1000 * expected.minAt[k - 1] + k));
        }
    }
}

TEST(RunningExtremes, HandWorkedPoints) {
    // Eleven points (a pass of eight, the rest one by one where the
    // processor has AVX; two of four and three alone where it has not), all
    // with the same sequence over positions 0..4 except the ones named:
    //   1 3 3 2 1: the maximum 3 first at position 1, the minimum 1 at 0
    //   (the later 1 at position 4 only equals it).
    Table1<float> values(11);
    RunningExtremes extremes;
    extremes.resize(11);
    const float sequence[5] = {1.0f, 3.0f, 3.0f, 2.0f, 1.0f};
    for (int p = 1; p <= 5; ++p) {
        for (int k = 1; k <= 11; ++k) values(k) = sequence[p - 1];
        values(6) = p == 1 ? kNaN : 5.0f;             // NaN first: it stays, a NaN both ways
        values(9) = p == 3 ? -kInf : sequence[p - 1];  // -inf at position 2 is the minimum
        values(11) = p == 2 ? kInf : -0.0f;            // -0 first, +inf at 1; -0 stays the minimum
        joinExtremes(p, static_cast<float>(p - 1), values, 0, extremes);
    }
    Table1<EnvelopeEntry> entries(11);
    extremes.copyTo(0, entries);
    for (const int k : {1, 4, 8, 10}) {
        EXPECT_EQ(entries(k).maxValue, 3.0f) << k;
        EXPECT_EQ(entries(k).maxPosition, 1.0f) << k;
        EXPECT_EQ(entries(k).minValue, 1.0f) << k;
        EXPECT_EQ(entries(k).minPosition, 0.0f) << k;
    }
    EXPECT_TRUE(std::isnan(entries(6).maxValue));
    EXPECT_TRUE(std::isnan(entries(6).minValue));
    EXPECT_EQ(entries(6).maxPosition, 0.0f);
    EXPECT_EQ(entries(6).minPosition, 0.0f);
    EXPECT_EQ(entries(9).maxValue, 3.0f);
    EXPECT_EQ(entries(9).minValue, -kInf);
    EXPECT_EQ(entries(9).minPosition, 2.0f);
    EXPECT_EQ(entries(11).maxValue, kInf);
    EXPECT_EQ(entries(11).maxPosition, 1.0f);
    EXPECT_EQ(bitsOf(entries(11).minValue), bitsOf(-0.0f));
    EXPECT_EQ(entries(11).minPosition, 0.0f);
}

}  // namespace
}  // namespace bridge
