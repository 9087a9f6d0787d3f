// Member end forces and reactions of solved load cases, checked against
// beam theory, and the load case's allocation-free run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

// Two equal spans of 10 on three rigid supports, E I = 1000.
BeamDesign twoEqualSpans() {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 2, 3};
    return design;
}

void loadListedMembers(AnalysisEngine<float>& e, Int16 source, float intensity, std::vector<int> members) {
    e.clearLoadCase();
    e.loadCase.uniformLoadSource = source;
    e.loadCase.uniformIntensity = intensity;
    for (int m : members) e.loadCase.loadedMembers(++e.loadCase.uniformLoadCount) = static_cast<Int16>(m);
}

TEST(EndForces, TwoEqualSpansUnderUniformLoad) {
    // Three-moment equation: support moment -wL^2/8 = -25, middle reaction
    // 10/8 wL = 25, end reactions 3/8 wL = 7.5 (w = 2, L = 10).
    TestBeam beam(twoEqualSpans());
    beam.setUp();
    loadListedMembers(beam.engine, kIntensityOnListedMembers, 2.0f, {1, 2});
    beam.solveLoadCase();
    const EngineResults<float>& r = beam.results();
    EXPECT_NEAR(r.jointReaction(2), 25.0f, closeTo(25.0f, 1e-5f));
    EXPECT_NEAR(r.jointReaction(1), 7.5f, closeTo(7.5f, 1e-5f));
    EXPECT_NEAR(r.jointReaction(3), 7.5f, closeTo(7.5f, 1e-5f));
    // Bending moment (tension on the bottom positive) is +endMoment at a member
    // end and -startMoment at a member start.
    EXPECT_NEAR(r.endMoment(1), -25.0f, closeTo(25.0f, 1e-5f));
    EXPECT_NEAR(-r.startMoment(2), -25.0f, closeTo(25.0f, 1e-5f));
    EXPECT_NEAR(r.startMoment(1), 0.0f, 1e-4f);  // pinned ends carry no moment
    EXPECT_NEAR(r.endMoment(2), 0.0f, 1e-4f);
    EXPECT_NEAR(r.startShear(1), 7.5f, closeTo(7.5f, 1e-5f));
    EXPECT_NEAR(r.endShear(1), 12.5f, closeTo(12.5f, 1e-5f));
    // Rigid supports are held exactly.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.displacement(2 * j - 1), 0.0f);
    // Joint 2 rotation is 0 by symmetry; joint 1 rotates by w L^3 / (48 EI)
    // clockwise (a propped cantilever's pinned end).
    EXPECT_NEAR(r.displacement(4), 0.0f, 1e-6f);
    EXPECT_NEAR(r.displacement(2), -2.0f * 1000.0f / 48000.0f, 1e-6f);
}

TEST(EndForces, ASolveForAFewMembersGivesTheirEndForcesAloneAndNoReactions) {
    // The uniform load on both spans, solved whole and then with member 2's
    // end forces alone: member 2 gets the same bits, member 1 the zeros
    // clearLoadCase left, and the reactions are not summed again: they stay
    // those of the case solved before, the load on span 1 alone (whose
    // reaction at joint 3 is the uplift -w L / 16 = -1.25, not 7.5).
    TestBeam beam(twoEqualSpans());
    beam.setUp();
    loadListedMembers(beam.engine, kIntensityOnListedMembers, 2.0f, {1, 2});
    beam.solveLoadCase();
    const EngineResults<float> whole = beam.results();
    loadListedMembers(beam.engine, kIntensityOnListedMembers, 2.0f, {1});
    beam.solveLoadCase();
    const Table1<float> spanOneReactions = beam.results().jointReaction;
    EXPECT_NEAR(spanOneReactions(3), -1.25f, closeTo(1.25f, 1e-5f));
    loadListedMembers(beam.engine, kIntensityOnListedMembers, 2.0f, {1, 2});
    beam.engine.solveLoadCase(LoadCaseLoads::memberAndJointLoads, EndForcesWanted::ofMembers(2, 2));
    const EngineResults<float>& r = beam.results();
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(r.displacement(d), whole.displacement(d)) << "DOF " << d;
    EXPECT_EQ(r.startShear(2), whole.startShear(2));
    EXPECT_EQ(r.startMoment(2), whole.startMoment(2));
    EXPECT_EQ(r.endShear(2), whole.endShear(2));
    EXPECT_EQ(r.endMoment(2), whole.endMoment(2));
    EXPECT_EQ(r.startShear(1), 0.0f);
    EXPECT_EQ(r.startMoment(1), 0.0f);
    EXPECT_EQ(r.endShear(1), 0.0f);
    EXPECT_EQ(r.endMoment(1), 0.0f);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.jointReaction(j), spanOneReactions(j)) << "joint " << j;
}

