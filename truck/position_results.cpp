// Moments, shears and reactions of one solved truck position.

#include <limits>
#include <type_traits>

#include "common/result_range.h"
#include "common/simd_lanes.h"
#include "truck/shear_points.h"
#include "truck/truck_envelope.h"

namespace bridge {

namespace {

// First moment point of member m: its start joint.
int firstPointOf(int member, int intermediatePoints) {
    return (member - 1) * (intermediatePoints + 1) + 1;
}

// Every axle load on the intermediate points of its member, row by row:
// visit(point, x, a, load) for each point of the member at x from its start,
// the axle at a. The statics of the member's left part at a point take the
// loads with a <= x (at or left of it).
template <class Real, class Visit>
void walkAxlesOverPoints(const BridgeModel& model, const LoadCase<Real>& loadCase, Visit&& visit) {
    const int ni = model.intermediatePoints;
    if (ni == 0) return;
    const Real parts = static_cast<Real>(ni + 1);
    for (int row = 1; row <= loadCase.concLoadCount; ++row) {
        const TableView<const Real> axle = loadCase.concLoadTable.row(row);
        const int m = memberNumber(axle(1));
        const Real load = axle(2);
        const Real a = axle(3);
        const int first = firstPointOf(m, ni);
        // The checked joints hold m to 1..memberCount, so the points are the member's own.
        const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / parts;
        for (int j = 1; j <= ni; ++j) visit(first + j, static_cast<Real>(j) * d, a, load);
    }
}

// The moments of collectMoments below, before the axle loads, four members
// side by side: each lane is one member, with the scalar expressions of its
// start joint and its points; four passes over j..j + 3, turned from
// members by points into points by members, give each member's four
// points in a row. A last pass that ends at j = ni computes again, to the
// same bits, the points it shares with the pass before. Returns the first
// member left for the scalar loop.
template <class Real>
int collectMomentsOfFourMembers(const BridgeModel& model, const EngineResults<Real>& results,
                                const TableView<Real>& moment) {
    using Lanes = SimdLanes<Real>;
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    const TableView<const float> x = model.jointX.stretch(1, nm + 1);
    const TableView<const Real> startMoment = results.startMoment.stretch(1, nm);
    const TableView<const Real> startShear = results.startShear.stretch(1, nm);
    Lanes parts;
    splatSimdLanes(parts, static_cast<Real>(ni + 1));
    int m = 1;
    for (; m + kSimdLaneCount - 1 <= nm; m += kSimdLaneCount) {
        Lanes startMoments, shears;
        loadSimdLanes(startMoments, startMoment, m);
        loadSimdLanes(shears, startShear, m);
        SimdLanes<float> starts, ends;
        loadSimdLanes(starts, x, m);
        loadSimdLanes(ends, x, m + 1);
        const Lanes spacing = (__builtin_convertvector(ends, Lanes) - __builtin_convertvector(starts, Lanes)) / parts;
        const Lanes atStart = -startMoments;
        for (int i = 0; i < kSimdLaneCount; ++i) moment(firstPointOf(m + i, ni)) = atStart[i];
        const auto pointsFrom = [&](int j) {
            Lanes rows[kSimdLaneCount];
            for (int r = 0; r < kSimdLaneCount; ++r) {
                Lanes step;
                splatSimdLanes(step, static_cast<Real>(j + r));
                rows[r] = atStart + step * shears * spacing;
            }
            transposeSimdLanes(rows[0], rows[1], rows[2], rows[3]);
            for (int i = 0; i < kSimdLaneCount; ++i) storeSimdLanes(moment, firstPointOf(m + i, ni) + j, rows[i]);
        };
        int j = 1;
        for (; j + kSimdLaneCount - 1 <= ni; j += kSimdLaneCount) pointsFrom(j);
        if (j <= ni) pointsFrom(ni - kSimdLaneCount + 1);
    }
    return m;
}

// The joints from the start moments of their members, and the intermediate
// points from statics of the member's left part: the start moment, the start
// shear times the distance and every axle load to the left of the point.
template <class Real>
void collectMoments(const BridgeModel& model, const LoadCase<Real>& loadCase,
                    const EngineResults<Real>& results, Table1<Real>& moments) {
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    const Real parts = static_cast<Real>(ni + 1);
    const TableView<const float> x = model.jointX.stretch(1, nm + 1);
    const TableView<const Real> startMoment = results.startMoment.stretch(1, nm);
    const TableView<const Real> startShear = results.startShear.stretch(1, nm);
    // The j of the lanes: 1..4 in the first pass, four more in each next,
    // ni - 3..ni in a last pass; whole numbers, exact in every real type.
    using Lanes = SimdLanes<Real>;
    static_assert(kSimdLaneCount == 4);
    const Lanes firstSteps = {Real(1), Real(2), Real(3), Real(4)};
    Lanes laneCount;
    splatSimdLanes(laneCount, static_cast<Real>(kSimdLaneCount));
    const Lanes lastSteps = firstSteps + static_cast<Real>(ni - kSimdLaneCount);
    // The points of every member: its start joint and its intermediate points.
    const TableView<Real> moment = moments.stretch(1, firstPointOf(nm + 1, ni) - 1);
    int m = 1;
    if (ni >= kSimdLaneCount) m = collectMomentsOfFourMembers(model, results, moment);
    for (; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        const Real atStart = -startMoment(m);
        moment(first) = atStart;
        if (ni == 0) continue;
        const Real shear = startShear(m);
        const Real d = (Real(x(m + 1)) - Real(x(m))) / parts;
        if (ni < kSimdLaneCount) {
            for (int j = 1; j <= ni; ++j) moment(first + j) = atStart + static_cast<Real>(j) * shear * d;
            continue;
        }
        // The member's points four at a time, each lane the scalar
        // expression for its j; a last pass that ends at j = ni computes
        // again, to the same bits, the points it shares with the pass before.
        Lanes start, shears, spacing;
        splatSimdLanes(start, atStart);
        splatSimdLanes(shears, shear);
        splatSimdLanes(spacing, d);
        Lanes steps = firstSteps;
        int j = 1;
        for (; j + kSimdLaneCount - 1 <= ni; j += kSimdLaneCount) {
            storeSimdLanes(moment, first + j, Lanes(start + steps * shears * spacing));
            steps += laneCount;
        }
        if (j <= ni) {
            storeSimdLanes(moment, first + ni - kSimdLaneCount + 1, Lanes(start + lastSteps * shears * spacing));
        }
    }
    walkAxlesOverPoints(model, loadCase, [&](int point, Real xj, Real a, Real load) {
        if (a <= xj) moment(point) = moment(point) + (xj - a) * load;
    });
    moments(model.pointCount) = results.endMoment(nm);
}

template <class Real>
void collectShears(const BridgeModel& model, const EngineResults<Real>& results,
                   Table1<float>& shears) {
    // The walk gives joints 1..jointCount; the members of the joints before the last.
    const TableView<const Real> startShear = results.startShear.stretch(1, model.jointCount - 1);
    const TableView<const Real> endShear = results.endShear.stretch(1, model.jointCount - 1);
    const TableView<float> shear = shears.stretch(1, model.shearPointCount);
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        switch (side) {
            case ShearSide::kRightOfJoint:
            case ShearSide::kRightOfSupport:
                shear(point) = reportReal(startShear(joint));
                break;
            case ShearSide::kLeftOfSupport:
                shear(point) = reportReal(-endShear(joint - 1));
                break;
            case ShearSide::kLastJoint:
                shear(point) = reportReal(-results.endShear(model.memberCount));
                break;
        }
    });
}

}  // namespace

