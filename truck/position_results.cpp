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
void collectMoments(const BridgeModel& model, const LoadCase& loadCase,
                    const EngineResults& results, Table1<float>& moments) {
    const int ni = model.intermediatePoints;
    const int nm = model.memberCount;
    const float parts = static_cast<float>(ni + 1);
    for (int m = 1; m <= nm; ++m) {
        const int first = firstPointOf(m, ni);
        const float startMoment = -results.startMoment(m);
        moments(first) = startMoment;
        if (ni == 0) continue;
        const float shear = results.startShear(m);
        const float d = (model.jointX(m + 1) - model.jointX(m)) / parts;
        for (int j = 1; j <= ni; ++j) {
            moments(first + j) = startMoment + static_cast<float>(j) * shear * d;
        }
    }
    // The axle loads, row by row, on the points of their member at or right of them.
    if (ni > 0) {
        for (int row = 1; row <= loadCase.concLoadCount; ++row) {
            const int m = static_cast<int>(roundHalfEven(loadCase.concLoadTable(row, 1)));
            const float load = loadCase.concLoadTable(row, 2);
            const float a = loadCase.concLoadTable(row, 3);
            const int first = firstPointOf(m, ni);
            const float d = (model.jointX(m + 1) - model.jointX(m)) / parts;
            for (int j = 1; j <= ni; ++j) {
                const float x = static_cast<float>(j) * d;
                if (a <= x) moments(first + j) = moments(first + j) + (x - a) * load;
            }
        }
    }
    moments(model.pointCount) = results.endMoment(nm);
}

void collectShears(const BridgeModel& model, const EngineResults& results,
                   Table1<float>& shears) {
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        switch (side) {
            case ShearSide::kRightOfJoint:
            case ShearSide::kRightOfSupport:
                shears(point) = results.startShear(joint);
                break;
            case ShearSide::kLeftOfSupport:
                shears(point) = -results.endShear(joint - 1);
                break;
            case ShearSide::kLastJoint:
                shears(point) = -results.endShear(model.memberCount);
                break;
        }
    });
}

void collectReactions(const BridgeModel& model, const EngineResults& results,
                      Table1<float>& reactions) {
    walkSupports(model, [&](int support, int joint) {
        reactions(support) = results.jointReaction(joint);
    });
}

}  // namespace

void collectPositionResults(const BridgeModel& model, const LoadCase& loadCase,
                            const EngineResults& results, PositionRecord& record) {
    collectMoments(model, loadCase, results, record.moments);
    collectShears(model, results, record.shears);
    collectReactions(model, results, record.reactions);
}

}  // namespace bridge
