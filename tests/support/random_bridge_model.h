#pragma once
// A bridge drawn at random (tests/support/random_bridges.h) built as
// program A holds it: the model in kN and feet with its member records, and
// its trucks as program A stores them.

#include "model/bridge_model.h"
#include "model/members_file.h"
#include "tests/support/random_bridges.h"
#include "truck/truck_definition.h"

namespace bridge::test {

void buildModel(const RandomBridge& bridge, BridgeModel& model, MembersFile& members);
TruckDefinition makeTruck(const RandomTruck& truck);

}  // namespace bridge::test
