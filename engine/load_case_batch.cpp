// Load cases side by side: solveLoadCase's steps on a batch of load cases
// through the same factor, a lane per load case. The loads of each case are
// its own (its fixed-end actions are found case by case); from the
// equivalent joint loads on, every case takes the same operations in the
// same order, so the steps run over the cases in vector lanes, eight at a
// time on a processor with AVX (chosen when the program runs), four at a
// time otherwise. Each lane does the scalar operation of its own case (no
// reassociation, no fused multiply-add under -ffp-contract=off; a real
// times lanes multiplies every lane by that real), so its results are
// solveLoadCase's bit for bit.

#include <algorithm>
#include <array>
#include <utility>

#include "common/simd_lanes.h"
#include "engine/analysis_engine.h"

namespace bridge {

namespace {

constexpr int kLanes = kLoadCaseLanes;

// What the steps in lanes read and write; lane k of block b is column
// (b - 1) * kLanes + k of the batch's tables.
template <class Real>
struct LaneSolve {
    int dofCount = 0;
    int bandWidth = 0;
    int memberCount = 0;
    int jointCount = 0;
    TableRowsView<const Real> factor;        // 1..dofCount x bandWidth
    TableRowsView<const int> memberDofs;     // 1..memberCount x 4
    TableRowsView<const int> memberJoints;   // 1..memberCount x 2
    TableRowsView<const Real> kept;          // 1..memberCount x 16
    TableView<const Int16> support;          // 1..jointCount
    TableView<const float> spring;           // 1..2 jointCount
    bool springs = false;
    TableRowsView<Real> loads;               // 1..dofCount
    TableRowsView<Real> displacement;        // 1..dofCount
    TableRowsView<Real> fixedEnd;            // 1..memberCount, 4 blocks
    TableRowsView<Real> endForces;           // 1..memberCount, 4 blocks
    TableRowsView<Real> reaction;            // 1..jointCount
    // The members whose end forces are worked out, and whether the
    // reactions are (they sum every member's end shears).
    int firstMember = 1;
    int lastMember = 0;
    bool reactions = true;
};

// Lanes first..first + n - 1 of a row of lanes, and back.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void loadLanes(Lanes& lanes, const TableView<Real>& row, int first) {
    loadSimdLanes(lanes, TableView<const Real>(row), first);
}
template <class Lanes, class Real>
[[gnu::always_inline]] inline void storeLanes(const TableView<Real>& row, int first, const Lanes& lanes) {
    storeSimdLanes(row, first, lanes);
}

// addEquivalentJointLoads: column 4 is clockwise positive.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void addEquivalentJointLoads(const LaneSolve<Real>& s, int lane) {
    for (int m = 1; m <= s.memberCount; ++m) {
        const TableView<const int> dofs = s.memberDofs.row(m);
        const TableView<Real> fixedEnd = s.fixedEnd.row(m);
        Lanes load{}, action{};
        for (int c = 1; c <= 4; ++c) {
            const TableView<Real> row = s.loads.row(dofs(c));
            loadLanes(load, row, lane);
            loadLanes(action, fixedEnd, (c - 1) * kLanes + lane);
            storeLanes(row, lane, Lanes(c == 4 ? load - action : load + action));
        }
    }
}

// zeroSupportLoads.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void zeroSupportLoads(const LaneSolve<Real>& s, int lane) {
    const Lanes zero{};
    for (int j = 1; j <= s.jointCount; ++j) {
        const int r = 2 * j - 1;
        if (s.support(j) != 0 && !(s.spring(r) > 0.0f)) storeLanes(s.loads.row(r), lane, zero);
    }
}

// solveDisplacements' spreadForward and solveBackward.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void spreadForward(const TableView<const Real>& u, int k, int last,
                                                 const TableRowsView<Real>& x, int lane) {
    Lanes y{}, xi{};
    loadLanes(y, x.row(k), lane);
    y = u(1) * y;
    storeLanes(x.row(k), lane, y);
    for (int c = 2; c <= last; ++c) {
        const TableView<Real> row = x.row(k + c - 1);
        loadLanes(xi, row, lane);
        storeLanes(row, lane, Lanes(xi - u(c) * y));
    }
}

template <class Lanes, class Real>
[[gnu::always_inline]] inline void solveBackward(const TableView<const Real>& u, int i, int last,
                                                 const TableRowsView<Real>& x, int lane) {
    Lanes sum{}, xi{};
    loadLanes(sum, x.row(i), lane);
    for (int c = 2; c <= last; ++c) {
        loadLanes(xi, x.row(i + c - 1), lane);
        sum = sum - u(c) * xi;
    }
    storeLanes(x.row(i), lane, Lanes(u(1) * sum));
}

