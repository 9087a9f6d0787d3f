// Kept alone in its library: a test build links another definition, and
// this object must then have nothing else that would be linked in.
#include "model/hand_over_hook.h"

namespace bridge {

void showHandOver(HandOverSide /*side*/, const BridgeModel& /*model*/, const SharedState& /*state*/,
                  const InputChannel& /*input*/) {}

}  // namespace bridge
