#pragma once
// One truck of the input data file in plain words, for a check of the file,
// and as the sketch draws it: its axles from the front, as the file lists
// them, loads in kN and spacings in m.

#include <string>

#include "drawing/sketch_model.h"
#include "truck/truck_definition.h"

namespace bridge {

// "1 "HS20-44 TRUCK", 3 axles moving left to right; from the front 35.6,
// 142.3, 142.3 kN, 4.27 and 4.27 m apart (8.54 m long)".
std::string describeTruck(int ordinal, const TruckDefinition& truck, const TruckEchoStyle& style);

drawing::SketchModel::Truck sketchTruck(const TruckDefinition& truck, const TruckEchoStyle& style);

}  // namespace bridge
