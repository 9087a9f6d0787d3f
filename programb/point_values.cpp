/*
 * Turns the end values of solved members into the moments, shears and displacements of the results
 * document. Joint values come straight from the member ends, since member j runs from joint j to
 * joint j + 1, while points inside a member go to the curve functions. Nothing is solved here, so
 * the load case must already be in the engine results.
 */
#include "programb/point_values.h"

#include <limits>

namespace bridge {

template <class Real>
PointValues<Real> jointValues(const BridgeModel& model, const EngineResults<Real>& r, int joint) {
    constexpr Real kBeyondTheBridge = std::numeric_limits<Real>::quiet_NaN();
    const int last = model.jointCount;
    PointValues<Real> v;
    v.moment = joint < last ? -r.startMoment(joint) : r.endMoment(last - 1);
    v.shearLeft = joint > 1 ? -r.endShear(joint - 1) : kBeyondTheBridge;
    v.shearRight = joint < last ? r.startShear(joint) : kBeyondTheBridge;
    // Each joint has two degrees of freedom, the vertical one first, so joint 3 reads displacement
    // 5.
    v.deflection = r.displacement(2 * joint - 1);
    return v;
}

template <class Real>
PointValues<Real> memberPointValues(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real distance) {
    PointValues<Real> v;
    v.moment = memberMomentAt(ends, loads, distance);
    v.shearLeft = memberShearLeftOf(ends, loads, distance);
    v.shearRight = memberShearRightOf(ends, loads, distance);
    v.deflection = memberDeflectionAt(ends, loads, distance);
    return v;
}

template <class Real>
Real shearAtPoint(const BridgeModel& model, const EngineResults<Real>& r, const ShearPoint& point) {
    if (point.side == ShearSide::kLastJoint) return -r.endShear(model.memberCount);
    // The member ending at joint j is j - 1, so this side needs a support with a member on its
    // left.
    if (point.side == ShearSide::kLeftOfSupport) return -r.endShear(point.joint - 1);
    return r.startShear(point.joint);
}

template PointValues<float> jointValues(const BridgeModel&, const EngineResults<float>&, int);
template PointValues<double> jointValues(const BridgeModel&, const EngineResults<double>&, int);
template PointValues<float> memberPointValues(const MemberEnds<float>&, const MemberLoads<float>&, float);
template PointValues<double> memberPointValues(const MemberEnds<double>&, const MemberLoads<double>&, double);
template float shearAtPoint(const BridgeModel&, const EngineResults<float>&, const ShearPoint&);
template double shearAtPoint(const BridgeModel&, const EngineResults<double>&, const ShearPoint&);

}  // namespace bridge
