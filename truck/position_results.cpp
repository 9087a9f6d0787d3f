// Moments, shears and reactions of one solved truck position.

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
    for (int m = 1; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        const Real startMoment = -results.startMoment(m);
        moments(first) = startMoment;
        if (ni == 0) continue;
        const Real shear = results.startShear(m);
        const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / parts;
        for (int j = 1; j <= ni; ++j) {
            moments(first + j) = startMoment + static_cast<Real>(j) * shear * d;
        }
    }
    // The axle loads, row by row, on the points of their member at or right of them.
    if (ni > 0) {
        for (int row = 1; row <= loadCase.concLoadCount; ++row) {
            const int m =
                static_cast<int>(roundHalfEven(static_cast<float>(loadCase.concLoadTable(row, 1))));
            const Real load = loadCase.concLoadTable(row, 2);
            const Real a = loadCase.concLoadTable(row, 3);
            const int first = firstPointOf(m, ni);
            const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / parts;
            for (int j = 1; j <= ni; ++j) {
                const Real x = static_cast<Real>(j) * d;
                if (a <= x) moments(first + j) = moments(first + j) + (x - a) * load;
            }
        }
    }
    moments(model.pointCount) = results.endMoment(nm);
}

template <class Real>
void collectShears(const BridgeModel& model, const EngineResults<Real>& results,
                   Table1<float>& shears) {
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        switch (side) {
            case ShearSide::kRightOfJoint:
            case ShearSide::kRightOfSupport:
                shears(point) = static_cast<float>(results.startShear(joint));
                break;
            case ShearSide::kLeftOfSupport:
                shears(point) = static_cast<float>(-results.endShear(joint - 1));
                break;
            case ShearSide::kLastJoint:
                shears(point) = static_cast<float>(-results.endShear(model.memberCount));
                break;
        }
    });
}

template <class Real>
void collectReactions(const BridgeModel& model, const EngineResults<Real>& results,
                      Table1<float>& reactions) {
    walkSupports(model, [&](int support, int joint) {
        reactions(support) = static_cast<float>(results.jointReaction(joint));
    });
}

}  // namespace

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
