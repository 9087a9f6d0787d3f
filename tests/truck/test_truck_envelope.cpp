// Moving-truck envelopes against mechanics. Beams of constant EI on rigid
// supports; loads in kN, lengths in ft, moments in kN.ft; axle 1 at X.
//
// Simple span l with P at a: R1 = P (l - a) / l, R2 = P a / l, moment at x
// (x <= a) P (l - a) x / l. Two equal spans l with P in span 1 at a from the
// end support: three-moment equation 4 l M_B = -P a (l^2 - a^2) / l, so
// M_B = -P a (l^2 - a^2) / (4 l^2); in span 2 the same with a measured from
// the far end support.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "common/console.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

// Keeps every position's results beside the extremes, for the tests that
// look at one position.
class RecordingStore : public PositionStore {
public:
    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override {
        rows.resize(positionCount);
        extremes_.begin(positionCount, shape, parameters);
    }
    void store(int position, const PositionRecord& record) override {
        rows(position) = record;
        extremes_.store(position, record);
    }
    void findEnvelopes(TruckEnvelope& envelope) override { extremes_.findEnvelopes(envelope); }

    Table1<PositionRecord> rows;  // 1..positionCount

private:
    MemoryPositionStore extremes_;
};

struct EnvelopeRun {
    RecordingStore store;
    TruckEnvelope envelope;
    std::string console;  // what the run wrote on the console

    EnvelopeRun(TruckTestBridge& bridge, const TruckDefinition& truck,
                const EnvelopeRunParameters& parameters = EnvelopeRunParameters{}) {
        sizeTruckEnvelope(bridge.model, envelope);
        Console screen;
        testing::internal::CaptureStdout();
        runTruckEnvelope(bridge.model, bridge.engine, truck, parameters, store, screen, envelope);
        screen.flush();
        console = testing::internal::GetCapturedStdout();
    }
    int positions() const { return store.rows.size(); }
};

void expectExtremes(const EnvelopeEntry& e, float max, float maxAt, float min, float minAt,
                    float tolerance = 1e-3f) {
    EXPECT_NEAR(e.maxValue, max, tolerance);
    EXPECT_EQ(e.maxPosition, maxAt);
    EXPECT_NEAR(e.minValue, min, tolerance);
    EXPECT_EQ(e.minPosition, minAt);
}

// One axle of 100 kN over a simple span of 20 ft with intermediate points at
// 5, 10 and 15 ft.
TEST(TruckEnvelope, OneAxleOnSimpleSpanGivesTheInfluenceLineMaxima) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 3});
    EnvelopeRun run(bridge, makeTruck("LR", {100}, {}));
    ASSERT_EQ(run.positions(), 22);  // INT(20 + 0 + 2)
    const auto& m = run.envelope.momentEnvelope;
    // Midspan: P l / 4 = 500 with the axle at midspan; quarter points
    // P (3/4) (l/4) = 375 with the axle on them. No position hogs, so the
    // minimum is the exact 0 of the first position (axle on the support),
    // kept against the equal zeros once the truck has left.
    expectExtremes(m(3), 500.0f, 10.0f, 0.0f, 0.0f);
    expectExtremes(m(2), 375.0f, 5.0f, 0.0f, 0.0f);
    expectExtremes(m(4), 375.0f, 15.0f, 0.0f, 0.0f);
    // A single member has two shear points: joint 1 (R1) and joint 2 (-R2).
    ASSERT_EQ(run.envelope.shearEnvelope.size(), 2);
    expectExtremes(run.envelope.shearEnvelope(1), 100.0f, 0.0f, 0.0f, 20.0f);
    expectExtremes(run.envelope.shearEnvelope(2), 0.0f, 0.0f, -100.0f, 20.0f);
    // The full load on a support when the axle stands on it.
    expectExtremes(run.envelope.reactionEnvelope(1), 100.0f, 0.0f, 0.0f, 20.0f);
    expectExtremes(run.envelope.reactionEnvelope(2), 100.0f, 20.0f, 0.0f, 0.0f);
}

