#pragma once
// Program B's change of units after the lane loading: the model and the
// MEMBERS records from kN and feet to kN and metres, by the factors of
// model/units.h.

#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

void convertToMetric(BridgeModel& model, MembersFile& members);

}  // namespace bridge