TEST(EndForces, SimpleSpanWithMidspanPointLoad) {
    // P = 8 at mid-length of one span L = 10: P/2 at each end, no end moments,
    // end rotations P L^2 / (16 EI) = 0.05, clockwise at the start.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{1.0f, -8.0f, 5.0f}});
    const EngineResults<float>& r = beam.results();
    EXPECT_NEAR(r.startShear(1), 4.0f, closeTo(4.0f));
    EXPECT_NEAR(r.endShear(1), 4.0f, closeTo(4.0f));
    EXPECT_NEAR(r.startMoment(1), 0.0f, 1e-5f);
    EXPECT_NEAR(r.endMoment(1), 0.0f, 1e-5f);
    EXPECT_NEAR(r.jointReaction(1), 4.0f, closeTo(4.0f));
    EXPECT_NEAR(r.jointReaction(2), 4.0f, closeTo(4.0f));
    EXPECT_NEAR(r.displacement(2), -0.05f, 1e-7f);
    EXPECT_NEAR(r.displacement(4), 0.05f, 1e-7f);
}

TEST(EndForces, SpringSupportReportsSpringForceAndBecomesASupport) {
    // Span L = 10 on a rigid support at joint 1 and a spring of 1000 at joint 2
    // that is not flagged as a support. P = 20 at mid-length: the beam turns
    // freely about joint 1, so the spring takes P/2 = 10 and moves down 0.01.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1};
    design.springs = {{2, 1000.0f}};
    TestBeam beam(design);
    beam.model.supportFlag(2) = 0;
    beam.setUp();
    beam.solvePointLoads({{1.0f, -20.0f, 5.0f}});
    EXPECT_NEAR(beam.results().displacement(3), -0.01f, 1e-8f);
    EXPECT_NEAR(beam.results().jointReaction(2), 10.0f, closeTo(10.0f));
    EXPECT_NEAR(beam.results().jointReaction(1), 10.0f, closeTo(10.0f));
    EXPECT_EQ(beam.model.supportFlag(2), 1);  // marked for the rest of the run
}

TEST(EndForces, RigidSupportWithNegativeSpringConstantReportsItsRealReaction) {
    // A listed support whose constant is not positive is rigid; its reaction is
    // the sum of end shears (P/2 = 10 here), not the spring force -k x 0.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1};
    design.springs = {{2, -500.0f}};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{1.0f, -20.0f, 5.0f}});
    EXPECT_EQ(beam.results().displacement(3), 0.0f);
    EXPECT_NEAR(beam.results().jointReaction(2), 10.0f, closeTo(10.0f));
}