// With intermediate points the moment inside a member is its start moment,
// its start shear times the distance and every axle load to the left of the
// point on the same member.
TEST(TruckEnvelope, IntermediatePointsIncludeTheLoadsToTheirLeft) {
    struct Case {
        const char* what;
        BridgeLayout layout;
        int position;
        std::vector<std::pair<int, float>> moments;  // point, kN.ft
    };
    const Case cases[] = {
        // Simple span 20, P = 100 at 8: R1 = 60. At 5: 60 x 5 = 300; at 10:
        // 60 x 10 - 100 x 2 = 400; at 15: 60 x 15 - 100 x 7 = 200.
        {"simple span", {{0.0f, 20.0f}, {1, 2}, 3}, 9, {{2, 300.0f}, {3, 400.0f}, {4, 200.0f}}},
        // Two spans of 10, P = 100 at 12 (2 ft into span 2, 8 ft from the
        // far support): M_B = -100 x 8 x (100 - 64) / 400 = -72. Span 1
        // midpoint: -72 / 2 = -36. Span 2 midpoint: -72 / 2 plus the simple
        // beam moment 100 x 2 x 5 / 10 = 100, so 64.
        {"two spans", {{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 1}, 13,
         {{2, -36.0f}, {3, -72.0f}, {4, 64.0f}, {5, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TruckTestBridge bridge(c.layout);
        EnvelopeRun run(bridge, makeTruck("LR", {100}, {}));
        for (const auto& [point, moment] : c.moments) {
            EXPECT_NEAR(run.store.rows(c.position).moments(point), moment, 1e-3f)
                << "point " << point;
        }
    }
}

// Two spans of 10 ft, one axle of 100 kN. Just left of the middle support
// the shear is R1 - P = -P a / l - P a b (l + a) / (4 l^3): -100 with the
// axle on the support (carried by member 1, moving right). Just right of it
// the shear is P d / l + P d c (l + d) / (4 l^3) with c from the support and
// d = l - c; the axle on the support goes to member 1, so the largest is at
// c = 1: 90 + 100 x 9 x 1 x 19 / 4000 = 94.275.
TEST(TruckEnvelope, ShearJustLeftAndRightOfAnInteriorSupport) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 0});
    EnvelopeRun run(bridge, makeTruck("LR", {100}, {}));
    const auto& s = run.envelope.shearEnvelope;
    ASSERT_EQ(s.size(), 4);
    EXPECT_NEAR(s(2).minValue, -100.0f, 1e-3f);
    EXPECT_EQ(s(2).minPosition, 10.0f);
    EXPECT_NEAR(s(3).maxValue, 94.275f, 1e-3f);
    EXPECT_EQ(s(3).maxPosition, 11.0f);
    // With the axle on the support it goes straight into it: R2 = P.
    EXPECT_NEAR(run.envelope.reactionEnvelope(2).maxValue, 100.0f, 1e-3f);
    EXPECT_EQ(run.envelope.reactionEnvelope(2).maxPosition, 10.0f);
}

// Simple span of 20 ft, midpoint at 10. The file gives 60 kN (front) and
// 40 kN (rear) 4 ft apart. Moving right, axle 1 (the rightmost) is the 60;
// moving left it is the 40, and the 60 stands 4 ft to its left.
//   LR: R1 = (60 (20 - X) + 40 (24 - X)) / 20, largest 88 at X = 4;
//       R2 = (60 X + 40 (X - 4)) / 20, largest 92 at X = 20;
//       midpoint 60 X/2 + 40 (X - 4)/2 up to X = 10: 420 at X = 10.
//   RL: R1 largest (40 x 16 + 60 x 20) / 20 = 92 at X = 4;
//       R2 largest (40 x 20 + 60 x 16) / 20 = 88 at X = 20;
//       midpoint 40 (20 - X)/2 + 60 (X - 4)/2 from X = 14: 420 at X = 14.
// At X = 24 only the leftmost axle is on the bridge, on the last joint:
// R2 = 40 (LR) or 60 (RL).
TEST(TruckEnvelope, DirectionDecidesWhichLoadLeads) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 1});
    struct Case {
        const char* direction;
        std::vector<float> loadsFromAxle1;
        float r1, r1At, r2, r2At, midAt, lastJointLoad;
    };
    const Case cases[] = {
        {"LR", {60, 40}, 88.0f, 4.0f, 92.0f, 20.0f, 10.0f, 40.0f},
        {"RL", {40, 60}, 92.0f, 4.0f, 88.0f, 20.0f, 14.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EnvelopeRun run(bridge, makeTruck(c.direction, c.loadsFromAxle1, {4}));
        ASSERT_EQ(run.positions(), 26);  // INT(20 + 4 + 2)
        const auto& r = run.envelope.reactionEnvelope;
        EXPECT_NEAR(r(1).maxValue, c.r1, 1e-3f);
        EXPECT_EQ(r(1).maxPosition, c.r1At);
        EXPECT_NEAR(r(2).maxValue, c.r2, 1e-3f);
        EXPECT_EQ(r(2).maxPosition, c.r2At);
        EXPECT_NEAR(run.envelope.momentEnvelope(2).maxValue, 420.0f, 1e-3f);
        EXPECT_EQ(run.envelope.momentEnvelope(2).maxPosition, c.midAt);
        EXPECT_NEAR(run.store.rows(25).reactions(2), c.lastJointLoad, 1e-3f);
        EXPECT_NEAR(run.store.rows(25).reactions(1), 0.0f, 1e-3f);
    }
}

