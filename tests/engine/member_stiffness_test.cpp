// Member matrices, the hinge look-up and assembly into the upper band.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

// One member, L = 10, E I = 1000.
BeamDesign oneMember(std::vector<std::pair<int, float>> hinges = {}) {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.inertia = 1.0f;
    design.modulus = 1000.0f;
    design.hinges = std::move(hinges);
    return design;
}

struct MatrixCase {
    const char* name;
    std::vector<std::pair<int, float>> hinges;
    float expected[4][4];
};

TEST(MemberStiffness, PlainAndHingedMembersMatchClosedForms) {
    const MatrixCase cases[] = {
        // Plain: 12EI/L^3 = 12, 6EI/L^2 = 60, 4EI/L = 400, 2EI/L = 200.
        {"plain", {}, {{12, 60, -12, 60}, {60, 400, -60, 200}, {-12, -60, 12, -60}, {60, 200, -60, 400}}},
        // Hinge at mid-length: two cantilevers of 5 in series, k = 3EI/(a^3 + b^3)
        // = 12EI/L^3 = 12; actions P, P a, -P, P b give (2,2) = k a^2 = 3EI/L = 300.
        {"hinge at 0.5", {{1, 0.5f}},
         {{12, 60, -12, 60}, {60, 300, -60, 300}, {-12, -60, 12, -60}, {60, 300, -60, 300}}},
        // Hinge at the start: a member pinned at its start and fixed at its end,
        // 3EI/L^3 = 3, 3EI/L^2 = 30, 3EI/L = 300, nothing on the start rotation.
        {"hinge at 0", {{1, 0.0f}},
         {{3, 0, -3, 30}, {0, 0, 0, 0}, {-3, 0, 3, -30}, {30, 0, -30, 300}}},
        // Hinge at the end: the mirror image, pinned at the end.
        {"hinge at 1", {{1, 1.0f}},
         {{3, 30, -3, 0}, {30, 300, -30, 0}, {-3, -30, 3, 0}, {0, 0, 0, 0}}},
        // Only the first hinge entry naming the member counts.
        {"first entry counts", {{1, 0.5f}, {1, 0.0f}},
         {{12, 60, -12, 60}, {60, 300, -60, 300}, {-12, -60, 12, -60}, {60, 300, -60, 300}}},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBeam beam(oneMember(c.hinges));
        beam.engine.formMemberStiffness(1);
        const Table2<float>& k = beam.engine.memberStiffness();
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                EXPECT_NEAR(k(i, j), c.expected[i - 1][j - 1], closeTo(c.expected[i - 1][j - 1]))
                    << "entry (" << i << ", " << j << ")";
            }
        }
        EXPECT_EQ(beam.engine.formedMember().length, 10.0f);
    }
}

TEST(MemberStiffness, HingeLookUpFindsFirstEntryOfTheMember) {
    BeamDesign design = oneMember({{2, 0.3f}, {1, 0.6f}, {2, 0.9f}});
    design.jointX = {0.0f, 10.0f, 20.0f, 30.0f};
    TestBeam beam(design);
    EXPECT_EQ(beam.engine.firstHingeOf(1), 2);
    EXPECT_EQ(beam.engine.firstHingeOf(2), 1);
    EXPECT_EQ(beam.engine.firstHingeOf(3), 0);
}

TEST(Assembly, SharedJointSumsBothMembersAndBandEdgesStayZero) {
    // Member 1: L = 10 (12, 60, 400, 200); member 2: L = 5 (96, 240, 800, 400).
    BeamDesign design = oneMember();
    design.jointX = {0.0f, 10.0f, 15.0f};
    TestBeam beam(design);
    beam.engine.stiffness.fill(7.0f);  // assembly starts from zero
    beam.engine.assembleStiffness();
    const Table2<float>& s = beam.engine.stiffness;
    const float expected[6][4] = {
        {12, 60, -12, 60},     // K(1,1..4)
        {400, -60, 200, 0},    // K(2,2..5)
        {108, 180, -96, 240},  // K(3,3) = 12 + 96, K(3,4) = -60 + 240
        {1200, -240, 400, 0},  // K(4,4) = 400 + 800
        {96, -240, 0, 0},      // beyond column 6 nothing is stored
        {800, 0, 0, 0},
    };
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_FLOAT_EQ(s(r, c), expected[r - 1][c - 1]) << "row " << r << " column " << c;
        }
    }
}

}  // namespace
}  // namespace bridge::test