template <class Real>
void collectReactions(const BridgeModel& model, const EngineResults<Real>& results,
                      Table1<float>& reactions) {
    const TableView<const Real> jointReaction = results.jointReaction.stretch(1, model.jointCount);
    const TableView<float> reaction = reactions.stretch(1, model.supportCount);
    walkSupports(model, [&](int support, int joint) {
        reaction(support) = reportReal(jointReaction(joint));
    });
}

int momentPointOfJoint(const BridgeModel& model, int joint) {
    return joint == model.jointCount ? model.pointCount : firstPointOf(joint, model.intermediatePoints);
}

namespace {

// Beside every moment point. A joint takes the member end shears as the
// shear points do (NaN beyond the ends of the bridge); an intermediate point
// the start shear of its member and the axle loads that statics of the
// member's left part puts left of it (a < x) or at and left of it (a <= x),
// at the x its moment uses.
template <class Real>
void collectShearsBesidePoints(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, Table1<Real>& shearLeft,
                               Table1<Real>& shearRight) {
    constexpr Real kNoMember = std::numeric_limits<Real>::quiet_NaN();
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    const TableView<const Real> startShear = results.startShear.stretch(1, nm);
    const TableView<const Real> endShear = results.endShear.stretch(1, nm);
    const TableView<Real> left = shearLeft.stretch(1, model.pointCount);
    const TableView<Real> right = shearRight.stretch(1, model.pointCount);
    for (int m = 1; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        left(first) = m == 1 ? kNoMember : -endShear(m - 1);
        right(first) = startShear(m);
        for (int j = 1; j <= ni; ++j) left(first + j) = right(first + j) = startShear(m);
    }
    walkAxlesOverPoints(model, loadCase, [&](int point, Real xj, Real a, Real load) {
        if (a < xj) left(point) = left(point) + load;
        if (a <= xj) right(point) = right(point) + load;
    });
    left(model.pointCount) = -endShear(nm);
    right(model.pointCount) = kNoMember;
}

// The table a collection works in: the kept one in single precision; in
// double its double twin, rounded once for keeping.
template <class Real>
Table1<Real>& workTable(Table1<float>& kept, Table1<double>& twin) {
    if constexpr (std::is_same_v<Real, float>) {
        return kept;
    } else {
        return twin;
    }
}

// Kept as the report prints them: a value beyond its range throws
// ResultBeyondRange (the concurrent values, which the report does not
// print and which are NaN beyond the bridge, are kept as they are).
void keepPrinted(const Table1<float>& worked, Table1<float>& /*kept*/) { requireFitReport(worked); }

void keepPrinted(const Table1<double>& worked, Table1<float>& kept) {
    for (int k = 1; k <= kept.size(); ++k) kept(k) = reportReal(worked(k));
}

void keep(const Table1<float>& /*worked*/, Table1<float>& /*kept*/) {}

void keep(const Table1<double>& worked, Table1<float>& kept) {
    for (int k = 1; k <= kept.size(); ++k) kept(k) = static_cast<float>(worked(k));
}

}  // namespace

