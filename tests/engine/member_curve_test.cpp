// Moments, shears and deflections between the joints, from a member's end
// forces, end displacements and loads, against beam theory. E I = 1000
// throughout (the test beam's E = 1000, I = 1).
#include <gtest/gtest.h>

#include <vector>

#include "engine/member_curve.h"
#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

constexpr float kRigidity = 1000.0f;

// The curve of member m of the beam's last solved load case.
struct SolvedMember {
    MemberEnds<float> ends;
    MemberLoads<float> loads;
};

SolvedMember solvedMember(const TestBeam& beam, int member) {
    SolvedMember s;
    s.ends = memberEnds(beam.model, beam.members, beam.results(), member);
    gatherMemberLoads(beam.engine.loadCase, beam.members, member, s.loads);
    return s;
}

float deflection(const SolvedMember& s, float x) { return memberDeflectionAt(s.ends, s.loads, x); }

struct Point {
    float x;
    float expected;
    const char* why;
};

void expectDeflections(const SolvedMember& s, const std::vector<Point>& points) {
    for (const Point& p : points) {
        EXPECT_NEAR(deflection(s, p.x), p.expected, closeTo(p.expected, 2e-5f, 1e-7f)) << p.why;
    }
}

TEST(MemberCurve, SimpleSpanUnderPointLoads) {
    // One member L = 10 on two supports.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.setUp();
    // P = 8 down at midspan: v(L/2) = -P L^3 / (48 E I) = -8000 / 48000;
    // for x <= L/2, v = -P x (3 L^2 - 4 x^2) / (48 E I): at 2.5,
    // -8 * 2.5 * 275 / 48000, and the same at 7.5 by symmetry.
    beam.solvePointLoads({{1.0f, -8.0f, 5.0f}});
    SolvedMember s = solvedMember(beam, 1);
    EXPECT_EQ(s.ends.shape.flexuralRigidity, kRigidity);
    expectDeflections(s, {{5.0f, -8000.0f / 48000.0f, "midspan, PL^3/48EI"},
                          {2.5f, -8.0f * 2.5f * 275.0f / 48000.0f, "quarter point"},
                          {7.5f, -8.0f * 2.5f * 275.0f / 48000.0f, "three-quarter point, from the end"},
                          {0.0f, 0.0f, "the supports"},
                          {10.0f, 0.0f, "the supports"}});
    // Moments P/2 x left of the load (10 at 2.5, PL/4 = 20 under it); the
    // shear is +P/2 left of the load and -P/2 right of it: a load standing
    // exactly on the section counts on its right.
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 2.5f), 10.0f, 1e-4f);
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 5.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 7.5f), 10.0f, 1e-4f);
    EXPECT_NEAR(memberShearLeftOf(s.ends, s.loads, 5.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(memberShearRightOf(s.ends, s.loads, 5.0f), -4.0f, 1e-5f);
    EXPECT_NEAR(memberShearLeftOf(s.ends, s.loads, 2.5f), 4.0f, 1e-5f);
    EXPECT_NEAR(memberShearRightOf(s.ends, s.loads, 2.5f), 4.0f, 1e-5f);

    // P = 8 at a = 3 (b = 7): v = -P b x (L^2 - b^2 - x^2) / (6 E I L) for
    // x <= a, and with a and b exchanged, x measured from the right end,
    // beyond it: at x = 2, -8*7*2*47 / 60000; at x = 5 (5 from the right
    // end), -8*3*5*66 / 60000.
    beam.solvePointLoads({{1.0f, -8.0f, 3.0f}});
    s = solvedMember(beam, 1);
    expectDeflections(s, {{2.0f, -8.0f * 7.0f * 2.0f * 47.0f / 60000.0f, "left of the load"},
                          {5.0f, -8.0f * 3.0f * 5.0f * 66.0f / 60000.0f, "right of the load, midspan"},
                          {3.0f, -8.0f * 7.0f * 3.0f * 42.0f / 60000.0f, "under the load"}});
}

TEST(MemberCurve, SimpleSpanUnderUniformLoads) {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.setUp();
    struct Case {
        const char* what;
        Int16 source;
        float intensity;
        float w;  // the load per length it puts on the member, down
    };
    const Case cases[] = {{"a listed member under the unit load", kUnitLoadOnListedMembers, 0.0f, 1.0f},
                          {"a listed member under an intensity", kIntensityOnListedMembers, 2.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beam.engine.clearLoadCase();
        beam.engine.loadCase.uniformLoadSource = c.source;
        beam.engine.loadCase.uniformIntensity = c.intensity;
        beam.engine.loadCase.loadedMembers(1) = 1;
        beam.engine.loadCase.uniformLoadCount = 1;
        beam.solveLoadCase();
        const SolvedMember s = solvedMember(beam, 1);
        ASSERT_EQ(s.loads.uniformCount, 1);
        // v(L/2) = -5 w L^4 / (384 E I); v(x) = -w x (L^3 - 2 L x^2 + x^3) /
        // (24 E I): at 2.5, -w 2.5 * 890.625 / 24000; M(L/2) = w L^2 / 8.
        expectDeflections(s, {{5.0f, -5.0f * c.w * 10000.0f / 384000.0f, "midspan, 5wL^4/384EI"},
                              {2.5f, -c.w * 2.5f * 890.625f / 24000.0f, "quarter point"},
                              {7.5f, -c.w * 2.5f * 890.625f / 24000.0f, "three-quarter point"}});
        EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 5.0f), c.w * 12.5f, 1e-4f);
        EXPECT_NEAR(memberShearLeftOf(s.ends, s.loads, 2.5f), c.w * 2.5f, 1e-5f);
    }
    // A table row over the left half alone: by symmetry the right half's
    // load gives the same midspan deflection, and the two make the full
    // load's, so each gives half of -5 w L^4 / (384 E I). The moment at
    // midspan is R1 * 5 - w 5^2 / 2 with R1 = 3/4 w 5.
    beam.engine.clearLoadCase();
    beam.engine.loadCase.uniformLoadSource = kUniformLoadTableRows;
    beam.engine.loadCase.uniformLoadCount = 1;
    const float row[] = {1.0f, -2.0f, 0.0f, 5.0f};
    for (int c = 1; c <= 4; ++c) beam.engine.loadCase.uniformLoadTable(1, c) = row[c - 1];
    beam.solveLoadCase();
    const SolvedMember s = solvedMember(beam, 1);
    expectDeflections(s, {{5.0f, -5.0f * 2.0f * 10000.0f / 384000.0f / 2.0f, "midspan, half loaded"}});
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 5.0f), 7.5f * 5.0f - 25.0f, 1e-4f);
}

