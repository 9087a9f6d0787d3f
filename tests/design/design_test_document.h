#pragma once
// A small results document for the design values' tests: two equal spans
// of 10 m (joints 1, 2, 3, all supports) with one intermediate point per
// member, so moment points 1..5 (joint 1, 5 m, joint 2, 15 m, joint 3),
// shear points 1..4 (right of 1, left and right of 2, left of 3) and
// supports 1..3. Its load effects are set by each test.

#include <vector>

#include "common/run_results.h"
#include "model/bridge_model.h"

namespace bridge::design_test {

// The bridge of the document, in metres.
BridgeModel twoSpanModel();

// The document with a model section and nothing analysed.
ResultsJson emptyDocument();

// One value per moment point (5), shear point (4) or support (3).
using Values = std::vector<float>;

// deadLoad/prestress/settlement pointEffects: moments, shears just left and
// right of each moment point, reactions.
void setPointEffects(ResultsJson& document, const char* section, const Values& moments, const Values& shearLeft,
                     const Values& shearRight, const Values& reactions);

// One truck's tables, front axle positions `at` for every extreme.
struct TruckTables {
    Values maxMoment, minMoment, maxShear, minShear, maxReaction, minReaction;
    float at = 0.0f;
};
void addTruck(ResultsJson& document, const TruckTables& truck);

// The lane loading's envelopes, the knife-edge load at `at` for every extreme.
void setLane(ResultsJson& document, const TruckTables& lane);

}  // namespace bridge::design_test
