#pragma once
// The continuous beam as every program sees it. Joints are numbered 1.. from
// the left; member m joins joint m to joint m + 1. Joint j has degree of
// freedom 2j - 1 (vertical displacement, upward positive) and 2j (rotation,
// counterclockwise positive).
//
// Units: program A and program B's lane loading keep kN and feet (inertia
// ft^4, modulus kN/ft^2, springs kN/ft); program B's later analyses and
// program C keep kN and metres. The engine converts nothing.

#include <string>

#include "common/numeric.h"
#include "common/table.h"

namespace bridge {

inline constexpr int kBandWidth = 4;

struct BridgeModel {
    std::string titleLine1;
    std::string titleLine2;

    Int16 jointCount = 0;
    Int16 hingeCount = 0;
    Int16 supportCount = 0;    // every supported joint, spring supports included
    Int16 springCount = 0;
    Int16 truckCount = 0;
    Int16 symmetryJoint = 0;   // == jointCount when the structure is not symmetrical
    std::string laneFlag;        // an analysis runs only when its flag is exactly "Y"
    std::string deadLoadFlag;
    std::string prestressFlag;
    std::string settlementFlag;
    Int16 intermediatePoints = 0;  // result points inside each member
    float elasticModulus = 0.0f;

    // Derived counts: the first four from jointCount and intermediatePoints
    // (setDerivedCounts), the next two from the supports (buildSpanTable,
    // model/input_reader.h).
    Int16 memberCount = 0;       // jointCount - 1
    Int16 pointCount = 0;        // intermediatePoints * memberCount + jointCount
    Int16 dofCount = 0;          // 2 * jointCount
    Int16 bandWidth = kBandWidth;
    Int16 shearPointCount = 0;   // every joint once, every interior support twice
    Int16 spanCount = 0;         // an overhang at either end counts as a span
    float totalLength = 0.0f;    // jointX(jointCount) - jointX(1)

    // How many coordinate lines and inertia groups the file gave: the echo
    // prints its model tables only when there was at least one.
    Int16 coordinateLineCount = 0;
    Int16 inertiaGroupCount = 0;

    Table1<float> jointX;            // 1..jointCount
    Table1<float> nodalInertia;      // 1..jointCount
    Table1<Int16> supportFlag;       // 1..jointCount, 1 at a support
    Table1<Int16> springFlag;        // 1..jointCount, 1 where listed among the springs
    Table1<float> springStiffness;   // 1..dofCount, only at 2j - 1 of a spring joint
    Table1<Int16> hingeMember;       // 1..hingeCount
    Table1<float> hingeRatio;        // 1..hingeCount, hinge distance / member length
    Table2<Int16> spanJoints;        // 1..spanCount x 1..2: first and last joint of a span
    // The banded global stiffness belongs to the engine (in the run's real type).
};

// memberCount, pointCount, dofCount and bandWidth from jointCount and
// intermediatePoints, as every program and every model built in memory
// derives them.
void setDerivedCounts(BridgeModel& model);

}  // namespace bridge
