#pragma once
// The result points of the bridge in order. The shear points: joint 1, then every interior
// joint once (just right of it), or twice when it is a support (just left,
// then just right), then the last joint. The walk ends once the point before
// the last has been given, so a joint marked as a support after the counts
// were made never runs past the shear tables.

#include "model/bridge_model.h"

namespace bridge {

enum class ShearSide {
    kRightOfJoint,    // joint 1 or an unsupported interior joint: start of the member on the right
    kLeftOfSupport,   // end of the member on the left of an interior support
    kRightOfSupport,  // start of the member on the right of an interior support
    kLastJoint,       // end of the last member
};

// Calls visit(point, joint, side) for shear points 1..shearPointCount.
template <class Visit>
void walkShearPoints(const BridgeModel& model, Visit&& visit) {
    const int last = model.shearPointCount;
    const TableView<const Int16> supportFlag = model.supportFlag.stretch(1, model.jointCount);
    int point = 1;
    visit(point, 1, ShearSide::kRightOfJoint);
    for (int j = 2; j <= model.jointCount - 1 && point < last - 1; ++j) {
        if (supportFlag(j) == 0) {
            visit(++point, j, ShearSide::kRightOfJoint);
            continue;
        }
        visit(++point, j, ShearSide::kLeftOfSupport);
        if (point >= last - 1) break;
        visit(++point, j, ShearSide::kRightOfSupport);
    }
    visit(last, static_cast<int>(model.jointCount), ShearSide::kLastJoint);
}

// Calls visit(point, joint, x) for the moment points 1..pointCount: each
// member's start joint, then its intermediate points (joint 0) at x =
// start + span j / (intermediatePoints + 1) as the report prints them, last
// the last joint.
template <class Visit>
void walkMomentPoints(const BridgeModel& model, Visit&& visit) {
    const int ni = model.intermediatePoints;
    const float parts = static_cast<float>(ni + 1);
    int point = 0;
    for (int m = 1; m <= model.memberCount; ++m) {
        const float start = model.jointX(m);
        visit(++point, m, start);
        const float span = model.jointX(m + 1) - start;
        for (int j = 1; j <= ni; ++j) visit(++point, 0, start + span * static_cast<float>(j) / parts);
    }
    visit(static_cast<int>(model.pointCount), static_cast<int>(model.jointCount), model.jointX(model.jointCount));
}

// Calls visit(support, joint) for the supports 1..supportCount in joint order.
template <class Visit>
void walkSupports(const BridgeModel& model, Visit&& visit) {
    const TableView<const Int16> supportFlag = model.supportFlag.stretch(1, model.jointCount);
    const int joints = model.jointCount;
    const int supports = model.supportCount;
    // The count is tested at each support found, not at each joint: the
    // truck positions walk the supports once each.
    if (supports < 1) return;
    int support = 0;
    for (int j = 1; j <= joints; ++j) {
        if (supportFlag(j) == 0) continue;
        visit(++support, j);
        if (support == supports) return;
    }
}

}  // namespace bridge