// The last position has every axle beyond the right end: every result is 0,
// so no maximum is below 0 and no minimum above it.
TEST(TruckEnvelope, LastPositionHasNoAxleOnTheBridge) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 1});
    EnvelopeRun run(bridge, makeTruck("LR", {60, 40}, {4}));
    const int last = run.positions();
    const PositionRecord& results = run.store.rows(last);
    for (int k = 1; k <= bridge.model.pointCount; ++k) {
        EXPECT_EQ(results.moments(k), 0.0f) << "moment point " << k;
        EXPECT_GE(run.envelope.momentEnvelope(k).maxValue, 0.0f);
        EXPECT_LE(run.envelope.momentEnvelope(k).minValue, 0.0f);
    }
    for (int k = 1; k <= bridge.model.shearPointCount; ++k) {
        EXPECT_EQ(results.shears(k), 0.0f) << "shear point " << k;
    }
    for (int k = 1; k <= bridge.model.supportCount; ++k) {
        EXPECT_EQ(results.reactions(k), 0.0f) << "support " << k;
    }
}

// Among equal extremes the first position, the one nearest the left end, is
// kept; positions are (p - 1) / positionsPerUnit.
TEST(TruckEnvelope, EqualExtremesKeepThePositionNearestTheLeftEnd) {
    struct Case {
        float positionsPerUnit;
        float maxAt, minAt;
    };
    const Case cases[] = {{1.0f, 1.0f, 3.0f}, {1.64f, 1.0f / 1.64f, 3.0f / 1.64f}};
    const float values[] = {2.0f, 5.0f, 5.0f, -1.0f, -1.0f, 0.0f, 5.0f};
    for (const Case& c : cases) {
        EnvelopeRunParameters parameters;
        parameters.positionsPerUnit = c.positionsPerUnit;
        MemoryPositionStore store;
        PositionRecord record;
        record.moments.resize(1);
        record.shears.resize(1);
        record.reactions.resize(1);
        store.begin(7, record, parameters);
        for (int p = 1; p <= 7; ++p) {
            record.moments(1) = values[p - 1];
            record.shears(1) = -values[p - 1];
            record.reactions(1) = values[p - 1];
            store.store(p, record);
        }
        TruckEnvelope envelope;
        store.findEnvelopes(envelope);
        expectExtremes(envelope.momentEnvelope(1), 5.0f, c.maxAt, -1.0f, c.minAt, 0.0f);
        expectExtremes(envelope.shearEnvelope(1), 1.0f, c.minAt, -5.0f, c.maxAt, 0.0f);
        expectExtremes(envelope.reactionEnvelope(1), 5.0f, c.maxAt, -1.0f, c.minAt, 0.0f);
    }
}

