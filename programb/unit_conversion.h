#pragma once
// Program B's change of units after the lane loading: the model and the
// MEMBERS records from kN and feet to kN and metres. The modulus goes back
// through 10.7639 (program A multiplied it by 92.9), so the round trip
// multiplies it by 92.9 x 10.7639, slightly less than 1000.

#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

inline constexpr float kModulusKnFt2ToMetric = 10.7639f;

void convertToMetric(BridgeModel& model, MembersFile& members);

}  // namespace bridge
