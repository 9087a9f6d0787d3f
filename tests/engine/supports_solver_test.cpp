// Supports and springs on the band, the factorisation with its unstable
// stop, and the substitutions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

// Two members of lengths 10 and 5, E I = 1000 (band as in the assembly test).
BeamDesign twoUnequalMembers() {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 15.0f};
    return design;
}

TEST(Supports, RigidSupportDecouplesItsVerticalDofWithUnitDiagonal) {
    BeamDesign design = twoUnequalMembers();
    design.supports = {2};
    TestBeam beam(design);
    beam.engine.assembleStiffness();
    beam.engine.applySupports();
    const Table2<float>& s = beam.engine.stiffness;
    EXPECT_EQ(s(3, 1), 1.0f);
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(s(3, c), 0.0f) << "row 3 column " << c;
    EXPECT_EQ(s(2, 2), 0.0f);  // K(2, 3)
    EXPECT_EQ(s(1, 3), 0.0f);  // K(1, 3)
    // Couplings that do not involve DOF 3 stay.
    EXPECT_FLOAT_EQ(s(1, 4), 60.0f);   // K(1, 4)
    EXPECT_FLOAT_EQ(s(2, 3), 200.0f);  // K(2, 4)
    EXPECT_FLOAT_EQ(s(4, 1), 1200.0f);
}

TEST(Supports, RigidSupportAtJointOneClearsOnlyRowOne) {
    BeamDesign design = twoUnequalMembers();
    design.supports = {1};
    TestBeam beam(design);
    beam.engine.assembleStiffness();
    const Table2<float> assembled = beam.engine.stiffness;
    beam.engine.applySupports();
    const Table2<float>& s = beam.engine.stiffness;
    EXPECT_EQ(s(1, 1), 1.0f);
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(s(1, c), 0.0f);
    for (int r = 2; r <= 6; ++r) {
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(s(r, c), assembled(r, c)) << r << "," << c;
    }
}

TEST(Supports, PositiveSpringAddsToDiagonalWhateverTheSupportFlag) {
    struct SpringCase {
        float constant;
        bool rigid;
    };
    // A constant of 0 or less on a listed support gives a rigid support.
    const SpringCase cases[] = {{250.0f, false}, {0.0f, true}, {-250.0f, true}};
    for (const SpringCase& c : cases) {
        SCOPED_TRACE(c.constant);
        BeamDesign design = twoUnequalMembers();
        design.springs = {{2, c.constant}};  // flagged as a support too
        TestBeam beam(design);
        beam.engine.assembleStiffness();
        beam.engine.applySupports();
        const Table2<float>& s = beam.engine.stiffness;
        EXPECT_FLOAT_EQ(s(3, 1), c.rigid ? 1.0f : 108.0f + 250.0f);
        EXPECT_FLOAT_EQ(s(3, 2), c.rigid ? 0.0f : 180.0f);
    }
}

TEST(Supports, LoadOnRigidSupportIsDiscardedButSpringLoadKept) {
    BeamDesign design = twoUnequalMembers();
    design.supports = {1, 3};
    design.springs = {{2, 500.0f}};
    TestBeam beam(design);
    beam.engine.clearLoadCase();
    for (int r = 1; r <= 6; ++r) beam.engine.loadVector(r) = static_cast<float>(r);
    beam.engine.zeroSupportLoads();
    const float expected[6] = {0.0f, 2.0f, 3.0f, 4.0f, 0.0f, 6.0f};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(beam.engine.loadVector(r), expected[r - 1]);
}

// --- factorisation and solution -----------------------------------------