// A span of 2l = 20 ft on end supports with a spring of k = 48 EI / (2l)^3 at
// mid-length (EI = 8e6, so k = 48000 kN/ft): the spring is as stiff as the
// beam at midspan, so an axle P = 100 over it sends R = P / 2 = 50 into the
// spring, and the moment there is P (2l) / 4 - R (2l) / 4 = 500 - 250 = 250.
// Over the spring the moment grows with the axle's approach (the beam's
// deflection line), so both extremes stand at X = 10. The spring joint is a
// support: it has "L" and "R" shear points and a reaction of its own.
TEST(TruckEnvelope, SpringSupportTakesItsShareAndCountsAsASupport) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 0}, {{2, 48000.0f}});
    EnvelopeRun run(bridge, makeTruck("LR", {100}, {}));
    ASSERT_EQ(run.envelope.shearEnvelope.size(), 4);
    ASSERT_EQ(run.envelope.reactionEnvelope.size(), 3);
    const EnvelopeEntry& spring = run.envelope.reactionEnvelope(2);
    EXPECT_NEAR(spring.maxValue, 50.0f, 0.05f);
    EXPECT_EQ(spring.maxPosition, 10.0f);
    const EnvelopeEntry& moment = run.envelope.momentEnvelope(2);
    EXPECT_NEAR(moment.maxValue, 250.0f, 0.25f);
    EXPECT_EQ(moment.maxPosition, 10.0f);
    // Just left of the spring with the axle on it (carried by member 1 at its
    // end): -(100 - R1) where R1 = (P - R) / 2 = 25, so -75.
    EXPECT_NEAR(run.envelope.shearEnvelope(2).minValue, -75.0f, 0.1f);
}

// Progress: a heading, then every 50th position on the same line.
TEST(TruckEnvelope, ConsoleShowsEveryFiftiethPosition) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 120.0f}, {1, 2}, 0});
    EnvelopeRun run(bridge, makeTruck("LR", {10}, {}));
    ASSERT_EQ(run.positions(), 122);
    EXPECT_EQ(run.console, "\nmoving truck load\n\nDISTANCE (ft) FROM LEFT 50  100 ");
}

TEST(TruckEnvelope, BridgeNotStartingAtZeroIsRejected) {
    TruckTestBridge bridge(BridgeLayout{{5.0f, 25.0f}, {1, 2}, 0});
    MemoryPositionStore store;
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    Console screen;
    try {
        runTruckEnvelope(bridge.model, bridge.engine, makeTruck("LR", {10}, {}),
                         EnvelopeRunParameters{}, store, screen, envelope);
        ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_NE(std::string(stop.what()).find("joint 1 at x = 0"), std::string::npos);
    }
}

