#pragma once
// The shear points of the bridge in order: joint 1, then every interior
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

// Calls visit(support, joint) for the supports 1..supportCount in joint order.
template <class Visit>
void walkSupports(const BridgeModel& model, Visit&& visit) {
    const TableView<const Int16> supportFlag = model.supportFlag.stretch(1, model.jointCount);
    int support = 0;
    for (int j = 1; j <= model.jointCount && support < model.supportCount; ++j) {
        if (supportFlag(j) != 0) visit(++support, j);
    }
}

}  // namespace bridge
