// Lane loading's building blocks: where a load stands on the members of a
// span, the negative region of a joint, and solves through a factor that
// allocate nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/precision_policy.h"
#include "programb/lane/lane_geometry.h"
#include "programb/lane/lane_solve.h"
#include "tests/support/allocation_counter.h"

namespace bridge {
namespace {

// A bridge in feet: spans of the given member lengths, a support at every
// span end, constant inertia.
struct LaneBridge {
    BridgeModel model;
    MembersFile members;

    explicit LaneBridge(const std::vector<std::vector<float>>& spans) {
        std::vector<float> x{0.0f};
        std::vector<int> spanEnds{1};
        for (const std::vector<float>& span : spans) {
            for (float length : span) x.push_back(x.back() + length);
            spanEnds.push_back(static_cast<int>(x.size()));
        }
        const int joints = static_cast<int>(x.size());
        model.jointCount = static_cast<Int16>(joints);
        setDerivedCounts(model);
        model.symmetryJoint = static_cast<Int16>(joints);
        model.elasticModulus = 2787000.0f;
        model.jointX.resize(joints);
        model.nodalInertia.resize(joints, 289.0f);
        model.supportFlag.resize(joints);
        model.springStiffness.resize(2 * joints);
        for (int j = 1; j <= joints; ++j) model.jointX(j) = x[static_cast<std::size_t>(j - 1)];
        model.spanCount = static_cast<Int16>(spans.size());
        model.spanJoints.resize(model.spanCount, 2);
        for (int s = 1; s <= model.spanCount; ++s) {
            model.spanJoints(s, 1) = static_cast<Int16>(spanEnds[static_cast<std::size_t>(s - 1)]);
            model.spanJoints(s, 2) = static_cast<Int16>(spanEnds[static_cast<std::size_t>(s)]);
        }
        for (int end : spanEnds) model.supportFlag(end) = 1;
        model.supportCount = static_cast<Int16>(spanEnds.size());
        for (int m = 1; m <= model.memberCount; ++m) {
            members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1), 289.0f,
                                          model.jointX(m + 1) - model.jointX(m)});
        }
    }
};

TEST(LaneMemberPlacement, MovingLoadPassesEveryJointAndStaysInItsSpan) {
    // Span 2, joints 3..7 at x = 10, 10.25, 10.5, 11, 20: members 3 (0.25 ft),
    // 4 (0.25), 5 (0.5) and 6 (9).
    const LaneBridge bridge({{5.0f, 5.0f}, {0.25f, 0.25f, 0.5f, 9.0f}, {10.0f}});
    const LaneGeometry<float> geometry(bridge.model, bridge.members);
    ASSERT_EQ(geometry.span(2).firstMember(), 3);
    struct Case {
        float x;
        int member;
        float distance;
    };
    // One pointer moving right: a step may pass several joints.
    const Case steps[] = {
        {10.0f, 3, 0.0f},   // the span's left support: the start of its first member
        {10.25f, 3, 0.25f}, // exactly on joint 4: the end of the member to its left
        {11.5f, 6, 0.5f},   // past joints 5 and 6 in one step
        {15.0f, 6, 4.0f},
        {20.0f, 6, 9.0f},   // the span's last joint: the end of its last member
        {20.5f, 6, 9.0f},   // beyond it (round-off): still there, not on the next span
    };
    MemberPointer<float> pointer(geometry, 2, geometry.span(2).firstMember());
    for (const Case& c : steps) {
        const MemberPlace<float> place = pointer.placeAt(c.x);
        EXPECT_EQ(place.member, c.member) << "x = " << c.x;
        EXPECT_EQ(place.distance, c.distance) << "x = " << c.x;
    }
    // From the span's left end by running totals of member lengths: a load
    // on a joint goes on the member to its left, a position past the span
    // on its last member.
    const Case positions[] = {{0.25f, 3, 0.25f}, {0.4f, 4, 0.15f}, {1.0f, 5, 0.5f}, {12.0f, 6, 9.0f}};
    for (const Case& c : positions) {
        const MemberPlace<float> place = placeInSpan(geometry, 2, c.x);
        EXPECT_EQ(place.member, c.member) << "a = " << c.x;
        EXPECT_NEAR(place.distance, c.distance, 1e-6f) << "a = " << c.x;
    }
    // A load moving right from a joint starts on the member to its right.
    EXPECT_EQ(memberStartingAt(geometry, 2, 0.0f), 3);
    EXPECT_EQ(memberStartingAt(geometry, 2, 0.25f), 4);
    EXPECT_EQ(memberStartingAt(geometry, 2, 0.75f), 5);
    EXPECT_EQ(memberStartingAt(geometry, 2, 1.0f), 6);
    EXPECT_EQ(memberStartingAt(geometry, 2, 10.0f), 6);
}

