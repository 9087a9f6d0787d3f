// The hand-over hook of the hand-over test's builds of ORVALDA1 and ORVALDA2
// (tests/handover_bin), linked in place of model/hand_over_hook.cpp. Each
// side writes what it holds to the working directory: ORVALDA1 the state it
// hands over to HANDOVER_A.txt, ORVALDA2 the state as its restored model
// holds it to HANDOVER_B.txt; every item as text, reals by their bit
// patterns, and the byte offset and line of the next item of the input
// data file.
#include <fstream>

#include "model/hand_over.h"
#include "model/hand_over_hook.h"

namespace bridge {

void showHandOver(HandOverSide side, const BridgeModel& model, const SharedState& state,
                  const InputChannel& input) {
    SharedState held = captureSharedState(model);
    held.stiffnessType = state.stiffnessType;
    held.stiffnessSingle = state.stiffnessSingle;
    held.stiffnessDouble = state.stiffnessDouble;
    std::ofstream out(side == HandOverSide::sent ? "HANDOVER_A.txt" : "HANDOVER_B.txt", std::ios::binary);
    out << describeSharedState(held) << describeNextItem(input);
}

}  // namespace bridge
