// Load cases solved side by side give every lane the bits of the same load
// case solved alone: at every batch size from one load case to two whole
// batches and one more, with lanes of a batch left without a load case,
// a case without any load among cases with loads, member loads on a hinged
// member, a spring support, and direct joint loads; and with the end forces
// of a few members alone wanted.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/test_beam.h"

namespace bridge {
namespace {

using test::BeamDesign;
using test::TestBeam;

// Three spans and an overhang: rigid supports at joints 1, 3 and 5, a spring
// at joint 4, a hinge in member 3.
BeamDesign batchBeam() {
    BeamDesign d;
    d.jointX = {0.0f, 12.5f, 30.0f, 41.3f, 55.0f, 62.0f};
    d.inertia = 3.7f;
    d.modulus = 29000.0f;
    d.supports = {1, 3, 5};
    d.springs = {{4, 850.0f}};
    d.hinges = {{3, 0.4f}};
    return d;
}

// Load case c: every fifth case carries nothing; the others one or two
// axles at awkward distances (members 1..5 in turn), a unit uniform load on
// a member every third case, a joint load every fourth.
template <class Real, class JointLoad>
void fillCase(int c, LoadCase<Real>& lc, JointLoad&& jointLoad) {
    if (c % 5 == 0) return;
    const int m = (c - 1) % 5 + 1;
    const Real lengths[] = {Real(12.5f), Real(17.5f), Real(11.3f), Real(13.7f), Real(7.0f)};
    lc.concLoadCount = 1;
    lc.concLoadTable(1, 1) = static_cast<Real>(m);
    lc.concLoadTable(1, 2) = Real(-1.3f) * static_cast<Real>(c);
    lc.concLoadTable(1, 3) = lengths[m - 1] * Real(0.137f) * static_cast<Real>(c % 7 + 1);
    if (c % 2 == 0) {
        const int other = m % 5 + 1;
        lc.concLoadCount = 2;
        lc.concLoadTable(2, 1) = static_cast<Real>(other);
        lc.concLoadTable(2, 2) = Real(-7.9f);
        lc.concLoadTable(2, 3) = lengths[other - 1] / Real(3);
    }
    if (c % 3 == 0) {
        lc.uniformLoadSource = kUnitLoadOnListedMembers;
        lc.uniformLoadCount = 1;
        lc.loadedMembers(1) = static_cast<Int16>(6 - m);
    }
    if (c % 4 == 0) jointLoad(2 * (c % 6) + 2, Real(4.1f));  // a moment on joint c % 6 + 1
}

template <class Real>
std::uint64_t bitsOf(Real value) {
    if constexpr (sizeof(Real) == 4) {
        return std::bit_cast<std::uint32_t>(value);
    } else {
        return std::bit_cast<std::uint64_t>(value);
    }
}

template <class Real>
void expectSameBits(const Table1<Real>& alone, const Table1<Real>& inLane, const std::string& what) {
    ASSERT_EQ(alone.size(), inLane.size()) << what;
    for (int i = 1; i <= alone.size(); ++i) {
        EXPECT_EQ(bitsOf(alone(i)), bitsOf(inLane(i))) << what << " " << i << ": " << alone(i) << " alone, "
                                                       << inLane(i) << " in its lane";
    }
}

template <class Real>
void expectEveryBatchSizeSolvesAsAlone() {
    TestBeam beam(batchBeam());
    AnalysisEngine<Real> engine(beam.model, beam.members);
    setUpStiffness(engine);
    constexpr int kCases = 2 * kLoadCaseLanes + 1;
    // Each case alone.
    std::vector<EngineResults<Real>> alone;
    for (int c = 1; c <= kCases; ++c) {
        engine.clearLoadCase();
        fillCase(c, engine.loadCase, [&](int dof, Real load) { engine.loadVector(dof) = load; });
        engine.solveLoadCase();
        alone.push_back(engine.results());
    }
    const EngineResults<Real> last = engine.results();
    // Cases 1..n side by side, a batch at a time, for every n.
    for (int n = 1; n <= kCases; ++n) {
        for (int first = 1; first <= n; first += kLoadCaseLanes) {
            const int count = std::min(kLoadCaseLanes, n - first + 1);
            engine.clearLoadCases(count);
            for (int k = 1; k <= count; ++k) {
                fillCase(first + k - 1, engine.batch.loadCases(k),
                         [&](int dof, Real load) { engine.batch.jointLoads(dof, k) = load; });
            }
            engine.solveLoadCases();
            for (int k = 1; k <= count; ++k) {
                const int c = first + k - 1;
                const EngineResults<Real>& a = alone[static_cast<std::size_t>(c - 1)];
                const EngineResults<Real>& b = engine.batch.results(k);
                const std::string where = "case " + std::to_string(c) + " of " + std::to_string(n) + ":";
                expectSameBits(a.displacement, b.displacement, where + " displacement");
                expectSameBits(a.startShear, b.startShear, where + " start shear");
                expectSameBits(a.startMoment, b.startMoment, where + " start moment");
                expectSameBits(a.endShear, b.endShear, where + " end shear");
                expectSameBits(a.endMoment, b.endMoment, where + " end moment");
                expectSameBits(a.jointReaction, b.jointReaction, where + " reaction");
            }
        }
    }
    // The engine's own load case keeps its results.
    expectSameBits(last.endMoment, engine.results().endMoment, "the engine's own end moments");
}

TEST(LoadCaseBatch, EveryLaneGivesTheBitsOfItsCaseSolvedAloneInSingle) { expectEveryBatchSizeSolvesAsAlone<float>(); }

TEST(LoadCaseBatch, EveryLaneGivesTheBitsOfItsCaseSolvedAloneInDouble) {
    expectEveryBatchSizeSolvesAsAlone<double>();
}

// With the end forces of a few members wanted, each lane's end forces of
// those members are the bits of its case solved alone for the same
// members; the fixed-end actions of the others are still cleared, so a
// whole batch after it solves as before.
template <class Real>
void expectWantedMembersSolveAsAlone() {
    TestBeam beam(batchBeam());
    AnalysisEngine<Real> engine(beam.model, beam.members);
    setUpStiffness(engine);
    struct Wanted {
        int first;
        int last;
    };
    const Wanted cases[] = {{1, 1}, {2, 3}, {5, 5}, {1, 5}, {4, 4}};
    const auto fillLanes = [&](int firstCase, int count) {
        engine.clearLoadCases(count);
        for (int k = 1; k <= count; ++k) {
            fillCase(firstCase + k - 1, engine.batch.loadCases(k),
                     [&](int dof, Real load) { engine.batch.jointLoads(dof, k) = load; });
        }
    };
    int firstCase = 1;
    for (const Wanted& w : cases) {
        const std::string where = "members " + std::to_string(w.first) + ".." + std::to_string(w.last) + ", case ";
        // Seven cases, so that lane 8 carries none.
        const int count = kLoadCaseLanes - 1;
        std::vector<EngineResults<Real>> alone;
        for (int k = 1; k <= count; ++k) {
            engine.clearLoadCase();
            fillCase(firstCase + k - 1, engine.loadCase, [&](int dof, Real load) { engine.loadVector(dof) = load; });
            engine.solveLoadCase(LoadCaseLoads::memberAndJointLoads, EndForcesWanted::ofMembers(w.first, w.last));
            alone.push_back(engine.results());
        }
        fillLanes(firstCase, count);
        engine.solveLoadCases(LaneDisplacements::notCopied, EndForcesWanted::ofMembers(w.first, w.last));
        for (int k = 1; k <= count; ++k) {
            const EngineResults<Real>& a = alone[static_cast<std::size_t>(k - 1)];
            const EngineResults<Real>& b = engine.batch.results(k);
            const std::string at = where + std::to_string(firstCase + k - 1) + ":";
            for (int m = w.first; m <= w.last; ++m) {
                EXPECT_EQ(bitsOf(a.startShear(m)), bitsOf(b.startShear(m))) << at << " start shear " << m;
                EXPECT_EQ(bitsOf(a.startMoment(m)), bitsOf(b.startMoment(m))) << at << " start moment " << m;
                EXPECT_EQ(bitsOf(a.endShear(m)), bitsOf(b.endShear(m))) << at << " end shear " << m;
                EXPECT_EQ(bitsOf(a.endMoment(m)), bitsOf(b.endMoment(m))) << at << " end moment " << m;
            }
        }
        // A whole batch next: every member and the reactions, as alone.
        const int next = firstCase + count;
        engine.clearLoadCase();
        fillCase(next, engine.loadCase, [&](int dof, Real load) { engine.loadVector(dof) = load; });
        engine.solveLoadCase();
        const EngineResults<Real> whole = engine.results();
        fillLanes(next, 1);
        engine.solveLoadCases();
        const std::string at = where + std::to_string(next) + " after them:";
        expectSameBits(whole.startShear, engine.batch.results(1).startShear, at + " start shear");
        expectSameBits(whole.endMoment, engine.batch.results(1).endMoment, at + " end moment");
        expectSameBits(whole.jointReaction, engine.batch.results(1).jointReaction, at + " reaction");
        firstCase = next + 1;
    }
}

TEST(LoadCaseBatch, WantedMembersGiveTheBitsOfTheirCaseSolvedAloneForThemInSingle) {
    expectWantedMembersSolveAsAlone<float>();
}

TEST(LoadCaseBatch, WantedMembersGiveTheBitsOfTheirCaseSolvedAloneForThemInDouble) {
    expectWantedMembersSolveAsAlone<double>();
}

}  // namespace
}  // namespace bridge
