#include <gtest/gtest.h>

#include <cmath>

#include "engine/precision_policy.h"
#include "model/input_reader.h"
#include "tests/engine/test_beam.h"

namespace bridge::test {
namespace {

// Three equal spans of 30 m in feet, n even members each, the modulus and
// inertia of a concrete girder in kN and feet (30000 MPa, 2.5 m^4).
BeamDesign threeSpans(int membersPerSpan) {
    BeamDesign design;
    const float span = 30.0f * 3.28084f;
    for (int k = 0; k <= 3 * membersPerSpan; ++k) {
        design.jointX.push_back(static_cast<float>(k) * span / static_cast<float>(membersPerSpan));
    }
    for (int s = 0; s <= 3; ++s) design.supports.push_back(s * membersPerSpan + 1);
    design.modulus = 30000.0f * 92.9f;
    design.inertia = 2.5f * 115.86178f;
    return design;
}

PrecisionCheck check(const BeamDesign& design) {
    TestBeam beam(design);
    buildSpanTable(beam.model);
    return checkSinglePrecision(beam.model, beam.members);
}

TEST(PrecisionGuard, RelativeDifferenceIsTheLargestDifferenceOverTheLargestExactValue) {
    struct Case {
        std::vector<float> single;
        std::vector<double> exact;
        double smallestScale;
        double expected;
    };
    const Case cases[] = {
        {{1.0f, -2.0f}, {1.0, -2.0}, 0.0, 0.0},            // agree
        {{1.0f, -2.5f}, {1.0, -2.0}, 0.0, 0.25},           // 0.5 off, largest 2
        {{0.5f, 0.0f}, {0.0, 0.0}, 0.0, INFINITY},         // all 0 yet different
        {{0.001f, 0.0f}, {0.0, 0.0}, 10.0, 0.001f / 10.0}, // judged against the scale
        {{0.0f, 101.0f}, {0.0, 100.0}, 10.0, 0.01},        // the table's largest beats the scale
    };
    for (const Case& c : cases) {
        Table1<float> single(static_cast<int>(c.single.size()));
        Table1<double> exact(static_cast<int>(c.exact.size()));
        for (int i = 1; i <= single.size(); ++i) {
            single(i) = c.single[static_cast<std::size_t>(i - 1)];
            exact(i) = c.exact[static_cast<std::size_t>(i - 1)];
        }
        const double found = relativeDifference(single, exact, c.smallestScale);
        if (std::isinf(c.expected)) {
            EXPECT_TRUE(std::isinf(found));
        } else {
            EXPECT_NEAR(found, c.expected, 1e-9);
        }
    }
}

TEST(PrecisionGuard, ChoosesTheRealTypeByTheRoundOffOfTheMesh) {
    // A coarse mesh is accurate in single precision; members a fiftieth of
    // the span long lose several digits of their end forces to the
    // differences of nearly equal displacements; at 500 members per span a
    // pivot rounds to 0 or less.
    const PrecisionCheck coarse = check(threeSpans(4));
    EXPECT_EQ(coarse.realType, RealType::kSingle);
    EXPECT_LT(coarse.estimate, 1e-5);

    const PrecisionCheck fine = check(threeSpans(100));
    EXPECT_EQ(fine.realType, RealType::kDouble);
    EXPECT_GT(fine.estimate, 1e-2);
    EXPECT_FALSE(fine.singlePivotFailed);

    const PrecisionCheck finest = check(threeSpans(500));
    EXPECT_EQ(finest.realType, RealType::kDouble);
    EXPECT_TRUE(finest.singlePivotFailed);
    EXPECT_EQ(precisionNote(finest),
              "NOTE: SINGLE PRECISION CANNOT FACTORISE THE STIFFNESS MATRIX; "
              "RESULTS COMPUTED IN DOUBLE PRECISION");
}

TEST(PrecisionGuard, NoteNamesItsCauseAndARoundOffInPercent) {
    struct Case {
        double estimate;
        bool pivotFailed;
        bool overflowed;
        const char* note;
    };
    const Case cases[] = {
        {0.025, false, false, "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE ABOUT 2.5 %; RESULTS COMPUTED IN DOUBLE PRECISION"},
        // 0.997 is 99.7 %: two digits, not 1e+02.
        {0.997, false, false, "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE ABOUT 100 %; RESULTS COMPUTED IN DOUBLE PRECISION"},
        {2.1e9, false, false, "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE MORE THAN 100 %; RESULTS COMPUTED IN DOUBLE PRECISION"},
        {INFINITY, false, true, "NOTE: SINGLE PRECISION WOULD OVERFLOW; RESULTS COMPUTED IN DOUBLE PRECISION"},
        {INFINITY, true, false, "NOTE: SINGLE PRECISION CANNOT FACTORISE THE STIFFNESS MATRIX; RESULTS COMPUTED IN DOUBLE PRECISION"},
    };
    for (const Case& c : cases) {
        PrecisionCheck check;
        check.realType = RealType::kDouble;
        check.estimate = c.estimate;
        check.singlePivotFailed = c.pivotFailed;
        check.singleOverflowed = c.overflowed;
        EXPECT_EQ(precisionNote(check), c.note) << c.estimate;
    }
}

TEST(PrecisionGuard, LeavesTheModelAsItWas) {
    // The check's solves must not mark a spring joint as a support on the
    // model the run goes on with.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1, 2};
    TestBeam beam(design);
    beam.model.springStiffness(5) = 50.0f;
    beam.model.springCount = 1;
    buildSpanTable(beam.model);
    checkSinglePrecision(beam.model, beam.members);
    EXPECT_EQ(beam.model.supportFlag(3), 0);
}

TEST(PrecisionGuard, MechanismStillStopsAsUnstable) {
    BeamDesign design;
    design.jointX = {0.0f, 10.0f, 20.0f};
    design.supports = {1};
    EXPECT_THROW(check(design), StructureUnstable);
}

TEST(PrecisionGuard, DoubleSetUpReportsANonPositivePivotAsIllConditioned) {
    // A negative modulus is no mechanism but no matrix of it can be factorised.
    BeamDesign design;
    design.jointX = {0.0f, 10.0f};
    design.supports = {1, 2};
    design.modulus = -1000.0f;
    BridgeModel model = makeModel(design);
    MembersFile members;
    members.set(1, MemberRecord{1, 2, design.inertia, 10.0f});
    AnalysisEngine<double> engine(model, members);
    EXPECT_THROW(setUpStiffness(engine), StiffnessIllConditioned);
}

}  // namespace
}  // namespace bridge::test
