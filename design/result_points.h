#pragma once
// The result points of the truck tables, for every load effect that is
// given at them: moment points 1..pointCount (each member's start joint,
// then its intermediate points, last the last joint), shear points
// 1..shearPointCount (truck/shear_points.h), supports 1..supportCount in
// joint order. Positions are in the model's units at the time (feet in
// program A and program B's lane loading, metres after program B's
// conversion and in program C).

#include <string>
#include <vector>

#include "model/bridge_model.h"
#include "truck/shear_points.h"

namespace bridge {

struct MomentPoint {
    int point = 0;
    int joint = 0;         // 0 at an intermediate point
    int member = 0;        // an intermediate point's member; 0 at a joint
    float distance = 0.0f; // an intermediate point's distance from its member's start
    float x = 0.0f;        // from the left end, as the truck tables give it
};

struct ShearPoint {
    int point = 0;
    int joint = 0;
    ShearSide side = ShearSide::kRightOfJoint;
    float x = 0.0f;
};

struct SupportPoint {
    int support = 0;
    int joint = 0;
    float x = 0.0f;
};

struct ResultPoints {
    std::vector<MomentPoint> moments;  // [point - 1]
    std::vector<ShearPoint> shears;    // [point - 1]
    std::vector<SupportPoint> supports;  // [support - 1]
};

// The points of `model`. Its shear point count is derived here when the
// model does not carry it (program B's model, as handed over).
ResultPoints resultPointsOf(const BridgeModel& model);

// The moment point of a joint is the truck envelope's momentPointOfJoint
// (truck/truck_envelope.h).

// Whether the shear at a shear point is the one just left of its joint
// (the end of the member on the left) rather than just right of it.
bool isLeftOfJoint(ShearSide side);

// The side mark of the truck tables' shear rows: "L", "R" or "".
std::string sideMark(ShearSide side);

}  // namespace bridge
