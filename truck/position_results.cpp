// Moments, shears and reactions of one solved truck position.

#include <limits>

#include "common/numeric.h"
#include "truck/shear_points.h"
#include "truck/truck_envelope.h"

namespace bridge {

namespace {

// First moment point of member m: its start joint.
int firstPointOf(int member, int intermediatePoints) {
    return (member - 1) * (intermediatePoints + 1) + 1;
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
    // The points of every member: its start joint and its intermediate points.
    const TableView<Real> moment = moments.stretch(1, firstPointOf(nm + 1, ni) - 1);
    for (int m = 1; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        const Real atStart = -startMoment(m);
        moment(first) = atStart;
        if (ni == 0) continue;
        const Real shear = startShear(m);
        const Real d = (Real(x(m + 1)) - Real(x(m))) / parts;
        for (int j = 1; j <= ni; ++j) moment(first + j) = atStart + static_cast<Real>(j) * shear * d;
    }
    // The axle loads, row by row, on the points of their member at or right of them.
    if (ni > 0) {
        for (int row = 1; row <= loadCase.concLoadCount; ++row) {
            const TableView<const Real> axle = loadCase.concLoadTable.row(row);
            const int m = static_cast<int>(roundHalfEven(static_cast<float>(axle(1))));
            const Real load = axle(2);
            const Real a = axle(3);
            const int first = firstPointOf(m, ni);
            const TableView<Real> points = moments.stretch(first + 1, first + ni);
            const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / parts;
            for (int j = 1; j <= ni; ++j) {
                const Real xj = static_cast<Real>(j) * d;
                if (a <= xj) points(first + j) = points(first + j) + (xj - a) * load;
            }
        }
    }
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
                shear(point) = static_cast<float>(startShear(joint));
                break;
            case ShearSide::kLeftOfSupport:
                shear(point) = static_cast<float>(-endShear(joint - 1));
                break;
            case ShearSide::kLastJoint:
                shear(point) = static_cast<float>(-results.endShear(model.memberCount));
                break;
        }
    });
}

template <class Real>
void collectReactions(const BridgeModel& model, const EngineResults<Real>& results,
                      Table1<float>& reactions) {
    const TableView<const Real> jointReaction = results.jointReaction.stretch(1, model.jointCount);
    const TableView<float> reaction = reactions.stretch(1, model.supportCount);
    walkSupports(model, [&](int support, int joint) {
        reaction(support) = static_cast<float>(jointReaction(joint));
    });
}

// The moment point of a joint: its member's first point, the last point
// for the last joint.
int momentPointOfJoint(const BridgeModel& model, int joint) {
    return joint == model.jointCount ? model.pointCount : firstPointOf(joint, model.intermediatePoints);
}

// Beside every moment point. A joint takes the member end shears as the
// shear points do; an intermediate point the start shear of its member and
// the axle loads that statics of the member's left part puts left of it (an
// axle at a < x) or at and left of it (a <= x), at the x its moment uses.
template <class Real>
void collectShearsBesidePoints(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, PositionRecord& record) {
    constexpr float kNoMember = std::numeric_limits<float>::quiet_NaN();
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    const Real parts = static_cast<Real>(ni + 1);
    const TableView<const float> x = model.jointX.stretch(1, nm + 1);
    const TableView<const Real> startShear = results.startShear.stretch(1, nm);
    const TableView<const Real> endShear = results.endShear.stretch(1, nm);
    const TableView<float> left = record.shearLeftOfPoint.stretch(1, model.pointCount);
    const TableView<float> right = record.shearRightOfPoint.stretch(1, model.pointCount);
    // The member of every axle row, once per position; then, member by
    // member, the rows on it (most members carry none).
    const int rows = loadCase.concLoadCount;
    int rowMember[kLoadTableRows + 1];
    for (int row = 1; row <= rows; ++row) {
        rowMember[row] = static_cast<int>(roundHalfEven(static_cast<float>(loadCase.concLoadTable(row, 1))));
    }
    int rowsOnMember[kLoadTableRows];
    for (int m = 1; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        left(first) = m == 1 ? kNoMember : static_cast<float>(-endShear(m - 1));
        right(first) = static_cast<float>(startShear(m));
        if (ni == 0) continue;
        int onMember = 0;
        for (int row = 1; row <= rows; ++row) {
            if (rowMember[row] == m) rowsOnMember[onMember++] = row;
        }
        if (onMember == 0) {
            // No axle on the member: its shear is the start shear throughout.
            for (int j = 1; j <= ni; ++j) left(first + j) = right(first + j) = right(first);
            continue;
        }
        const Real d = (Real(x(m + 1)) - Real(x(m))) / parts;
        for (int j = 1; j <= ni; ++j) {
            const Real xj = static_cast<Real>(j) * d;
            Real shearLeft = startShear(m);
            Real shearRight = startShear(m);
            for (int i = 0; i < onMember; ++i) {
                const TableView<const Real> axle = loadCase.concLoadTable.row(rowsOnMember[i]);
                if (axle(3) < xj) shearLeft = shearLeft + axle(2);
                if (axle(3) <= xj) shearRight = shearRight + axle(2);
            }
            left(first + j) = static_cast<float>(shearLeft);
            right(first + j) = static_cast<float>(shearRight);
        }
    }
    left(model.pointCount) = static_cast<float>(-endShear(nm));
    right(model.pointCount) = kNoMember;
}

}  // namespace

template <class Real>
void collectConcurrentValues(const BridgeModel& model, const LoadCase<Real>& loadCase,
                             const EngineResults<Real>& results, PositionRecord& record) {
    collectShearsBesidePoints(model, loadCase, results, record);
    walkShearPoints(model, [&](int point, int joint, ShearSide) {
        record.momentAtShearPoint(point) = record.moments(momentPointOfJoint(model, joint));
    });
}

template void collectConcurrentValues(const BridgeModel&, const LoadCase<float>&,
                                      const EngineResults<float>&, PositionRecord&);
template void collectConcurrentValues(const BridgeModel&, const LoadCase<double>&,
                                      const EngineResults<double>&, PositionRecord&);

// In single precision the moments are computed straight into the record; in
// double they are computed in double and rounded once for keeping.
template <>
void collectPositionResults(const BridgeModel& model, const LoadCase<float>& loadCase,
                            const EngineResults<float>& results, PositionRecord& record) {
    collectMoments(model, loadCase, results, record.moments);
    collectShears(model, results, record.shears);
    collectReactions(model, results, record.reactions);
}

template <>
void collectPositionResults(const BridgeModel& model, const LoadCase<double>& loadCase,
                            const EngineResults<double>& results, PositionRecord& record) {
    collectMoments(model, loadCase, results, record.doubleMoments);
    for (int k = 1; k <= model.pointCount; ++k) {
        record.moments(k) = static_cast<float>(record.doubleMoments(k));
    }
    collectShears(model, results, record.shears);
    collectReactions(model, results, record.reactions);
}

}  // namespace bridge
