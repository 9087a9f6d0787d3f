// Fixed-end actions of member loads, with and without hinges, and the
// equivalent joint loads they put into the load vector.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

// Loads one member of length 10 (ratio < 0: no hinge) and returns its
// fixed-end actions V1, M1, V2, M2 (M2 clockwise positive).
struct Loaded {
    float ratio = -1.0f;
    std::vector<std::vector<float>> points;    // P, s
    std::vector<std::vector<float>> uniforms;  // W, SA, SB (source 1)
};

std::vector<float> fixedEndActionsOf(const Loaded& load) {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    if (load.ratio >= 0.0f) design.hinges = {{1, load.ratio}};
    TestBeam beam(design);
    AnalysisEngine<float>& e = beam.engine;
    e.clearLoadCase();
    e.loadCase.uniformLoadSource = kUniformLoadTableRows;
    for (const auto& p : load.points) {
        const int row = ++e.loadCase.concLoadCount;
        e.loadCase.concLoadTable(row, 1) = 1.0f;
        e.loadCase.concLoadTable(row, 2) = p[0];
        e.loadCase.concLoadTable(row, 3) = p[1];
    }
    for (const auto& u : load.uniforms) {
        const int row = ++e.loadCase.uniformLoadCount;
        e.loadCase.uniformLoadTable(row, 1) = 1.0f;
        for (int c = 2; c <= 4; ++c) e.loadCase.uniformLoadTable(row, c) = u[c - 2];
    }
    e.addMemberLoads();
    return {e.fixedEndActions()(1, 1), e.fixedEndActions()(1, 2), e.fixedEndActions()(1, 3),
            e.fixedEndActions()(1, 4)};
}

struct ActionCase {
    const char* name;
    Loaded load;
    float expected[4];
};