template <class Lanes, class Real>
[[gnu::always_inline]] inline void substitute(int n, int nb, const TableRowsView<const Real>& factor,
                                              const TableRowsView<Real>& x, int lane) {
    const int whole = n - nb + 1;
    for (int k = 1; k <= whole; ++k) spreadForward<Lanes>(factor.row(k), k, nb, x, lane);
    for (int k = std::max(whole + 1, 1); k <= n; ++k) spreadForward<Lanes>(factor.row(k), k, n - k + 1, x, lane);
    for (int i = n; i >= std::max(whole + 1, 1); --i) solveBackward<Lanes>(factor.row(i), i, n - i + 1, x, lane);
    for (int i = whole; i >= 1; --i) solveBackward<Lanes>(factor.row(i), i, nb, x, lane);
}

template <class Lanes, class Real>
[[gnu::always_inline]] inline void solveDisplacements(const LaneSolve<Real>& s, int lane) {
    // The joint loads are read for the last time: they are left cleared
    // for the next batch.
    Lanes b{};
    const Lanes zero{};
    for (int i = 1; i <= s.dofCount; ++i) {
        loadLanes(b, s.loads.row(i), lane);
        storeLanes(s.displacement.row(i), lane, b);
        storeLanes(s.loads.row(i), lane, zero);
    }
    if (s.bandWidth == kBandWidth) {
        substitute<Lanes>(s.dofCount, kBandWidth, s.factor, s.displacement, lane);  // every beam's band
    } else {
        substitute<Lanes>(s.dofCount, s.bandWidth, s.factor, s.displacement, lane);
    }
}

// computeMemberEndForces of the wanted members: force i is the sum over
// c = 1..4 of K(i, c) d(c), from 0, in that order. The fixed-end actions
// are read for the last time: they are left cleared for the next batch.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void computeMemberEndForces(const LaneSolve<Real>& s, int lane) {
    for (int m = s.firstMember; m <= s.lastMember; ++m) {
        const TableView<const Real> k = s.kept.row(m);
        const TableView<const int> dofs = s.memberDofs.row(m);
        const TableView<Real> fixedEnd = s.fixedEnd.row(m);
        const TableView<Real> forces = s.endForces.row(m);
        const Lanes zero{};
        Lanes d1{}, d2{}, d3{}, d4{};
        loadLanes(d1, s.displacement.row(dofs(1)), lane);
        loadLanes(d2, s.displacement.row(dofs(2)), lane);
        loadLanes(d3, s.displacement.row(dofs(3)), lane);
        loadLanes(d4, s.displacement.row(dofs(4)), lane);
        for (int i = 1; i <= 4; ++i) {
            Lanes action{};
            const Lanes f = Lanes{} + k(i) * d1 + k(4 + i) * d2 + k(8 + i) * d3 + k(12 + i) * d4;
            loadLanes(action, fixedEnd, (i - 1) * kLanes + lane);
            storeLanes(fixedEnd, (i - 1) * kLanes + lane, zero);
            storeLanes(forces, (i - 1) * kLanes + lane, Lanes(i == 4 ? f + action : f - action));
        }
    }
}

// The fixed-end actions of members first..last, whose end forces are not
// wanted, cleared for the next batch as the wanted ones are.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void clearFixedEndActions(const LaneSolve<Real>& s, int first, int last, int lane) {
    const Lanes zero{};
    for (int m = first; m <= last; ++m) {
        const TableView<Real> fixedEnd = s.fixedEnd.row(m);
        for (int i = 1; i <= 4; ++i) storeLanes(fixedEnd, (i - 1) * kLanes + lane, zero);
    }
}

// sumJointReactions, then applySpringReactions.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void computeReactions(const LaneSolve<Real>& s, int lane) {
    const Lanes zero{};
    for (int j = 1; j <= s.jointCount; ++j) storeLanes(s.reaction.row(j), lane, zero);
    Lanes reaction{}, shear{};
    for (int m = 1; m <= s.memberCount; ++m) {
        const TableView<const int> joints = s.memberJoints.row(m);
        const TableView<Real> forces = s.endForces.row(m);
        const TableView<Real> atStart = s.reaction.row(joints(1));
        loadLanes(reaction, atStart, lane);
        loadLanes(shear, forces, lane);
        storeLanes(atStart, lane, Lanes(reaction + shear));
        const TableView<Real> atEnd = s.reaction.row(joints(2));
        loadLanes(reaction, atEnd, lane);
        loadLanes(shear, forces, 2 * kLanes + lane);
        storeLanes(atEnd, lane, Lanes(reaction + shear));
    }
    if (!s.springs) return;
    for (int j = 1; j <= s.jointCount; ++j) {
        const int r = 2 * j - 1;
        const Real spring = s.spring(r);
        if (!(spring > Real(0))) continue;
        Lanes d{};
        loadLanes(d, s.displacement.row(r), lane);
        storeLanes(s.reaction.row(j), lane, Lanes(-spring * d));
    }
}

