// Influence lines, critical axle placement and deflection envelopes against
// mechanics. Beams of constant E I = 4e6 x 2 = 8e6 kN.ft^2 on rigid
// supports (the truck test bridge); loads in kN, lengths in ft.
//
// A unit load (1 kN down) at a on a simple span l: R1 = (l - a) / l, R2 =
// a / l; the moment at x is a (l - x) / l for a <= x and x (l - a) / l for
// a >= x; the shear at x is -a / l with the load left of x and (l - a) / l
// with it right of x. Two equal spans l: the three-moment equation with the
// load in span 1 at a from the end support (b = l - a) gives 4 l M_B =
// -a b (l + a) / l, so M_B = -a b (l + a) / (4 l^2); in span 2 the same with
// a measured from the far end support. The middle reaction follows from
// statics of the two spans: R_B = a / l - 2 M_B / l for the load in span 1.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/console.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/influence_lines.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

constexpr float kFeet = 3.28084f;

// The ordinates of one line against a closed form of the load's position.
void expectLine(const Table1<Table1<float>>& table, int point, const Table1<float>& positions,
                const std::function<double(double)>& expected, const std::string& what) {
    for (int k = 1; k <= positions.size(); ++k) {
        const double a = positions(k);
        const double want = expected(a);
        EXPECT_NEAR(table(k)(point), want, 2e-5 * (1.0 + std::fabs(want))) << what << ", unit load at " << a;
    }
}

TEST(InfluenceLines, SimpleSpanOrdinatesAreTheStaticsOfTheUnitLoad) {
    // l = 20 ft, points at 5, 10 and 15 ft: on the one-foot grid, so the
    // positions are the 21 feet 0..20, each once.
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 3});
    InfluenceLines lines;
    computeInfluenceLines(bridge.model, bridge.engine, EnvelopeRunParameters{}, lines);
    ASSERT_EQ(lines.loadPositions.size(), 21);
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(lines.loadPositions(k), static_cast<float>(k - 1));
    const double l = 20.0;
    const double points[] = {0.0, 5.0, 10.0, 15.0, 20.0};
    for (int p = 1; p <= 5; ++p) {
        const double x = points[p - 1];
        const std::string at = "point at " + std::to_string(x);
        // a (l - x) / l left of the point, x (l - a) / l right of it; a (l -
        // a) / l with the load on the point.
        expectLine(lines.moments, p, lines.loadPositions,
                   [&](double a) { return a <= x ? a * (l - x) / l : x * (l - a) / l; }, "moment, " + at);
        // A load on an intermediate point counts on its right; on joint 2 it
        // is carried by member 1 and counts on the left; on joint 1 by
        // member 1, on the right of the section through joint 1.
        const auto loadLeftOf = [&](double a, bool rightShear) {
            if (a != x) return a < x;
            if (x == 0.0) return false;
            return x == l || rightShear;
        };
        const auto shear = [&](double a, bool rightShear) {
            return loadLeftOf(a, rightShear) ? -a / l : (l - a) / l;
        };
        if (p > 1) expectLine(lines.shearsLeft, p, lines.loadPositions, [&](double a) { return shear(a, false); },
                              "shear left, " + at);
        if (p < 5) expectLine(lines.shearsRight, p, lines.loadPositions, [&](double a) { return shear(a, true); },
                              "shear right, " + at);
    }
    // No member beyond the ends: no shear there.
    EXPECT_TRUE(std::isnan(lines.shearsLeft(1)(1)));
    EXPECT_TRUE(std::isnan(lines.shearsRight(1)(5)));
    expectLine(lines.reactions, 1, lines.loadPositions, [&](double a) { return (l - a) / l; }, "reaction 1");
    expectLine(lines.reactions, 2, lines.loadPositions, [&](double a) { return a / l; }, "reaction 2");
}

TEST(InfluenceLines, TwoSpanSupportMomentFollowsTheThreeMomentEquation) {
    // Two spans of l = 20 ft, one point in each member (at 10 and 30 ft).
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f, 40.0f}, {1, 2, 3}, 1});
    InfluenceLines lines;
    computeInfluenceLines(bridge.model, bridge.engine, EnvelopeRunParameters{}, lines);
    ASSERT_EQ(lines.loadPositions.size(), 41);
    const double l = 20.0;
    const auto supportMoment = [&](double x) {
        const double a = x <= l ? x : 2.0 * l - x;  // from the end support of its span
        const double b = l - a;
        return -a * b * (l + a) / (4.0 * l * l);
    };
    // Joint 2 is moment point 3 (joint 1, the point at 10 ft, joint 2).
    expectLine(lines.moments, 3, lines.loadPositions, supportMoment, "support moment");
    // -3 l / 32 for the load at the middle of span 1.
    EXPECT_NEAR(lines.moments(11)(3), -3.0 * l / 32.0, 1e-5);
    expectLine(lines.reactions, 2, lines.loadPositions,
               [&](double x) {
                   const double a = x <= l ? x : 2.0 * l - x;
                   return a / l - 2.0 * supportMoment(x) / l;
               },
               "middle reaction");
}

// The model in feet of a 20 m simple span (65.6168 ft) with seven
// intermediate points, one every 2.5 m, under one 100 kN axle; or in metres
// for program C's step.
struct TwentyMetreSpan {
    explicit TwentyMetreSpan(float unitsPerMetre)
        : bridge(BridgeLayout{{0.0f, 20.0f * unitsPerMetre}, {1, 2}, 7}), truck(makeTruck("LR", {100.0f}, {})) {}
    TruckTestBridge bridge;
    TruckDefinition truck;
};