TEST(BandSolver, FactorHoldsReciprocalDiagonalAndSolvesExactly) {
    // A simple span of two members: K u = f solved through the factor and the
    // factor's column 1 holding 1/U(i, i), checked against K u recomputed from
    // the assembled band.
    BeamDesign design = twoUnequalMembers();
    design.supports = {1, 3};
    TestBeam beam(design);
    beam.engine.assembleStiffness();
    beam.engine.applySupports();
    const Table2<float> supported = beam.engine.stiffness;
    beam.engine.factorStiffness();
    // Row 1 is the unit diagonal of the support at joint 1: 1/sqrt(1) = 1.
    EXPECT_EQ(beam.engine.stiffness(1, 1), 1.0f);
    // Row 2: nothing above couples to it (cleared by the support), so U(2,2) = sqrt(400).
    EXPECT_FLOAT_EQ(beam.engine.stiffness(2, 1), 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(beam.engine.stiffness(2, 3), 200.0f / 20.0f);  // U(2, 4) = K(2, 4)/U(2, 2)

    Table1<float> loads(6);
    loads(2) = 3.0f;
    loads(3) = -7.0f;
    loads(4) = 11.0f;
    loads(6) = -2.0f;
    const Table1<float> before = loads;
    Table1<float> u(6);
    solveDisplacements(6, 4, loads, beam.engine.stiffness, u);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(loads(r), before(r));  // loads left unchanged
    // K u from the symmetric band equals the loads.
    for (int r = 1; r <= 6; ++r) {
        double ku = 0.0;
        for (int c = 1; c <= 6; ++c) {
            const int lo = r < c ? r : c;
            const int hi = r < c ? c : r;
            if (hi - lo < 4) ku += supported(lo, hi - lo + 1) * static_cast<double>(u(c));
        }
        EXPECT_NEAR(ku, loads(r), 1e-4) << "row " << r;
    }
}

// One load case filled once, solved as each kind of load case says: a
// downward 6 on member 1 at its end (joint 2, 10 from the left of the simple
// span of 15 between joints 1 and 3) and a downward 5 straight on support 1.
TEST(LoadCaseSolve, EachKindTakesItsOwnSteps) {
    struct Case {
        LoadCaseLoads loads;
        float reaction1, reaction3;  // upward
        float supportDisplacement;   // DY of joint 1
    };
    const Case cases[] = {
        // Member load counted, support load dropped: R1 = 6 * 5 / 15, R3 = 6 * 10 / 15.
        {LoadCaseLoads::memberAndJointLoads, 2.0f, 4.0f, 0.0f},
        // Member load left out, support load dropped: nothing moves.
        {LoadCaseLoads::jointLoadsOnly, 0.0f, 0.0f, 0.0f},
        // Support load kept: on the unit diagonal of the decoupled DOF its
        // displacement is the load itself, every other DOF stays, so member
        // 1 (L = 10, EI = 1000) has its start pulled down 5: its start shear,
        // the reaction, is 12 EI d / L^3 = -60.
        {LoadCaseLoads::supportLoadsKept, -60.0f, 0.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loads));
        BeamDesign design = twoUnequalMembers();
        design.supports = {1, 3};
        TestBeam beam(design);
        beam.setUp();
        beam.engine.clearLoadCase();
        beam.engine.loadCase.concLoadCount = 1;
        beam.engine.loadCase.concLoadTable(1, 1) = 1.0f;
        beam.engine.loadCase.concLoadTable(1, 2) = -6.0f;
        beam.engine.loadCase.concLoadTable(1, 3) = 10.0f;
        beam.engine.loadVector(1) = -5.0f;
        beam.engine.solveLoadCase(c.loads);
        EXPECT_NEAR(beam.results().jointReaction(1), c.reaction1, 1e-4f);
        EXPECT_NEAR(beam.results().jointReaction(3), c.reaction3, 1e-4f);
        EXPECT_EQ(beam.results().displacement(1), c.supportDisplacement);
    }
}

TEST(BandSolver, SolvingTwiceGivesTheSameDisplacements) {
    BeamDesign design = twoUnequalMembers();
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.setUp();
    beam.engine.clearLoadCase();
    beam.engine.loadCase.concLoadCount = 1;
    beam.engine.loadCase.concLoadTable(1, 1) = 2.0f;
    beam.engine.loadCase.concLoadTable(1, 2) = -8.0f;
    beam.engine.loadCase.concLoadTable(1, 3) = 2.0f;
    beam.engine.addMemberLoads();
    beam.engine.zeroSupportLoads();
    beam.engine.solveDisplacements();
    const Table1<float> first = beam.results().displacement;
    const Table1<float> loads = beam.engine.loadVector;
    beam.engine.solveDisplacements();
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(beam.results().displacement(r), first(r));
        EXPECT_EQ(beam.engine.loadVector(r), loads(r));
    }
    EXPECT_NE(first(6), 0.0f);
}

// --- unstable structures ---------------------------------------------------

void expectUnstable(const BeamDesign& design) {
    TestBeam beam(design);
    beam.engine.assembleStiffness();
    beam.engine.applySupports();
    try {
        beam.engine.factorStiffness();
        ADD_FAILURE() << "factorisation accepted a mechanism";
    } catch (const StructureUnstable& e) {
        EXPECT_EQ(std::string(e.what()), "STRUCTURE UNSTABLE;NO SOLUTION");
    }
}

