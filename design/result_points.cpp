/*
 * Lays out a model's result points in one pass from left to right: the moment points are numbered
 * by a running counter, while the shared shear point and support walkers call back with their own
 * numbers. The table order is therefore the walk order.
 */
#include "design/result_points.h"

namespace bridge {

ResultPoints resultPointsOf(const BridgeModel& model) {
    ResultPoints points;
    const int ni = model.intermediatePoints;
    // With ni = 3 a member has 4 parts: a span of 20 gives distances 5, 10 and 15. The member's
    // end is left to the next member's start joint, and the last joint is added after the loop.
    const float parts = static_cast<float>(ni + 1);
    int point = 0;
    for (int m = 1; m <= model.memberCount; ++m) {
        points.moments.push_back({++point, m, 0, 0.0f, model.jointX(m)});
        const float start = model.jointX(m);
        const float span = model.jointX(m + 1) - start;
        // The distance as the truck envelope's statics take it, the x as its table prints it.
        const float step = span / parts;
        for (int j = 1; j <= ni; ++j) {
            points.moments.push_back(
                {++point, 0, m, static_cast<float>(j) * step, start + span * static_cast<float>(j) / parts});
        }
    }
    points.moments.push_back({++point, model.jointCount, 0, 0.0f, model.jointX(model.jointCount)});
    walkShearPoints(model, [&](int p, int joint, ShearSide side) {
        points.shears.push_back({p, joint, side, model.jointX(joint)});
    });
    walkSupports(model, [&](int support, int joint) {
        points.supports.push_back({support, joint, model.jointX(joint)});
    });
    return points;
}

bool isLeftOfJoint(ShearSide side) {
    return side == ShearSide::kLeftOfSupport || side == ShearSide::kLastJoint;
}

std::string sideMark(ShearSide side) {
    if (side == ShearSide::kLeftOfSupport) return "L";
    if (side == ShearSide::kRightOfSupport) return "R";
    return "";
}

}  // namespace bridge