TEST(LaneNegativeRegion, SideCrossingJointAndGapFromThePositiveStretch) {
    // Span 1: joints 1..5 at 0, 2.5, 5, 7.5, 10 ft.
    const LaneBridge bridge({{2.5f, 2.5f, 2.5f, 2.5f}, {10.0f}});
    const LaneGeometry<float> geometry(bridge.model, bridge.members);
    struct Case {
        float start, end;
        RegionSide side;
        int crossingJoint;
        float gap;
    };
    const Case cases[] = {
        {0.0f, 10.0f, RegionSide::none, 0, 0.0f},       // positive over the whole span
        {0.0f, 9.95f, RegionSide::none, 0, 0.0f},       // a crossing within 0.1 ft of the end
        {0.0f, 9.85f, RegionSide::rightEnd, 5, 0.15f},  // in the last member
        {0.0f, 6.0f, RegionSide::rightEnd, 4, 1.5f},
        {3.0f, 10.0f, RegionSide::leftEnd, 3, 2.0f},
        {2.5f, 10.0f, RegionSide::leftEnd, 2, 0.0f},    // exactly on joint 2
    };
    for (const Case& c : cases) {
        const NegativeRegion<float> region = negativeRegionOf(geometry, 1, c.start, c.end);
        EXPECT_EQ(region.side, c.side) << c.start << ".." << c.end;
        if (c.side == RegionSide::none) continue;
        EXPECT_EQ(region.crossingJoint, c.crossingJoint) << c.start << ".." << c.end;
        EXPECT_NEAR(region.gap, c.gap, 1e-5f) << c.start << ".." << c.end;
        EXPECT_EQ(region.start, c.side == RegionSide::rightEnd ? c.end : 0.0f);
        EXPECT_EQ(region.end, c.side == RegionSide::rightEnd ? 10.0f : c.start);
    }
}

TEST(LaneSolver, EveryKindOfLaneSolveAllocatesNothing) {
    const LaneBridge bridge({{5.0f, 5.0f, 5.0f}, {4.0f, 4.0f, 4.0f, 4.0f}, {5.0f, 5.0f, 5.0f}});
    BridgeModel model = bridge.model;
    AnalysisEngine<float> engine(model, bridge.members);
    setUpStiffness(engine);
    const LaneGeometry<float> geometry(model, bridge.members);
    LaneSolver<float> solver(engine, geometry);
    solver.setLaneIntensity(2.8f);
    SpanList spans(3);
    NegativeRegion<float> region;
    region.side = RegionSide::rightEnd;
    region.crossingJoint = 7;
    region.gap = 1.5f;
    const long before = test::allocationCount();
    for (int step = 0; step < 10; ++step) {
        spans.clear();
        spans.addEverySecond(1, 3);
        solver.solveSpansLoaded(spans, step % 2 == 0 ? SpanLoad::unit : SpanLoad::lane);
        solver.solvePointLoad(placeInSpan(geometry, 2, static_cast<float>(step)), -1.0f);
        solver.solveRegionLoad(region, 2, 1.0f);
        solver.solveJointLoad(6, -80.0f);
    }
    EXPECT_EQ(test::allocationCount() - before, 0);
    EXPECT_EQ(solver.solveCount(), 40);
    // W on spans 1 and 3 of three equal-stiffness spans lifts the middle
    // span: its joints sag negatively (a check that the last solves ran).
    spans.clear();
    spans.addEverySecond(1, 3);
    solver.solveSpansLoaded(spans, SpanLoad::lane);
    EXPECT_LT(solver.sag(6), 0.0f);
}