template <class Real>
void collectPositionResults(const BridgeModel& model, const LoadCase<Real>& loadCase,
                            const EngineResults<Real>& results, PositionRecord& record) {
    Table1<Real>& moments = workTable<Real>(record.moments, record.doubleMoments);
    collectMoments(model, loadCase, results, moments);
    keepPrinted(moments, record.moments);
    collectShears(model, results, record.shears);
    collectReactions(model, results, record.reactions);
}

template <class Real>
void collectConcurrentValues(const BridgeModel& model, const LoadCase<Real>& loadCase,
                             const EngineResults<Real>& results, PositionRecord& record) {
    Table1<Real>& left = workTable<Real>(record.shearLeftOfPoint, record.doubleShearLeftOfPoint);
    Table1<Real>& right = workTable<Real>(record.shearRightOfPoint, record.doubleShearRightOfPoint);
    collectShearsBesidePoints(model, loadCase, results, left, right);
    keep(left, record.shearLeftOfPoint);
    keep(right, record.shearRightOfPoint);
    walkShearPoints(model, [&](int point, int joint, ShearSide) {
        record.momentAtShearPoint(point) = record.moments(momentPointOfJoint(model, joint));
    });
}

template <class Real>
void collectInfluenceOrdinates(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, PositionRecord& record) {
    Table1<Real>& moments = workTable<Real>(record.moments, record.doubleMoments);
    collectMoments(model, loadCase, results, moments);
    keep(moments, record.moments);
    Table1<Real>& left = workTable<Real>(record.shearLeftOfPoint, record.doubleShearLeftOfPoint);
    Table1<Real>& right = workTable<Real>(record.shearRightOfPoint, record.doubleShearRightOfPoint);
    collectShearsBesidePoints(model, loadCase, results, left, right);
    keep(left, record.shearLeftOfPoint);
    keep(right, record.shearRightOfPoint);
    collectReactions(model, results, record.reactions);
}