TEST(EndForces, LoadOnRigidSupportChangesNothing) {
    // A load straight onto a rigid support's vertical DOF goes into the support
    // and is dropped: displacements, end forces and reactions are those of the
    // member loads alone.
    TestBeam plain(twoEqualSpans());
    TestBeam direct(twoEqualSpans());
    for (TestBeam* beam : {&plain, &direct}) {
        beam->setUp();
        beam->engine.clearLoadCase();
        beam->engine.loadCase.concLoadCount = 1;
        beam->engine.loadCase.concLoadTable(1, 1) = 1.0f;
        beam->engine.loadCase.concLoadTable(1, 2) = -8.0f;
        beam->engine.loadCase.concLoadTable(1, 3) = 3.0f;
    }
    direct.engine.loadVector(3) = -100.0f;
    plain.solveLoadCase();
    direct.solveLoadCase();
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(direct.results().displacement(r), plain.results().displacement(r));
    }
    for (int m = 1; m <= 2; ++m) {
        EXPECT_EQ(direct.results().startShear(m), plain.results().startShear(m));
        EXPECT_EQ(direct.results().endMoment(m), plain.results().endMoment(m));
    }
    EXPECT_EQ(direct.results().jointReaction(2), plain.results().jointReaction(2));
    // The three reactions carry the whole load of 8.
    const EngineResults<float>& r = plain.results();
    EXPECT_NEAR(r.jointReaction(1) + r.jointReaction(2) + r.jointReaction(3), 8.0f, 1e-5f);
}

TEST(EndForces, HingeCarriesNoMoment) {
    // Three spans of 10 on four supports with a hinge at mid-length of the
    // middle span: a sound structure. The moment at the hinge, from the member
    // start, is startShear a + P (a - s) - startMoment for a load P at s < a.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f, 30.0f};
    design.supports = {1, 2, 3, 4};
    design.hinges = {{2, 0.5f}};
    struct HingeCase {
        const char* name;
        std::vector<std::vector<float>> loads;
        float leftOfHinge;  // load on member 2 between its start and the hinge
        float at;
    };
    const HingeCase cases[] = {
        {"loads on the neighbours only", {{1.0f, -8.0f, 4.0f}, {3.0f, -5.0f, 7.0f}}, 0.0f, 0.0f},
        {"load left of the hinge", {{2.0f, -8.0f, 1.0f}}, -8.0f, 1.0f},
        {"load right of the hinge", {{2.0f, -8.0f, 8.0f}}, 0.0f, 0.0f},
    };
    for (const HingeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBeam beam(design);
        beam.setUp();
        beam.solvePointLoads(c.loads);
        const EngineResults<float>& r = beam.results();
        const float a = 5.0f;
        const float hingeMoment = r.startShear(2) * a + c.leftOfHinge * (a - c.at) - r.startMoment(2);
        EXPECT_NEAR(hingeMoment, 0.0f, 1e-4f);
        EXPECT_GT(r.startMoment(2) < 0.0f ? -r.startMoment(2) : r.startMoment(2), 0.1f);
    }
}

TEST(EndForces, FreeJointWithoutLoadHasNoReaction) {
    // Two spans of 10 with the middle joint free: one span of 20 through joint 2.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 3};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{1.0f, -8.0f, 4.0f}});
    EXPECT_NEAR(beam.results().jointReaction(2), 0.0f, 1e-5f);
    // Simple span of 20 with P = 8 at 4: reactions P b / L = 6.4 and P a / L = 1.6.
    EXPECT_NEAR(beam.results().jointReaction(1), 6.4f, closeTo(6.4f));
    EXPECT_NEAR(beam.results().jointReaction(3), 1.6f, closeTo(1.6f));
}

TEST(EndForces, FlaggedSpringIsSolvedNotHeld) {
    // The usual input: the spring joint is also listed among the supports. The
    // spring wins: span 10 on a rigid support at 1 and a spring of 1000 at 2,
    // P = 20 at mid-length sends P/2 = 10 into the spring, which moves 0.01 down.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1};
    design.springs = {{2, 1000.0f}};  // also flags joint 2
    TestBeam beam(design);
    ASSERT_EQ(beam.model.supportFlag(2), 1);
    beam.setUp();
    beam.solvePointLoads({{1.0f, -20.0f, 5.0f}});
    EXPECT_NEAR(beam.results().displacement(3), -0.01f, 1e-8f);
    EXPECT_NEAR(beam.results().jointReaction(2), 10.0f, closeTo(10.0f));
}