TEST(LaneSolver, MovingLoadSolvedSideBySideMatchesOneSolveAPositionBitForBit) {
    // Span 1 of 10 ft on three members (4, 3, 3), span 2 of 8 ft: 11
    // positions (a = 0..10 on span 1) fill one batch and part of the next.
    const LaneBridge bridge({{4.0f, 3.0f, 3.0f}, {8.0f}});
    BridgeModel model = bridge.model;
    AnalysisEngine<float> engine(model, bridge.members);
    setUpStiffness(engine);
    const LaneGeometry<float> geometry(model, bridge.members);
    LaneSolver<float> solver(engine, geometry);
    const int positions = 11;
    std::vector<EngineResults<float>> batched;
    std::vector<int> asked, used;
    MemberPointer<float> pointer(geometry, 1, 1);
    solver.solvePointLoads(
        positions, -1.0f,
        [&](int k) {
            asked.push_back(k);
            return pointer.placeAt(static_cast<float>(k - 1));
        },
        [&](int k, const EngineResults<float>& r) {
            used.push_back(k);
            batched.push_back(r);
        });
    EXPECT_EQ(solver.solveCount(), positions);
    ASSERT_EQ(static_cast<int>(batched.size()), positions);
    for (int k = 1; k <= positions; ++k) {
        EXPECT_EQ(asked[static_cast<std::size_t>(k - 1)], k);
        EXPECT_EQ(used[static_cast<std::size_t>(k - 1)], k);
    }
    const auto sameBits = [](const Table1<float>& a, const Table1<float>& b, int n) {
        for (int i = 1; i <= n; ++i) {
            if (std::memcmp(&a(i), &b(i), sizeof(float)) != 0) return false;
        }
        return true;
    };
    for (int k = 1; k <= positions; ++k) {
        const float a = static_cast<float>(k - 1);
        solver.solvePointLoad(placeInSpan(geometry, 1, a), -1.0f);
        const EngineResults<float>& one = solver.results();
        const EngineResults<float>& side = batched[static_cast<std::size_t>(k - 1)];
        EXPECT_TRUE(sameBits(one.displacement, side.displacement, model.dofCount)) << "a = " << a;
        EXPECT_TRUE(sameBits(one.startShear, side.startShear, model.memberCount)) << "a = " << a;
        EXPECT_TRUE(sameBits(one.startMoment, side.startMoment, model.memberCount)) << "a = " << a;
        EXPECT_TRUE(sameBits(one.endShear, side.endShear, model.memberCount)) << "a = " << a;
        EXPECT_TRUE(sameBits(one.endMoment, side.endMoment, model.memberCount)) << "a = " << a;
        EXPECT_TRUE(sameBits(one.jointReaction, side.jointReaction, model.jointCount)) << "a = " << a;
        // A unit load a ft into the end span of two equal-stiffness spans
        // L1 = 10, L2 = 8: the middle support's hogging moment by the
        // three-moment equation, M2 = a (L1^2 - a^2) / (2 L1 (L1 + L2)).
        const float hogging = a * (100.0f - a * a) / (2.0f * 10.0f * 18.0f);
        EXPECT_NEAR(side.startMoment(4), hogging, 2e-3f) << "a = " << a;
    }
}

}  // namespace
}  // namespace bridge