TEST(MemberCurve, OverhangIsACantileverOnARotatingSupport) {
    // Back span L = 10 on joints 1 and 2, overhang a = 4 to joint 3, P = 8
    // down at its tip. The back span turns at joint 2 by P a L / (3 E I)
    // clockwise; the overhang adds the cantilever curve P u^2 (3a - u) /
    // (6 E I) at u from joint 2. Tip: -P a^2 (L + a) / (3 E I).
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 14.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{2.0f, -8.0f, 4.0f}});
    const SolvedMember s = solvedMember(beam, 2);
    const float turn = -8.0f * 4.0f * 10.0f / 3000.0f;
    const auto cantilever = [](float u) { return -8.0f * u * u * (12.0f - u) / 6000.0f; };
    expectDeflections(s, {{2.0f, turn * 2.0f + cantilever(2.0f), "middle of the overhang"},
                          {3.0f, turn * 3.0f + cantilever(3.0f), "beyond the middle, from the tip"},
                          {4.0f, -8.0f * 16.0f * 14.0f / 3000.0f, "the tip"}});
    // Hogging P (a - u) over the overhang.
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 1.0f), -24.0f, 1e-4f);
}

TEST(MemberCurve, HingedMemberIsTwoCurvesMeetingAtTheHinge) {
    // Member 1 from 0 to 10 on supports 1 and 2; member 2 from 10 to 20 with
    // a hinge at its middle (15) and joint 3 a support: an overhang of a = 5
    // carrying, at the hinge, a suspended span of c = 5. P = 8 down at the
    // suspended span's middle (7.5 along member 2): the hinge carries P/2 =
    // 4 onto the overhang's tip, which goes down by F a^2 (L + a) / (3 E I)
    // = 4*25*15 / 3000; joint 2 turns clockwise by F a L / (3 E I); under
    // the load the suspended span adds -P c^3 / (48 E I) to the mean of the
    // hinge's and joint 3's deflections.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 2, 3};
    design.hinges = {{2, 0.5f}};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{2.0f, -8.0f, 7.5f}});
    const SolvedMember s = solvedMember(beam, 2);
    EXPECT_EQ(s.ends.shape.split, 5.0f);
    const float hinge = -4.0f * 25.0f * 15.0f / 3000.0f;
    const float turn = -4.0f * 5.0f * 10.0f / 3000.0f;
    expectDeflections(s, {{5.0f, hinge, "the hinge, from joint 2"},
                          {5.0001f, hinge, "just past the hinge, from joint 3"},
                          {2.5f, turn * 2.5f - 4.0f * 6.25f * 12.5f / 6000.0f, "the overhang's middle"},
                          {7.5f, hinge / 2.0f - 8.0f * 125.0f / 48000.0f, "under the load"}});
    // No moment at the hinge; P c / 4 under the load.
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 5.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(memberMomentAt(s.ends, s.loads, 7.5f), 10.0f, 1e-4f);
}