// The steps after the member loads, for every lane of the batch, n lanes a pass.
template <class Lanes, class Real>
[[gnu::always_inline]] inline void solveInLanes(const LaneSolve<Real>& given) {
    // A copy of its own: the stores of the lanes cannot change it, so its
    // views stay in registers.
    const LaneSolve<Real> s = given;
    constexpr int n = simdLaneCountOf<Lanes>;
    static_assert(kLanes % n == 0);
    for (int lane = 1; lane <= kLanes; lane += n) {
        addEquivalentJointLoads<Lanes>(s, lane);
        zeroSupportLoads<Lanes>(s, lane);
        solveDisplacements<Lanes>(s, lane);
        computeMemberEndForces<Lanes>(s, lane);
        clearFixedEndActions<Lanes>(s, 1, s.firstMember - 1, lane);
        clearFixedEndActions<Lanes>(s, s.lastMember + 1, s.memberCount, lane);
        if (s.reactions) computeReactions<Lanes>(s, lane);
    }
}

template <class Real>
void solveInNarrowLanes(const LaneSolve<Real>& s) {
    solveInLanes<SimdLanes<Real>>(s);
}

#if BRIDGE_WIDE_SIMD_LANES
template <class Real>
BRIDGE_WIDE_SIMD_TARGET void solveInWideLanes(const LaneSolve<Real>& s) {
    solveInLanes<WideSimdLanes<Real>>(s);
}
#endif

// The views of table `into` of the results of lanes 1..kLanes, rows 1..rows.
template <class Real, std::size_t... kLane>
std::array<TableView<Real>, kLanes> resultViews(Table1<EngineResults<Real>>& results,
                                                Table1<Real> EngineResults<Real>::*into, int rows,
                                                std::index_sequence<kLane...>) {
    return {(results(static_cast<int>(kLane) + 1).*into).stretch(1, rows)...};
}

// Rows 1..rows of block `block` of a table of lanes into table `into` of
// the results of lanes 1..count: four rows of four lanes at a time, turned
// from rows by lanes into lanes by rows, the rest one by one. Only copies.
template <class Real>
void spreadLanes(const Table2<Real>& lanes, int block, int rows, int count, Table1<EngineResults<Real>>& results,
                 Table1<Real> EngineResults<Real>::*into) {
    using Quad = SimdLanes<Real>;
    static_assert(kSimdLaneCount == 4 && kLanes % 4 == 0);
    if (rows < 1) return;
    const int offset = (block - 1) * kLanes;
    const TableRowsView<const Real> from = lanes.rows(1, rows);
    const std::array<TableView<Real>, kLanes> to =
        resultViews(results, into, rows, std::make_index_sequence<kLanes>());
    int r = 1;
    for (; r + 3 <= rows; r += 4) {
        for (int first = 1; first <= count; first += 4) {
            Quad q0, q1, q2, q3;
            loadSimdLanes(q0, from.row(r), offset + first);
            loadSimdLanes(q1, from.row(r + 1), offset + first);
            loadSimdLanes(q2, from.row(r + 2), offset + first);
            loadSimdLanes(q3, from.row(r + 3), offset + first);
            transposeSimdLanes(q0, q1, q2, q3);
            const Quad* lane[] = {&q0, &q1, &q2, &q3};
            for (int i = 0; i < 4 && first + i <= count; ++i) {
                storeSimdLanes(to[static_cast<std::size_t>(first + i - 1)], r, *lane[i]);
            }
        }
    }
    for (; r <= rows; ++r) {
        const TableView<const Real> row = from.row(r);
        for (int k = 1; k <= count; ++k) to[static_cast<std::size_t>(k - 1)](r) = row(offset + k);
    }
}

// Rows first..last of block `block` into table `into` of the results of
// lanes 1..count, one by one: the few members a batch wants.
template <class Real>
void copyLanes(const Table2<Real>& lanes, int block, int first, int last, int count,
               Table1<EngineResults<Real>>& results, Table1<Real> EngineResults<Real>::*into) {
    const int offset = (block - 1) * kLanes;
    for (int k = 1; k <= count; ++k) {
        Table1<Real>& to = results(k).*into;
        for (int r = first; r <= last; ++r) to(r) = lanes(r, offset + k);
    }
}

}  // namespace

template <class Real>
LoadCaseBatch<Real>::LoadCaseBatch(const BridgeModel& model) {
    loadCases.resize(kLanes);
    EngineResults<Real> sized;
    sizeEngineResults(model, sized);
    results.resize(kLanes, sized);
    jointLoads.resize(model.dofCount, kLanes);
    displacement.resize(model.dofCount, kLanes);
    fixedEndActions.resize(model.memberCount, 4 * kLanes);
    endForces.resize(model.memberCount, 4 * kLanes);
    jointReaction.resize(model.jointCount, kLanes);
}

