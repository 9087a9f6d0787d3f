#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/precision_policy.h"
#include "model/units.h"
#include "programb/prestress.h"
#include "programb/program_b_counts.h"
#include "programb/unit_conversion.h"

namespace bridge {
namespace {

// Two equal spans of `span` metres, `perSpan` members each, supports at the
// ends and in the middle, constant inertia: built in feet as program A
// stores it and converted back as program B does, so the coordinates carry
// the same rounding as in a run.
struct TwoSpans {
    BridgeModel model;
    MembersFile members;
    ProgramBCounts counts;

    TwoSpans(float span, int perSpan) {
        const int joints = 2 * perSpan + 1;
        model.jointCount = static_cast<Int16>(joints);
        setDerivedCounts(model);
        model.symmetryJoint = static_cast<Int16>(perSpan + 1);
        model.supportCount = 3;
        model.elasticModulus = 30000.0f * kModulusMpaToKnFt2;
        model.jointX.resize(joints);
        model.nodalInertia.resize(joints, 0.5f * kFt4PerM4);
        model.supportFlag.resize(joints);
        model.springStiffness.resize(2 * joints);
        const float dx = span / static_cast<float>(perSpan);
        for (int j = 1; j <= joints; ++j) {
            model.jointX(j) = (static_cast<float>(j - 1) * dx) * kFeetPerMetre;
        }
        model.supportFlag(1) = model.supportFlag(perSpan + 1) = model.supportFlag(joints) = 1;
        model.spanCount = 2;
        model.spanJoints.resize(2, 2);
        model.spanJoints(1, 1) = 1;
        model.spanJoints(1, 2) = model.spanJoints(2, 1) = static_cast<Int16>(perSpan + 1);
        model.spanJoints(2, 2) = static_cast<Int16>(joints);
        for (int m = 1; m <= model.memberCount; ++m) {
            members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1),
                                          model.nodalInertia(m),
                                          model.jointX(m + 1) - model.jointX(m)});
        }
        counts = deriveProgramBCounts(model);
        convertToMetric(model, members);
    }
};

TEST(Prestress, EqualPrimaryMomentOnTwoEqualSpansGivesMinusOneAndAHalfAtTheMiddle) {
    // Each end span pinned at the bridge end: free end rotation M0 L / (2EI),
    // rotation under a unit end moment L / (3EI), so both fixed-end moments
    // at the middle support are -1.5 M0; they balance (no joint rotation) and
    // the secondary moment is -1.5 M0 there, linear to 0 at the ends. The
    // spans of 5.2 and 8.4 m are those where the far-end ordinate of a
    // unit-rotation diagram rounds to a residue of the other sign.
    const float m0 = 100.0f;
    for (const float span : {5.2f, 8.4f, 10.0f, 16.8f}) {
        for (const int perSpan : {1, 2, 4, 5, 8}) {
            SCOPED_TRACE("span " + std::to_string(span) + " m, " + std::to_string(perSpan) + " members");
            TwoSpans beam(span, perSpan);
            AnalysisEngine<float> engine(beam.model, beam.members);
            setUpStiffness(engine);
            const Table1<float> primary(beam.model.jointCount, m0);
            const PrestressMoments<float> result =
                computeSecondaryMoments(engine, beam.model, beam.counts, primary);
            const int middle = perSpan + 1;
            EXPECT_NEAR(result.secondary(middle), -1.5f * m0, 0.01f);
            EXPECT_NEAR(primary(middle) + result.secondary(middle), -0.5f * m0, 0.01f);
            for (int j = 1; j <= beam.model.jointCount; ++j) {
                const float x = beam.model.jointX(j) / beam.model.jointX(middle);
                const float expected = -1.5f * m0 * (x <= 1.0f ? x : 2.0f - x);
                EXPECT_NEAR(result.secondary(j), expected, 0.01f) << "joint " << j;
                // Symmetric rows: the printed values (0.1) agree.
                EXPECT_NEAR(result.secondary(j), result.secondary(beam.model.jointCount + 1 - j), 0.01f);
            }
        }
    }
}

TEST(Prestress, NoPrimaryMomentAndASingleSpanGiveNoSecondaryMoment) {
    TwoSpans beam(10.0f, 2);
    AnalysisEngine<float> engine(beam.model, beam.members);
    setUpStiffness(engine);
    const PrestressMoments<float> none =
        computeSecondaryMoments(engine, beam.model, beam.counts, Table1<float>(5, 0.0f));
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(none.secondary(j), 0.0f);

    // A single simply supported span is statically determinate.
    beam.model.spanCount = 1;
    beam.model.spanJoints.resize(1, 2);
    beam.model.spanJoints(1, 1) = 1;
    beam.model.spanJoints(1, 2) = 5;
    beam.model.supportFlag(3) = 0;
    beam.counts = deriveProgramBCounts(beam.model);
    const PrestressMoments<float> single =
        computeSecondaryMoments(engine, beam.model, beam.counts, Table1<float>(5, 100.0f));
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(single.secondary(j), 0.0f);
}

TEST(Prestress, PrimaryMomentChangingSignSplitsTheMemberAtItsZero) {
    // One member of length 10 with ordinates +1 and -3 (I = 1): the zero of
    // the primary moment is at z = 1 / (1 + 3) x 10 = 2.5. Triangles 1 x 2.5
    // / 2 = 1.25 (centroid 2.5 / 3) and -3 x 7.5 / 2 = -11.25 (centroid 2.5 +
    // 2 x 7.5 / 3 = 7.5): area -10, first moment 1.25 x 0.8333 - 84.375.
    BridgeModel model;
    model.jointCount = 2;
    model.jointX.resize(2);
    model.jointX(2) = 10.0f;
    model.spanJoints.resize(1, 2);
    model.spanJoints(1, 1) = 1;
    model.spanJoints(1, 2) = 2;
    Table1<float> primary(2);
    primary(1) = 1.0f;
    primary(2) = -3.0f;
    const CurvatureIntegral<double> c = integrateCurvature(model, primary, 1, Table1<double>{2, 0.0});
    EXPECT_EQ(c.area, 0.0);
    Table1<double> ordinates(2);
    ordinates(1) = 1.0;
    ordinates(2) = -3.0;
    const CurvatureIntegral<double> split = integrateCurvature(model, primary, 1, ordinates);
    EXPECT_NEAR(split.area, -10.0, 1e-12);
    EXPECT_NEAR(split.firstMoment, 1.25 * 2.5 / 3.0 - 11.25 * 7.5, 1e-12);
}

}  // namespace
}  // namespace bridge