TEST(FixedEndActions, MatchClosedFormsWithAndWithoutHinges) {
    // L = 10 throughout. Downward loads are negative, so every action is negative.
    const ActionCase cases[] = {
        // Fixed-ended beam, full w = 2: wL/2 = 10, wL^2/12 = 16.667 at both ends.
        {"full uniform", {-1.0f, {}, {{-2.0f, 0.0f, 10.0f}}}, {-10.0f, -16.666667f, -10.0f, -16.666667f}},
        // w = 2 over the left half: R_A = 13wL/32, M_A = 11wL^2/192, R_B = 3wL/32, M_B = 5wL^2/192.
        {"uniform on left half", {-1.0f, {}, {{-2.0f, 0.0f, 5.0f}}}, {-8.125f, -11.458333f, -1.875f, -5.208333f}},
        // The mirror image for the right half.
        {"uniform on right half", {-1.0f, {}, {{-2.0f, 5.0f, 10.0f}}}, {-1.875f, -5.208333f, -8.125f, -11.458333f}},
        // P = 8 at mid-length: P/2 and PL/8.
        {"point at midspan", {-1.0f, {{-8.0f, 5.0f}}, {}}, {-4.0f, -10.0f, -4.0f, -10.0f}},
        // P = 8 at s = 2.5, t = 7.5: P t^2 (3s + t)/L^3 = 6.75, P s t^2/L^2 = 11.25,
        // P s^2 (3t + s)/L^3 = 1.25, P s^2 t/L^2 = 3.75.
        {"point at quarter", {-1.0f, {{-8.0f, 2.5f}}, {}}, {-6.75f, -11.25f, -1.25f, -3.75f}},
        // Hinge at a = 3 (b = 7), P = 8 at the hinge: the two cantilevers share P by
        // their tip stiffnesses 3EI/a^3 and 3EI/b^3: P b^3/(a^3 + b^3) = 7.416216 to
        // the start, P a^3/(a^3 + b^3) = 0.583784 to the end; moments V1 a and V2 b.
        {"point at hinge", {0.3f, {{-8.0f, 3.0f}}, {}}, {-7.416216f, -22.248649f, -0.583784f, -4.086486f}},
        // Hinge at 0: pinned at the start, fixed at the end. P = 8 at s = 4, u = 6 from
        // the fixed end: R_A = P u^2 (3L - u)/(2L^3) = 3.456, M_B = P u s (L + s)/(2L^2)
        // = 13.44, R_B = P - R_A = 4.544.
        {"point, hinge at start", {0.0f, {{-8.0f, 4.0f}}, {}}, {-3.456f, 0.0f, -4.544f, -13.44f}},
        // Hinge at 1: the mirror image, load at s = 6 from the fixed start.
        {"point, hinge at end", {1.0f, {{-8.0f, 6.0f}}, {}}, {-4.544f, -13.44f, -3.456f, 0.0f}},
        // Hinge at a = 4 (b = 6), w = 2 ending at the hinge. Equal tip deflections of the
        // two cantilevers: w a^4/8 - Q a^3/3 = Q b^3/3, so the hinge passes
        // Q = 3 w a^4 / (8 (a^3 + b^3)) = 0.685714 to the end; the start keeps
        // V1 = w a - Q, M1 = w a^2/2 - Q a; the end gets V2 = Q, M2 = Q b.
        {"uniform ending at hinge", {0.4f, {}, {{-2.0f, 0.0f, 4.0f}}}, {-7.314286f, -13.257143f, -0.685714f, -4.114286f}},
        // Same hinge, w = 2 starting at the hinge: Q = 3 w b^4 / (8 (a^3 + b^3)) = 3.471429
        // to the start (V1 = Q, M1 = Q a), the end keeps V2 = w b - Q, M2 = w b^2/2 - Q b.
        {"uniform starting at hinge", {0.4f, {}, {{-2.0f, 4.0f, 10.0f}}}, {-3.471429f, -13.885714f, -8.528571f, -15.171429f}},
        // Hinge at a = 3 (b = 7), w = 1 over the whole length (straddling): equal tip
        // deflections w a^4/8 - Q a^3/3 = w b^4/8 + Q b^3/3 give
        // Q = 3 w (a^4 - b^4) / (8 (a^3 + b^3)) = -2.351351 on the start cantilever's tip:
        // V1 = w a - Q, M1 = w a^2/2 - Q a, V2 = w b + Q, M2 = w b^2/2 + Q b.
        {"uniform straddling hinge", {0.3f, {}, {{-1.0f, 0.0f, 10.0f}}}, {-5.351351f, -11.554054f, -4.648649f, -8.040541f}},
        // Hinge at 0.5 under a full load: by symmetry the hinge carries nothing and each
        // half is a cantilever under w = 1: w a = 5, w a^2/2 = 12.5.
        {"uniform, symmetric hinge", {0.5f, {}, {{-1.0f, 0.0f, 10.0f}}}, {-5.0f, -12.5f, -5.0f, -12.5f}},
        // Hinge at a = 4 (b = 6), w = 2 on part of a side, so the partial terms
        // femPropped(SA, a) and femPropped(L - SB, b) count. Left, SA = 1, SB = 3: the
        // 4 m cantilever's tip deflection (w/6) int_1^3 x^2 (3a - x) dx = 28/EI is
        // shared through Q a^3/3 + Q b^3/3 = 28, Q = 0.3: V1 = w 2 - Q, M1 = w int x - Q a,
        // V2 = Q, M2 = Q b.
        {"partial uniform left of hinge", {0.4f, {}, {{-2.0f, 1.0f, 3.0f}}}, {-3.7f, -6.8f, -0.3f, -1.8f}},
        // Right, SA = 5, SB = 8 (u = 2..5 from the fixed end): tip deflection
        // (w/6) int_2^5 u^2 (3b - u) du = 183.25/EI, Q = 3 x 183.25 / 280 = 1.963393 to
        // the start; V1 = Q, M1 = Q a; V2 = 6 - Q, M2 = w int u du - Q b = 21 - 6 Q.
        // (An independent integration gives the same four figures.)
        {"partial uniform right of hinge", {0.4f, {}, {{-2.0f, 5.0f, 8.0f}}},
         {-1.963393f, -7.853571f, -4.036607f, -9.219643f}},
        // Straddling, SA = 2, SB = 7: each side's own load deflects its tip, the
        // hinge force evens them out (same integration as above).
        {"partial uniform straddling hinge", {0.4f, {}, {{-2.0f, 2.0f, 7.0f}}},
         {-6.379464f, -21.517857f, -3.620536f, -12.723214f}},
        // Two loads on one member add up.
        {"loads add", {-1.0f, {{-8.0f, 5.0f}}, {{-2.0f, 0.0f, 10.0f}}}, {-14.0f, -26.666667f, -14.0f, -26.666667f}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> actual = fixedEndActionsOf(c.load);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i], c.expected[i], closeTo(c.expected[i])) << "column " << i + 1;
        }
    }
}