TEST(UnstableStructure, HingeAtStartOfFirstMemberLeavesJointOneRotationFree) {
    // Ratio 0 in member 1 gives row 2 no stiffness: its pivot is exactly 0.
    BeamDesign design = twoUnequalMembers();
    design.supports = {1, 3};
    design.hinges = {{1, 0.0f}};
    expectUnstable(design);
}

// A pivot of 0 or less (or NaN) on a beam that is no mechanism is not taken
// as a solution; it is reported apart from instability, as round-off.
void expectPivotNotPositive(const BeamDesign& design) {
    TestBeam beam(design);
    EXPECT_FALSE(beam.engine.isMechanism());
    beam.engine.assembleStiffness();
    beam.engine.applySupports();
    EXPECT_THROW(beam.engine.factorStiffness(), PivotNotPositive);
}

TEST(UnstableStructure, NoSupportIsUnstableAndZeroLengthMemberNeverPasses) {
    {
        SCOPED_TRACE("no support");
        expectUnstable(twoUnequalMembers());
    }
    SCOPED_TRACE("zero-length member");
    // A zero-length member turns its terms into infinities and the pivots into
    // NaN, which must never pass as a solution.
    BeamDesign zeroLength;
    zeroLength.jointX = {0.0f, 10.0f, 10.0f};
    zeroLength.supports = {1, 2};
    expectPivotNotPositive(zeroLength);
}

TEST(UnstableStructure, BeamOnSingleSupportIsAMechanismInEveryLayout) {
    // A beam on one support turns about it freely. Rounding leaves the last
    // pivot slightly positive in most of these layouts; all must stop.
    struct Layout {
        std::vector<float> x;
        float modulus;
        float inertia;
    };
    const Layout layouts[] = {
        {{0.0f, 7.3f, 18.1f}, 1000.0f, 12.5f},                             // two members
        {{0.0f, 24.0f, 58.5f}, 2.787e6f, 115.86178f},                      // feet, kN/ft^2
        {{0.0f, 7.3f, 18.1f, 22.9f}, 1000.0f, 12.5f},                      // three members
        {{0.0f, 33.0f, 75.0f, 101.0f}, 3.0e7f, 0.8f},                      // metres, kN/m^2
        {{0.0f, 3.1f, 17.9f, 26.2f, 31.7f, 52.3f}, 1000.0f, 12.5f},        // five members
        {{0.0f, 3.1f, 17.9f, 26.2f, 31.7f, 52.3f}, 1.9e7f, 12.5f},
        {{0.0f, 40.0f, 95.0f, 150.0f, 178.0f, 230.0f}, 2.787e6f, 160.0f},  // five, feet
    };
    for (const Layout& layout : layouts) {
        const int joints = static_cast<int>(layout.x.size());
        for (int support = 1; support <= joints; ++support) {  // first, interior, last
            SCOPED_TRACE("joints " + std::to_string(joints) + " E " +
                         std::to_string(layout.modulus) + " support at " +
                         std::to_string(support));
            BeamDesign design;
            design.jointX = layout.x;
            design.modulus = layout.modulus;
            design.inertia = layout.inertia;
            design.supports = {support};
            expectUnstable(design);
        }
    }
}