// Members with both ends held (end forces and displacements given as a
// solve would give them): the curve needs nothing but the member.
TEST(MemberCurve, MembersWithBothEndsFixed) {
    struct Case {
        const char* what;
        MemberEnds<float> ends;
        std::vector<MemberPointLoad<float>> points;
        std::vector<MemberUniformLoad<float>> uniforms;
        std::vector<Point> expected;
    };
    const auto fixedEnds = [](float v1, float m1, float v2, float m2, float endDisplacement) {
        MemberEnds<float> e;
        e.shape = makeMemberShape(1, 2, 10.0f, kRigidity, 5.0f);
        e.startShear = v1;
        e.startMoment = m1;
        e.endShear = v2;
        e.endMoment = m2;
        e.endDisplacement = endDisplacement;
        return e;
    };
    const std::vector<Case> cases = {
        // w = 2 down: end shears w L / 2 = 10 up, end moments w L^2 / 12
        // hogging (startMoment +50/3 counterclockwise, endMoment -50/3);
        // v(L/2) = -w L^4 / (384 E I).
        {"uniform load",
         fixedEnds(10.0f, 50.0f / 3.0f, 10.0f, -50.0f / 3.0f, 0.0f),
         {},
         {{-2.0f, 0.0f, 10.0f}},
         {{5.0f, -2.0f * 10000.0f / 384000.0f, "midspan, wL^4/384EI"},
          {5.0001f, -2.0f * 10000.0f / 384000.0f, "just past midspan, from the end"}}},
        // P = 8 down at midspan: end shears 4, end moments P L / 8 = 10;
        // v(L/2) = -P L^3 / (192 E I).
        {"point load at midspan",
         fixedEnds(4.0f, 10.0f, 4.0f, -10.0f, 0.0f),
         {{-8.0f, 5.0f}},
         {},
         {{5.0f, -8000.0f / 192000.0f, "midspan, PL^3/192EI"}}},
        // The end joint settles by d = -0.01 without turning: V1 = -12 E I d
        // / L^3 = 0.12 = -V2, M1 = M2 = -6 E I d / L^2 = 0.6, and the curve is
        // d (3 s^2 - 2 s^3) with s = x / L.
        {"settled end",
         fixedEnds(0.12f, 0.6f, -0.12f, 0.6f, -0.01f),
         {},
         {},
         {{2.5f, -0.01f * (3.0f * 0.0625f - 2.0f * 0.015625f), "quarter point"},
          {7.5f, -0.01f * (3.0f * 0.5625f - 2.0f * 0.421875f), "three-quarter point"},
          {10.0f, -0.01f, "the settled end"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemberLoads<float> loads;
        for (const auto& p : c.points) loads.points[static_cast<std::size_t>(loads.pointCount++)] = p;
        for (const auto& u : c.uniforms) loads.uniforms[static_cast<std::size_t>(loads.uniformCount++)] = u;
        for (const Point& p : c.expected) {
            EXPECT_NEAR(memberDeflectionAt(c.ends, loads, p.x), p.expected, closeTo(p.expected, 2e-5f, 1e-8f))
                << p.why;
        }
    }
}

}  // namespace
}  // namespace bridge::test