TEST(FixedEndActions, PointLoadTakesTheLengthTheMemberRecordHasNow) {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    TestBeam beam(design);
    AnalysisEngine<float>& e = beam.engine;
    const auto pointLoadAt = [&](float s) {
        e.clearLoadCase();
        e.loadCase.concLoadCount = 1;
        e.loadCase.concLoadTable(1, 1) = 1.0f;
        e.loadCase.concLoadTable(1, 2) = -8.0f;
        e.loadCase.concLoadTable(1, 3) = s;
        e.addMemberLoads();
        return std::vector<float>{e.fixedEndActions()(1, 1), e.fixedEndActions()(1, 2), e.fixedEndActions()(1, 3),
                                  e.fixedEndActions()(1, 4)};
    };
    struct LengthCase {
        const char* name;
        float length;
        float s;
        float expected[4];
    };
    const LengthCase cases[] = {
        // P = 8, L = 10, s = 2.5, t = 7.5: P t^2 (3s + t)/L^3 = 6.75, P s t^2/L^2 = 11.25,
        // P s^2 (3t + s)/L^3 = 1.25, P s^2 t/L^2 = 3.75.
        {"as assembled", 10.0f, 2.5f, {-6.75f, -11.25f, -1.25f, -3.75f}},
        // The record changed to L = 20 after the member's terms were kept; s = 5,
        // t = 15: 8 x 225 x 30/8000 = 6.75, 8 x 5 x 225/400 = 22.5,
        // 8 x 25 x 50/8000 = 1.25, 8 x 25 x 15/400 = 7.5.
        {"record lengthened", 20.0f, 5.0f, {-6.75f, -22.5f, -1.25f, -7.5f}},
        // And back to the length the terms were kept with.
        {"record restored", 10.0f, 2.5f, {-6.75f, -11.25f, -1.25f, -3.75f}},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemberRecord record = beam.members.read(1);
        record.length = c.length;
        beam.members.set(1, record);
        const std::vector<float> actual = pointLoadAt(c.s);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i], c.expected[i], closeTo(c.expected[i])) << "column " << i + 1;
        }
    }
}

// A two-member beam of lengths 10 and 6 for the load-source and joint-load tests.
BeamDesign twoMembers() {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 16.0f};
    return design;
}