TEST(UnstableStructure, SoundBeamsWithHugeDiagonalsStillSolve) {
    // Two spans of 10 on end supports, E I = 1000, the middle joint held either
    // by a settlement penalty (diagonal x 1e13, load = diagonal x settlement) or
    // by a very stiff spring.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 3};

    {
        SCOPED_TRACE("settlement penalty");
        TestBeam beam(design);
        beam.engine.clearLoadCase();
        beam.engine.assembleStiffness();
        beam.engine.applySupports();  // joints 1 and 3; joint 2 is not flagged
        beam.engine.stiffness(3, 1) = 1e13f * beam.engine.stiffness(3, 1);
        beam.engine.loadVector(3) = beam.engine.stiffness(3, 1) * -0.01f;
        ASSERT_NO_THROW(beam.engine.factorStiffness());
        beam.engine.solveLoadCase(LoadCaseLoads::supportLoadsKept);
        // A span of 20 pushed down 0.01 at midspan needs F = 48 EI d / (2L)^3 = 0.06:
        // the middle support pulls down 0.06, the end supports push up 0.03 each.
        EXPECT_NEAR(beam.results().displacement(3), -0.01f, 1e-7f);
        EXPECT_NEAR(beam.results().jointReaction(2), -0.06f, 1e-5f);
        EXPECT_NEAR(beam.results().jointReaction(1), 0.03f, 1e-5f);
        EXPECT_NEAR(beam.results().jointReaction(3), 0.03f, 1e-5f);
    }
    {
        SCOPED_TRACE("very stiff spring");
        BeamDesign stiff = design;
        stiff.springs = {{2, 1e12f}};
        TestBeam beam(stiff);
        ASSERT_NO_THROW(beam.setUp());
        beam.engine.clearLoadCase();
        beam.engine.loadCase.uniformLoadSource = kUnitLoadOnListedMembers;
        beam.engine.loadCase.uniformLoadCount = 2;
        beam.engine.loadCase.loadedMembers(1) = 1;
        beam.engine.loadCase.loadedMembers(2) = 2;
        beam.solveLoadCase();
        // Practically rigid: the middle support of two equal spans takes 10/8 w L.
        EXPECT_NEAR(beam.results().jointReaction(2), 12.5f, 1e-3f);
    }
    {
        // The tip of an overhang of n members has the smallest pivot of a sound
        // beam, about 1/n^3 of its diagonal: twelve members still solve.
        SCOPED_TRACE("twelve-member overhang");
        BeamDesign overhang;
        for (int j = 0; j <= 14; ++j) overhang.jointX.push_back(2.5f * static_cast<float>(j));
        overhang.supports = {1, 3};
        TestBeam beam(overhang);
        ASSERT_NO_THROW(beam.setUp());
        beam.solvePointLoads({{14.0f, -1.0f, 2.5f}});
        // Statics of the span 1-3 under a tip load P = 1 at 35 from joint 1:
        // R3 = P x 35 / 5 = 7 up, R1 = 6 down.
        EXPECT_NEAR(beam.results().jointReaction(3), 7.0f, closeTo(7.0f, 1e-4f));
        EXPECT_NEAR(beam.results().jointReaction(1), -6.0f, closeTo(6.0f, 1e-4f));
    }
}


std::vector<float> evenlySpaced(int members, float spacing) {
    std::vector<float> x;
    for (int j = 0; j <= members; ++j) x.push_back(spacing * static_cast<float>(j));
    return x;
}

TEST(UnstableStructure, MechanismsAreFoundFromTheGeometryNotFromPivotSize) {
    // Each layout is judged by statics: a beam needs two vertical restraints
    // per rigid piece less one per hinge joining it to a held neighbour. The
    // sound ones include pivots far below any rounding-based threshold (the
    // tip of an overhang of n members has a pivot near 1/n^3 of its diagonal).
    struct Case {
        const char* name;
        BeamDesign design;
        bool mechanism;
    };
    BeamDesign longOverhang;  // 2 supported members, then 40 overhanging
    longOverhang.jointX = evenlySpaced(42, 0.5f);
    longOverhang.supports = {1, 3};
    BeamDesign softTipSpring;  // propped cantilever held only by a soft spring at the far end
    softTipSpring.jointX = evenlySpaced(30, 1.0f);
    softTipSpring.supports = {1, 2};
    softTipSpring.springs = {{31, 1e-6f}};
    BeamDesign singleSupportLong;  // sixty members on one interior support
    singleSupportLong.jointX = evenlySpaced(60, 1.7f);
    singleSupportLong.supports = {23};
    BeamDesign singleSupportShort = singleSupportLong;
    singleSupportShort.jointX = {0.0f, 0.3f, 9.0f, 9.1f, 31.0f, 31.5f, 32.0f, 60.0f, 61.0f, 70.0f, 71.0f};
    singleSupportShort.supports = {11};
    BeamDesign gerber;  // three supports, hinge in the middle span: statically sound
    gerber.jointX = {0.0f, 10.0f, 14.0f, 20.0f};
    gerber.supports = {1, 2, 4};
    gerber.hinges = {{2, 0.5f}};
    BeamDesign twoHingesOneSpan = gerber;  // two hinges in the end span: the piece between swings
    twoHingesOneSpan.supports = {1, 2, 4};
    twoHingesOneSpan.hinges = {{2, 0.5f}, {3, 0.5f}};
    BeamDesign hingeOverSupport;  // hinge at the start of member 2, on support 2: two simple spans
    hingeOverSupport.jointX = {0.0f, 8.0f, 20.0f};
    hingeOverSupport.supports = {1, 2, 3};
    hingeOverSupport.hinges = {{2, 0.0f}};
    BeamDesign freeJointRotation = hingeOverSupport;  // hinges on both sides of joint 2
    freeJointRotation.hinges = {{1, 1.0f}, {2, 0.0f}};
    BeamDesign hingeNextToSingleSupportSpan;  // cantilever piece hinged to a simple span
    hingeNextToSingleSupportSpan.jointX = {0.0f, 10.0f, 15.0f};
    hingeNextToSingleSupportSpan.supports = {1, 2};
    hingeNextToSingleSupportSpan.hinges = {{2, 0.4f}};

    const Case cases[] = {
        {"forty-member overhang", longOverhang, false},
        {"soft spring at the far end", softTipSpring, false},
        {"gerber beam", gerber, false},
        {"hinge over a support", hingeOverSupport, false},
        {"sixty members on one support", singleSupportLong, true},
        {"ten unequal members on the last joint", singleSupportShort, true},
        {"two hinges in one span", twoHingesOneSpan, true},
        {"joint rotation released on both sides", freeJointRotation, true},
        {"overhang piece beyond a hinge", hingeNextToSingleSupportSpan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mechanism) {
            expectUnstable(c.design);
        } else {
            TestBeam beam(c.design);
            EXPECT_NO_THROW(beam.setUp());
        }
    }
}