TEST(EndForces, FreeJointReactionIsTheLoadAppliedThere) {
    // Span of 20 on end supports through a free joint 2 with a direct joint
    // load of 5 down: the free joint "reacts" with the load itself, -5, and
    // each support takes 2.5.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 3};
    TestBeam beam(design);
    beam.setUp();
    beam.engine.clearLoadCase();
    beam.engine.loadVector(3) = -5.0f;
    beam.solveLoadCase();
    EXPECT_NEAR(beam.results().jointReaction(2), -5.0f, closeTo(5.0f));
    EXPECT_NEAR(beam.results().jointReaction(1), 2.5f, closeTo(2.5f));
    EXPECT_NEAR(beam.results().jointReaction(3), 2.5f, closeTo(2.5f));
}

TEST(EndForces, UseTheMemberMatricesTheFactorWasAssembledFrom) {
    // Two equal spans, P = 8 down at the middle of span 1. End forces of a
    // beam of one E I do not depend on it; displacements go with 1 / (E I).
    TestBeam beam(twoEqualSpans());
    beam.setUp();
    const std::vector<std::vector<float>> load{{1.0f, -8.0f, 5.0f}};
    beam.solvePointLoads(load);
    const EngineResults<float> first = beam.results();
    EXPECT_NEAR(first.jointReaction(1) + first.jointReaction(2) + first.jointReaction(3), 8.0f,
                closeTo(8.0f));

    // Twice the inertia in the member records: until the next assembly the
    // load cases still match the factor, so nothing changes.
    for (int m = 1; m <= 2; ++m) {
        MemberRecord record = beam.members.read(m);
        record.inertia = 2.0f;
        beam.members.set(m, record);
    }
    beam.solvePointLoads(load);
    for (int m = 1; m <= 2; ++m) {
        EXPECT_EQ(beam.results().startShear(m), first.startShear(m));
        EXPECT_EQ(beam.results().endMoment(m), first.endMoment(m));
    }
    EXPECT_EQ(beam.results().displacement(2), first.displacement(2));

    // Assembled again: the same forces, half the rotations.
    beam.setUp();
    beam.solvePointLoads(load);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(beam.results().jointReaction(j), first.jointReaction(j),
                    closeTo(first.jointReaction(j)));
    }
    EXPECT_NEAR(beam.results().displacement(2), first.displacement(2) / 2.0f,
                closeTo(first.displacement(2) / 2.0f));
}

TEST(EndForces, MemberRecordNamingAJointOffTheBeamIsAFault) {
    // The loops over members index without tests: a record naming joint 4 of
    // a beam of 3 must be caught where the members' terms are kept, here on
    // a load case solved without an assembly.
    TestBeam beam(twoEqualSpans());
    beam.members.set(2, MemberRecord{2, 4, 1.0f, 10.0f});
    EXPECT_THROW(beam.engine.computeEndForces(), std::out_of_range);
    EXPECT_THROW(beam.engine.assembleStiffness(), std::out_of_range);
}

TEST(LoadCase, CompleteLoadCaseAllocatesNothing) {
    BeamDesign design;
    for (int j = 0; j < 40; ++j) design.jointX.push_back(3.5f * static_cast<float>(j));
    for (int j = 1; j <= 40; j += 4) design.supports.push_back(j);
    design.springs = {{40, 5000.0f}};
    design.hinges = {{6, 0.4f}};
    TestBeam beam(design);
    beam.setUp();
    AnalysisEngine<float>& e = beam.engine;
    const long before = allocationCount();
    for (int step = 1; step <= 20; ++step) {
        e.clearLoadCase();
        e.loadCase.concLoadCount = 1;
        e.loadCase.concLoadTable(1, 1) = static_cast<float>(step);
        e.loadCase.concLoadTable(1, 2) = -1.0f;
        e.loadCase.concLoadTable(1, 3) = 1.5f;
        e.loadCase.uniformLoadSource = kUnitLoadOnListedMembers;
        e.loadCase.uniformLoadCount = 1;
        e.loadCase.loadedMembers(1) = static_cast<Int16>(step + 1);
        e.solveLoadCase();
    }
    EXPECT_EQ(allocationCount() - before, 0);
}

}  // namespace
}  // namespace bridge::test
