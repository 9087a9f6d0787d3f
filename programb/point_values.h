#pragma once
// What one solved load case gives at the result points (design/result_points.h):
// the bending moment, the shears just left and right of a moment point, the
// vertical displacement; the shear at a shear point. Signs of the results
// document: moments positive for tension on the bottom, shears positive
// upward on the left side of a section, displacements upward positive.
//
// A joint takes the member end values as the truck tables do: the moment
// -startMoment of the member it starts (endMoment of the last member at the
// last joint), the shear left of it -endShear of the member on the left,
// right of it startShear of the member on the right (NaN beyond the ends of
// the bridge), the displacement of its vertical degree of freedom. An
// intermediate point takes its member's curve (engine/member_curve.h).

#include "design/result_points.h"
#include "engine/analysis_engine.h"
#include "engine/member_curve.h"
#include "model/bridge_model.h"

namespace bridge {

template <class Real>
struct PointValues {
    Real moment = Real(0);
    Real shearLeft = Real(0);
    Real shearRight = Real(0);
    Real deflection = Real(0);
};

template <class Real>
PointValues<Real> jointValues(const BridgeModel& model, const EngineResults<Real>& results, int joint);

// At `distance` from the start of the member whose ends and loads are given.
template <class Real>
PointValues<Real> memberPointValues(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real distance);

template <class Real>
Real shearAtPoint(const BridgeModel& model, const EngineResults<Real>& results, const ShearPoint& point);

}  // namespace bridge