TEST(UnstableStructure, NonPositivePivotOfASoundlySupportedBeamIsReportedApart) {
    // Geometrically sound (two supports), but a negative modulus makes the
    // first rotation pivot 4 E I / L negative: the exact pivot test stops it.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1, 2};
    design.modulus = -1000.0f;
    expectPivotNotPositive(design);
}

TEST(UnstableStructure, MemberWithoutStiffnessSeparatesTheBeam) {
    // Joints 1-2 on two supports, member 2 with no inertia, joint 3 free: the
    // last joint is held by nothing.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.members.set(2, MemberRecord{2, 3, 0.0f, 10.0f});
    beam.engine.assembleStiffness();
    beam.engine.applySupports();
    EXPECT_THROW(beam.engine.factorStiffness(), StructureUnstable);
}

}  // namespace
}  // namespace bridge::test

namespace bridge::test {
namespace {

TEST(UnstableStructure, CauseNamesWhatMovesAndWhy) {
    struct Case {
        const char* name;
        BeamDesign design;
        int memberWithoutInertia;  // 0: none
        const char* cause;
    };
    BeamDesign noSupport;
    noSupport.jointX = {0.0f, 10.0f, 20.0f};
    BeamDesign oneSupport = noSupport;
    oneSupport.supports = {2};
    BeamDesign pinnedStart = noSupport;
    pinnedStart.supports = {1, 2, 3};
    pinnedStart.hinges = {{1, 0.0f}};
    BeamDesign twoHinges;
    twoHinges.jointX = {0.0f, 10.0f, 20.0f, 30.0f};
    twoHinges.supports = {1, 4};
    twoHinges.hinges = {{1, 0.5f}, {3, 0.5f}};
    BeamDesign cutOff = noSupport;
    cutOff.supports = {1, 2};
    BeamDesign cutInside;
    cutInside.jointX = {0.0f, 10.0f, 20.0f, 30.0f};
    cutInside.supports = {1, 4};
    const Case cases[] = {
        {"no support", noSupport, 0,
         "no joint is supported: the whole beam can move without straining"},
        {"one support", oneSupport, 0,
         "joints 1 to 3 can move without straining: only one support (joint 2) holds them"},
        {"hinge at a joint's only member", pinnedStart, 0,
         "the rotation of joint 1 has no stiffness: the hinge in member 1 stands at that joint "
         "and no other member holds it"},
        {"two hinges in one span", twoHinges, 0,
         "joints 1 to 4 can move without straining: the hinges in members 1 and 3 leave 2 "
         "supports (joints 1 and 4) too few to hold them"},
        {"free end beyond a member without inertia", cutOff, 2,
         "joint 3 can move without straining: no support holds it (member 2 has no flexural "
         "stiffness: moment of inertia 0)"},
        {"member without inertia inside a span", cutInside, 2,
         "joints 1 to 2 can move without straining: only one support (joint 1) holds them "
         "(member 2 has no flexural stiffness: moment of inertia 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBeam beam(c.design);
        if (c.memberWithoutInertia != 0) {
            const int m = c.memberWithoutInertia;
            beam.members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1),
                                               0.0f, 10.0f});
        }
        const MechanismFinding finding = findMechanism(beam.model, beam.members);
        EXPECT_TRUE(finding.mechanism);
        EXPECT_EQ(finding.cause, c.cause);
    }
}

}  // namespace
}  // namespace bridge::test
