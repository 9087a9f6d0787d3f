/*
 * Fills in the counts that follow from jointCount and intermediatePoints; memberCount comes first
 * because pointCount is computed from it.
 */
#include "model/bridge_model.h"

namespace bridge {

void setDerivedCounts(BridgeModel& model) {
    model.memberCount = static_cast<Int16>(model.jointCount - 1);
    model.pointCount =
        static_cast<Int16>(model.intermediatePoints * model.memberCount + model.jointCount);
    model.dofCount = static_cast<Int16>(2 * model.jointCount);
    model.bandWidth = kBandWidth;
}

}  // namespace bridge