// The values that came with each extreme, taken as it is stored (a batch
// run's results), by statics of the beams above; P = 100 kN.
TEST(TruckEnvelope, ConcurrentValuesAreThoseOfTheExtremesPosition) {
    const EnvelopeRunParameters parameters;
    const auto run = [&](TruckTestBridge& bridge, TruckEnvelope& envelope) {
        ConcurrentMemoryPositionStore store;
        sizeTruckEnvelope(bridge.model, envelope);
        Console screen;
        testing::internal::CaptureStdout();
        runTruckEnvelope(bridge.model, bridge.engine, makeTruck("LR", {100}, {}), parameters, store,
                         screen, envelope);
        screen.flush();
        testing::internal::GetCapturedStdout();
    };
    {
        SCOPED_TRACE("simple span of 20 ft, points at 5, 10 and 15");
        TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 3});
        TruckEnvelope envelope;
        run(bridge, envelope);
        const ConcurrentValues& c = envelope.concurrent;
        // A point's largest moment has the axle on the point: just left of
        // it the shear is R1 = P (l - x) / l, just right R1 - P.
        for (const auto& [point, x] : {std::pair{2, 5.0f}, std::pair{3, 10.0f}, std::pair{4, 15.0f}}) {
            SCOPED_TRACE("point " + std::to_string(point));
            ASSERT_EQ(envelope.momentEnvelope(point).maxPosition, x);
            EXPECT_NEAR(c.atMaxMoment(point).left, 100.0f * (20.0f - x) / 20.0f, 1e-3f);
            EXPECT_NEAR(c.atMaxMoment(point).right, 100.0f * (20.0f - x) / 20.0f - 100.0f, 1e-3f);
        }
        // Nothing lies left of joint 1 or right of joint 2.
        EXPECT_TRUE(std::isnan(c.atMaxMoment(1).left));
        EXPECT_TRUE(std::isnan(c.atMaxMoment(5).right));
        // The largest reaction of each support has the axle on it, and the
        // other reaction is then 0.
        EXPECT_NEAR(c.reactionsAtMaxReaction(1, 1), 100.0f, 1e-3f);
        EXPECT_NEAR(c.reactionsAtMaxReaction(1, 2), 0.0f, 1e-3f);
        EXPECT_NEAR(c.reactionsAtMaxReaction(2, 1), 0.0f, 1e-3f);
        EXPECT_NEAR(c.reactionsAtMaxReaction(2, 2), 100.0f, 1e-3f);
    }
    {
        SCOPED_TRACE("spans of 10 and 12 ft");
        TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 22.0f}, {1, 2, 3}, 0});
        TruckEnvelope envelope;
        run(bridge, envelope);
        const ConcurrentValues& c = envelope.concurrent;
        // Three-moment equation: P at a in span 1 gives M_B = -P a (l1^2 -
        // a^2) / (2 l1 (l1 + l2)), P at d from the far support in span 2
        // M_B = -P d (l2^2 - d^2) / (2 l2 (l1 + l2)).
        // The least shear just left of the middle support has the axle on
        // the support (-P): no moment there.
        ASSERT_EQ(envelope.shearEnvelope(2).minPosition, 10.0f);
        EXPECT_NEAR(c.momentAtMinShear(2), 0.0f, 1e-3f);
        // The largest just right of it has the axle 1 ft into span 2, d = 11:
        // M_B = -100 x 11 x 23 / 528 = -47.91667.
        ASSERT_EQ(envelope.shearEnvelope(3).maxPosition, 11.0f);
        EXPECT_NEAR(c.momentAtMaxShear(3), -47.91667f, 1e-3f);
        // The least moment over the middle support has the axle at d = 7
        // (x = 15): M_B = -100 x 7 x 95 / 528 = -125.94697. Span 1 carries
        // no load: just left of the support the shear is M_B / l1 =
        // -12.594697; just right P d / l2 - M_B / l2 = 68.828914. They differ
        // by the support's reaction.
        ASSERT_EQ(envelope.momentEnvelope(2).minPosition, 15.0f);
        EXPECT_NEAR(envelope.momentEnvelope(2).minValue, -125.94697f, 1e-3f);
        EXPECT_NEAR(c.atMinMoment(2).left, -12.594697f, 1e-3f);
        EXPECT_NEAR(c.atMinMoment(2).right, 68.828914f, 1e-3f);
    }
}

}  // namespace
}  // namespace bridge
