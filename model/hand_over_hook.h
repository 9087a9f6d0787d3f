#pragma once
// What each side of the hand-over holds, shown to a test build: program A
// the state it hands over, program B the state as its restored model holds
// it, each with the position of the next item of the input data file.
//
// In the programs showing it does nothing. The hand-over test links its own
// definition of showHandOver in place of this one
// (tests/e2e/hand_over_dump.cpp), which writes what each side holds, so that
// the two can be compared byte for byte.

#include "common/input_channel.h"
#include "model/bridge_model.h"
#include "model/shared_state.h"

namespace bridge {

enum class HandOverSide { sent, received };

// `model` holds items 1 to 18 (captureSharedState), `state` the stiffness.
void showHandOver(HandOverSide side, const BridgeModel& model, const SharedState& state,
                  const InputChannel& input);

}  // namespace bridge