TEST(FixedEndActions, ListedMembersTakeUnitOrGivenIntensityOverTheirLength) {
    struct SourceCase {
        Int16 source;
        float intensity;
        float w;  // resulting downward intensity
    };
    const SourceCase cases[] = {{kUnitLoadOnListedMembers, 99.0f, 1.0f},
                                {kIntensityOnListedMembers, 3.0f, 3.0f}};
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.source);
        TestBeam beam(twoMembers());
        AnalysisEngine<float>& e = beam.engine;
        e.clearLoadCase();
        e.loadCase.uniformLoadSource = c.source;
        e.loadCase.uniformIntensity = c.intensity;
        e.loadCase.uniformLoadCount = 1;
        e.loadCase.loadedMembers(1) = 2;
        e.addMemberLoads();
        // Member 2 (L = 6) under w over its length: wL/2 and wL^2/12; member 1 untouched.
        const float expected[4] = {-c.w * 3.0f, -c.w * 3.0f, -c.w * 3.0f, -c.w * 3.0f};
        for (int col = 1; col <= 4; ++col) {
            EXPECT_NEAR(e.fixedEndActions()(2, col), expected[col - 1], closeTo(expected[col - 1]));
            EXPECT_EQ(e.fixedEndActions()(1, col), 0.0f);
        }
    }
}

TEST(FixedEndActions, EquivalentJointLoadsAddToDirectLoadsAndRepeatWithoutClear) {
    TestBeam beam(twoMembers());
    AnalysisEngine<float>& e = beam.engine;
    e.clearLoadCase();
    e.loadVector(3) = 5.0f;  // a direct joint load stays and is added to
    e.loadCase.uniformLoadSource = kUnitLoadOnListedMembers;
    e.loadCase.uniformLoadCount = 1;
    e.loadCase.loadedMembers(1) = 1;
    e.addMemberLoads();
    // w = 1 on member 1 (L = 10): -wL/2 at both verticals, -wL^2/12 at the start
    // rotation and +wL^2/12 at the end rotation.
    const float once[6] = {-5.0f, -8.333333f, 0.0f, 8.333333f, 0.0f, 0.0f};
    for (int r = 1; r <= 6; ++r) EXPECT_NEAR(e.loadVector(r), once[r - 1], closeTo(once[r - 1]));

    // Without clearLoadCase the same member load counts again.
    e.addMemberLoads();
    EXPECT_NEAR(e.fixedEndActions()(1, 2), -16.666667f, closeTo(16.666667f));
    EXPECT_NEAR(e.loadVector(1), -15.0f, closeTo(15.0f));
}

TEST(LoadCase, ClearResetsTablesAndEndForcesButKeepsDisplacementsAndSource) {
    BeamDesign design = twoMembers();
    design.supports = {1, 3};
    TestBeam beam(design);
    beam.setUp();
    beam.solvePointLoads({{1.0f, -8.0f, 5.0f}});
    AnalysisEngine<float>& e = beam.engine;
    e.loadCase.uniformLoadSource = kIntensityOnListedMembers;
    e.loadCase.uniformIntensity = 4.0f;
    e.loadCase.uniformLoadTable(3, 2) = 1.0f;
    e.loadCase.loadedMembers(5) = 2;
    const float rotation = e.results().displacement(2);
    const float reaction = e.results().jointReaction(1);
    ASSERT_NE(rotation, 0.0f);

    e.clearLoadCase();
    EXPECT_EQ(e.loadCase.concLoadCount, 0);
    EXPECT_EQ(e.loadCase.uniformLoadCount, 0);
    EXPECT_EQ(e.loadCase.concLoadTable(1, 2), 0.0f);
    EXPECT_EQ(e.loadCase.uniformLoadTable(3, 2), 0.0f);
    EXPECT_EQ(e.loadCase.loadedMembers(5), 0);
    EXPECT_EQ(e.fixedEndActions()(1, 1), 0.0f);
    EXPECT_EQ(e.loadVector(1), 0.0f);
    EXPECT_EQ(e.results().startShear(1), 0.0f);
    EXPECT_EQ(e.results().endMoment(1), 0.0f);
    EXPECT_EQ(e.results().displacement(2), rotation);
    EXPECT_EQ(e.results().jointReaction(1), reaction);
    EXPECT_EQ(e.loadCase.uniformLoadSource, kIntensityOnListedMembers);
    EXPECT_EQ(e.loadCase.uniformIntensity, 4.0f);
}

}  // namespace
}  // namespace bridge::test