template <class Real>
void AnalysisEngine<Real>::clearLoadCases(int count) {
    if (count < 1 || count > kLanes) throwTableIndexError(count, kLanes);
    if (!batch.sized()) batch = LoadCaseBatch<Real>(model_);
    batch.count = count;
    // Every lane's loads, so that a lane without a load case solves for
    // none; a solve leaves them cleared.
    if (!batch.loadsCleared) {
        batch.jointLoads.fill(Real(0));
        batch.fixedEndActions.fill(Real(0));
    }
    batch.loadsCleared = false;
    for (int k = 1; k <= count; ++k) clearLoads(batch.loadCases(k));
}

template <class Real>
void AnalysisEngine<Real>::solveLoadCases(LaneDisplacements displacements, EndForcesWanted wanted) {
    if (!memberTermsKept_) keepEveryMemberTerms();
    // addMemberLoads' passes 1 and 2, case by case: where the loads stand is each case's own.
    for (int k = 1; k <= batch.count; ++k) {
        const FixedEndColumns<Real> into{batch.fixedEndActions, kLanes, k};
        addUniformLoads(batch.loadCases(k), into);
        addConcentratedLoads(batch.loadCases(k), into);
    }
    const int memberCount = model_.memberCount;
    const int jointCount = model_.jointCount;
    const int dofCount = model_.dofCount;
    const int bandWidth = model_.bandWidth;
    if (bandWidth > stiffness.cols()) throwTableIndexError(bandWidth, stiffness.cols());
    const bool everyMember = wanted.everyMember();
    const int firstMember = everyMember ? 1 : wanted.firstMember;
    const int lastMember = everyMember ? memberCount : wanted.lastMember;
    if (firstMember < 1) throwTableIndexError(firstMember, memberCount);
    if (lastMember > memberCount) throwTableIndexError(lastMember, memberCount);
    const LaneSolve<Real> s{dofCount,
                            bandWidth,
                            memberCount,
                            jointCount,
                            stiffness.rows(1, dofCount),
                            keptDofs_.rows(1, memberCount),
                            keptJoints_.rows(1, memberCount),
                            keptStiffness_.rows(1, memberCount),
                            model_.supportFlag.stretch(1, jointCount),
                            model_.springStiffness.stretch(1, 2 * jointCount),
                            model_.springCount != 0,
                            batch.jointLoads.rows(1, dofCount),
                            batch.displacement.rows(1, dofCount),
                            batch.fixedEndActions.rows(1, memberCount),
                            batch.endForces.rows(1, memberCount),
                            batch.jointReaction.rows(1, jointCount),
                            firstMember,
                            lastMember,
                            everyMember};
    // Pass 3, zeroSupportLoads, solveDisplacements, computeEndForces.
#if BRIDGE_WIDE_SIMD_LANES
    if (wideSimdLanesRun()) {
        solveInWideLanes(s);
    } else {
        solveInNarrowLanes(s);
    }
#else
    solveInNarrowLanes(s);
#endif
    // As applySpringReactions: the spring-supported joints count as supports from here on.
    if (everyMember && model_.springCount != 0) {
        for (int j = 1; j <= jointCount; ++j) {
            if (model_.springStiffness(2 * j - 1) > 0.0f) model_.supportFlag(j) = 1;
        }
    }
    const int count = batch.count;
    batch.loadsCleared = true;
    if (displacements == LaneDisplacements::copied) {
        spreadLanes(batch.displacement, 1, dofCount, count, batch.results, &EngineResults<Real>::displacement);
    }
    const auto spreadEndForces = [&](int block, Table1<Real> EngineResults<Real>::*into) {
        if (everyMember) {
            spreadLanes(batch.endForces, block, memberCount, count, batch.results, into);
        } else {
            copyLanes(batch.endForces, block, firstMember, lastMember, count, batch.results, into);
        }
    };
    spreadEndForces(1, &EngineResults<Real>::startShear);
    spreadEndForces(2, &EngineResults<Real>::startMoment);
    spreadEndForces(3, &EngineResults<Real>::endShear);
    spreadEndForces(4, &EngineResults<Real>::endMoment);
    if (everyMember) {
        spreadLanes(batch.jointReaction, 1, jointCount, count, batch.results, &EngineResults<Real>::jointReaction);
    }
}

template struct LoadCaseBatch<float>;
template struct LoadCaseBatch<double>;
template void AnalysisEngine<float>::clearLoadCases(int);
template void AnalysisEngine<double>::clearLoadCases(int);
template void AnalysisEngine<float>::solveLoadCases(LaneDisplacements, EndForcesWanted);
template void AnalysisEngine<double>::solveLoadCases(LaneDisplacements, EndForcesWanted);

}  // namespace bridge
