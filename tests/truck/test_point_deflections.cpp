// The deflections of every moment point at a truck position, as
// PointDeflections collects them (a member's pieces in vector lanes, its
// loads taken in member order), against the rule they stand for, point by
// point: the joint's degree of freedom at a joint, and between joints the
// member's curve (memberDeflectionAt) at j times the spacing, with the
// member's loads in the order the load case lists them. The two must agree
// bit for bit, in float and in double.
//
// The end forces and displacements are made up, not solved: the two pieces
// of a member then do not meet, so a point taken from the wrong piece, a
// point of the wrong member, a load of another member or loads summed in
// another order all change bits.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/member_curve.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "truck/deflection_envelope.h"

namespace bridge {
namespace {

struct Load {
    int member;  // 0: a row on no member of the bridge
    float load;  // up positive
    float at;    // from the member's start
};

struct Case {
    const char* name;
    std::vector<float> jointX;
    int intermediatePoints;
    std::vector<std::pair<int, float>> hinges;  // member, ratio of its length
    std::vector<Load> loads;                    // in row order
};

// Joints at unequal spacings; member 2 carries five rows, listed apart
// (three left of its middle, two right of it, so that most of its points
// sum several loads), member 4 one; members 1 and 3 none.
const std::vector<float> kJoints = {0.0f, 7.3f, 15.1f, 27.9f, 31.0f};
const std::vector<Load> kLoads = {{2, -80.0f, 0.9f},  {4, -35.5f, 0.4f},   {2, -120.0f, 1.6f}, {0, -10.0f, 1.0f},
                                  {2, -61.25f, 2.4f}, {2, -45.75f, 6.1f}, {2, -90.5f, 7.0f}};

const std::vector<Case> kCases = {
    {"nine points a member, more than two passes", kJoints, 9, {}, kLoads},
    {"no point between the joints", kJoints, 0, {}, kLoads},
    {"three points, fewer than a pass on either piece", kJoints, 3, {}, kLoads},
    {"four points", kJoints, 4, {}, kLoads},
    {"five points", kJoints, 5, {}, kLoads},
    {"seven points, off a pass boundary", kJoints, 7, {}, kLoads},
    {"twelve points", kJoints, 12, {}, kLoads},
    {"no loads at all", kJoints, 9, {}, {}},
    // A hinge near the start leaves one point on the left piece, one near
    // the end two on the right; hinges at the ends leave one piece alone.
    {"hinges inside members", kJoints, 9, {{1, 0.15f}, {3, 0.8f}}, kLoads},
    {"hinges at the ends of members", kJoints, 9, {{1, 0.0f}, {3, 1.0f}}, kLoads},
    {"a hinge in a loaded member", kJoints, 9, {{2, 0.3f}}, kLoads},
};

BridgeModel makeModel(const Case& c) {
    BridgeModel model;
    model.jointCount = static_cast<Int16>(c.jointX.size());
    model.intermediatePoints = static_cast<Int16>(c.intermediatePoints);
    setDerivedCounts(model);
    model.elasticModulus = 30000.0f;
    model.jointX.resize(model.jointCount);
    for (int j = 1; j <= model.jointCount; ++j) model.jointX(j) = c.jointX[static_cast<std::size_t>(j - 1)];
    model.hingeCount = static_cast<Int16>(c.hinges.size());
    model.hingeMember.resize(model.hingeCount);
    model.hingeRatio.resize(model.hingeCount);
    for (int k = 1; k <= model.hingeCount; ++k) {
        model.hingeMember(k) = static_cast<Int16>(c.hinges[static_cast<std::size_t>(k - 1)].first);
        model.hingeRatio(k) = c.hinges[static_cast<std::size_t>(k - 1)].second;
    }
    return model;
}

void writeMembers(const BridgeModel& model, MembersFile& members) {
    for (int m = 1; m <= model.memberCount; ++m) {
        const float length = model.jointX(m + 1) - model.jointX(m);
        members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1), 2.5f + 0.5f * m, length});
    }
}

// Made-up results of the size the engine keeps, every entry its own value.
template <class Real>
EngineResults<Real> madeUpResults(const BridgeModel& model) {
    EngineResults<Real> results;
    sizeEngineResults(model, results);
    const auto fill = [](Table1<Real>& table, Real scale, Real shift) {
        for (int i = 1; i <= table.size(); ++i) table(i) = scale * std::sin(Real(i) + shift);
    };
    fill(results.displacement, Real(0.01), Real(0.3));
    fill(results.startShear, Real(150), Real(1.1));
    fill(results.startMoment, Real(900), Real(2.3));
    fill(results.endShear, Real(140), Real(0.7));
    fill(results.endMoment, Real(870), Real(1.9));
    return results;
}

template <class Real>
LoadCase<Real> loadCaseOf(const Case& c) {
    LoadCase<Real> loadCase;
    for (const Load& load : c.loads) {
        const int row = ++loadCase.concLoadCount;
        loadCase.concLoadTable(row, 1) = Real(load.member);
        loadCase.concLoadTable(row, 2) = Real(load.load);
        loadCase.concLoadTable(row, 3) = Real(load.at);
    }
    return loadCase;
}

// The rule, point by point.
template <class Real>
std::vector<float> expectedDeflections(const BridgeModel& model, const MembersFile& members,
                                       const LoadCase<Real>& loadCase, const EngineResults<Real>& results) {
    std::vector<float> values;
    const int ni = model.intermediatePoints;
    for (int m = 1; m <= model.memberCount; ++m) {
        values.push_back(static_cast<float>(results.displacement(2 * m - 1)));
        const MemberEnds<Real> ends = memberEnds(model, members, results, m);
        MemberLoads<Real> loads;
        gatherMemberLoads(loadCase, members, m, loads);
        const Real spacing = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / static_cast<Real>(ni + 1);
        for (int j = 1; j <= ni; ++j) {
            values.push_back(static_cast<float>(memberDeflectionAt(ends, loads, static_cast<Real>(j) * spacing)));
        }
    }
    values.push_back(static_cast<float>(results.displacement(2 * model.jointCount - 1)));
    return values;
}

template <class Real>
void expectTheRuleBitForBit() {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const BridgeModel model = makeModel(c);
        MembersFile members;
        writeMembers(model, members);
        const EngineResults<Real> results = madeUpResults<Real>(model);
        const LoadCase<Real> loadCase = loadCaseOf<Real>(c);
        const std::vector<float> expected = expectedDeflections(model, members, loadCase, results);
        PointDeflections<Real> deflections(model, members);
        // A position before, its loads on other members: the one after
        // must keep nothing of it.
        Case before = c;
        before.loads = {{3, -50.0f, 2.0f}, {1, -20.0f, 6.0f}};
        deflections.collect(loadCaseOf<Real>(before), results);
        deflections.collect(loadCase, results);
        const Table1<float>& values = deflections.values();
        ASSERT_EQ(values.size(), static_cast<int>(expected.size()));
        for (int p = 1; p <= values.size(); ++p) {
            const float want = expected[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(std::bit_cast<std::uint32_t>(values(p)), std::bit_cast<std::uint32_t>(want))
                << "point " << p << ": " << values(p) << " against " << want;
        }
    }
}

TEST(PointDeflections, FloatPointsAreTheCurveOfTheirMemberBitForBit) { expectTheRuleBitForBit<float>(); }

TEST(PointDeflections, DoublePointsAreTheCurveOfTheirMemberBitForBit) { expectTheRuleBitForBit<double>(); }

}  // namespace
}  // namespace bridge