TruckEnvelope criticalEnvelope(TruckTestBridge& bridge, const TruckDefinition& truck,
                               const EnvelopeRunParameters& parameters) {
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    ConcurrentMemoryPositionStore store;
    Console console;
    TruckDesignOptions design;
    design.criticalPlacement = true;
    design.deflections = true;
    testing::internal::CaptureStdout();
    runTruckEnvelope(bridge.model, bridge.engine, truck, parameters, store, console, envelope, design);
    testing::internal::GetCapturedStdout();
    return envelope;
}

TEST(CriticalPlacement, TwentyMetreSpanGivesPlOverFourAndASymmetricEnvelope) {
    struct Case {
        const char* program;
        float unitsPerMetre;      // ft (program A) or m (program C)
        float positionsPerUnit;   // one foot, or 1/1.64 m
    };
    const Case cases[] = {{"program A, one-foot steps", kFeet, 1.0f}, {"program C, 1/1.64 m steps", 1.0f, 1.64f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TwentyMetreSpan span(c.unitsPerMetre);
        EnvelopeRunParameters parameters;
        parameters.positionsPerUnit = c.positionsPerUnit;
        const TruckEnvelope envelope = criticalEnvelope(span.bridge, span.truck, parameters);
        const CriticalEnvelope& critical = envelope.critical;
        ASSERT_EQ(critical.moments.size(), 9);
        // P x (l - x) / l with the axle on the point x = 2.5 m k: in kN.m,
        // 100 x 2.5k (20 - 2.5k) / 20; P l / 4 = 500 at midspan.
        for (int k = 1; k <= 7; ++k) {
            const double x = 2.5 * k;
            const double exact = 100.0 * x * (20.0 - x) / 20.0;
            const CriticalEntry& entry = critical.moments(k + 1);
            EXPECT_NEAR(entry.extremes.maxValue / c.unitsPerMetre, exact, 2e-5 * exact) << "x = " << x;
            EXPECT_EQ(entry.maxAxleOnPoint, 1) << "x = " << x;
            EXPECT_NEAR(entry.extremes.maxPosition / c.unitsPerMetre, x, 1e-5 * x);
            // The stepped grid misses the point: its extreme is smaller.
            EXPECT_LT(envelope.momentEnvelope(k + 1).maxValue, entry.extremes.maxValue) << "x = " << x;
            // Symmetric about midspan.
            EXPECT_NEAR(entry.extremes.maxValue, critical.moments(9 - k).extremes.maxValue, 2e-5 * exact);
        }
        EXPECT_NEAR(critical.moments(5).extremes.maxValue / c.unitsPerMetre, 500.0, 1e-3);
        // The axle on joint 1 is a stepped position (the first): the
        // stepped extremes stand, 100 kN into support 1.
        EXPECT_EQ(critical.shears(1).maxAxleOnPoint, 0);
        EXPECT_EQ(critical.shears(1).extremes.maxValue, envelope.shearEnvelope(1).maxValue);
        EXPECT_EQ(critical.reactions(1).maxAxleOnPoint, 0);
        EXPECT_NEAR(critical.reactions(1).extremes.maxValue, 100.0f, 1e-3f);
        // On joint 2 the whole axle goes into support 2: -100 just left of it.
        EXPECT_NEAR(critical.shears(2).extremes.minValue, -100.0f, 1e-3f);
        EXPECT_NEAR(critical.reactions(2).extremes.maxValue, 100.0f, 1e-3f);
        // The concurrent shears of the midspan moment: +P/2 left, -P/2 right
        // of the axle standing on the point.
        EXPECT_NEAR(critical.concurrent.atMaxMoment(5).left, 50.0f, 1e-3f);
        EXPECT_NEAR(critical.concurrent.atMaxMoment(5).right, -50.0f, 1e-3f);
    }
}

TEST(DeflectionEnvelope, MidspanOfASimpleSpanSagsByPlCubedOver48EI) {
    // l = 40 ft, one point at midspan (on the one-foot grid): the axle over
    // it gives -P l^3 / (48 E I) = -100 x 64000 / (48 x 8e6) ft there; at
    // the quarter point x = 10 ft under the same axle, -P x (3 l^2 - 4 x^2)
    // / (48 E I), and the quarter point's own largest sag comes with the axle
    // nearer midspan.
    TruckTestBridge bridge(BridgeLayout{{0.0f, 40.0f}, {1, 2}, 3});
    const TruckEnvelope envelope = criticalEnvelope(bridge, makeTruck("LR", {100.0f}, {}), EnvelopeRunParameters{});
    ASSERT_EQ(envelope.deflectionEnvelope.size(), 5);
    const double ei = 8.0e6;
    const EnvelopeEntry& middle = envelope.deflectionEnvelope(3);
    EXPECT_NEAR(middle.minValue, -100.0 * 64000.0 / (48.0 * ei), 1e-5 * 100.0 * 64000.0 / (48.0 * ei));
    EXPECT_EQ(middle.minPosition, 20.0f);
    // No truck position lifts a simple span.
    EXPECT_NEAR(middle.maxValue, 0.0f, 1e-9f);
    // At x = 10 with the axle at a >= x (b = l - a): -P b x (l^2 - b^2 - x^2)
    // / (6 E I l) at its own extreme's position.
    const EnvelopeEntry& quarter = envelope.deflectionEnvelope(2);
    const double a = quarter.minPosition;
    const double b = 40.0 - a;
    ASSERT_GE(a, 10.0);
    EXPECT_NEAR(quarter.minValue, -100.0 * b * 10.0 * (1600.0 - b * b - 100.0) / (6.0 * ei * 40.0), 1e-7);
    // The supports do not move.
    EXPECT_EQ(envelope.deflectionEnvelope(1).minValue, 0.0f);
    EXPECT_EQ(envelope.deflectionEnvelope(5).minValue, 0.0f);
}

}  // namespace
}  // namespace bridge