// One point with the arithmetic of collectMoments and
// collectShearsBesidePoints, step for step, so that a position evaluated
// here gives the bits it gives there.
template <class Real>
PointValues collectPointValues(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, int point) {
    constexpr Real kNoMember = std::numeric_limits<Real>::quiet_NaN();
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    Real moment = Real(0);
    Real left = Real(0);
    Real right = Real(0);
    if (point == model.pointCount) {
        moment = results.endMoment(nm);
        left = -results.endShear(nm);
        right = kNoMember;
    } else {
        const int m = (point - 1) / (ni + 1) + 1;
        const int j = point - firstPointOf(m, ni);
        const Real atStart = -results.startMoment(m);
        if (j == 0) {
            moment = atStart;
            left = m == 1 ? kNoMember : -results.endShear(m - 1);
            right = results.startShear(m);
        } else {
            const Real parts = static_cast<Real>(ni + 1);
            const Real shear = results.startShear(m);
            const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / parts;
            moment = atStart + static_cast<Real>(j) * shear * d;
            left = right = shear;
            const Real xj = static_cast<Real>(j) * d;
            for (int row = 1; row <= loadCase.concLoadCount; ++row) {
                const TableView<const Real> axle = loadCase.concLoadTable.row(row);
                if (memberNumber(axle(1)) != m) continue;
                const Real load = axle(2);
                const Real a = axle(3);
                if (a <= xj) moment = moment + (xj - a) * load;
                if (a < xj) left = left + load;
                if (a <= xj) right = right + load;
            }
        }
    }
    PointValues values;
    values.moment = reportReal(moment);
    values.shearLeft = static_cast<float>(left);
    values.shearRight = static_cast<float>(right);
    return values;
}

template <class Real>
float collectShearAt(const BridgeModel& model, const EngineResults<Real>& results, int joint, ShearSide side) {
    switch (side) {
        case ShearSide::kRightOfJoint:
        case ShearSide::kRightOfSupport:
            return reportReal(results.startShear(joint));
        case ShearSide::kLeftOfSupport:
            return reportReal(-results.endShear(joint - 1));
        case ShearSide::kLastJoint:
            break;
    }
    return reportReal(-results.endShear(model.memberCount));
}

template void collectInfluenceOrdinates(const BridgeModel&, const LoadCase<float>&,
                                        const EngineResults<float>&, PositionRecord&);
template void collectInfluenceOrdinates(const BridgeModel&, const LoadCase<double>&,
                                        const EngineResults<double>&, PositionRecord&);
template PointValues collectPointValues(const BridgeModel&, const LoadCase<float>&, const EngineResults<float>&,
                                        int);
template PointValues collectPointValues(const BridgeModel&, const LoadCase<double>&,
                                        const EngineResults<double>&, int);
template float collectShearAt(const BridgeModel&, const EngineResults<float>&, int, ShearSide);
template float collectShearAt(const BridgeModel&, const EngineResults<double>&, int, ShearSide);
template void collectReactions(const BridgeModel&, const EngineResults<float>&, Table1<float>&);
template void collectReactions(const BridgeModel&, const EngineResults<double>&, Table1<float>&);

template void collectPositionResults(const BridgeModel&, const LoadCase<float>&,
                                     const EngineResults<float>&, PositionRecord&);
template void collectPositionResults(const BridgeModel&, const LoadCase<double>&,
                                     const EngineResults<double>&, PositionRecord&);
template void collectConcurrentValues(const BridgeModel&, const LoadCase<float>&,
                                      const EngineResults<float>&, PositionRecord&);
template void collectConcurrentValues(const BridgeModel&, const LoadCase<double>&,
                                      const EngineResults<double>&, PositionRecord&);

}  // namespace bridge
