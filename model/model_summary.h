#pragma once
// The bridge model in plain words, for a check of the input data file: a
// line or more per part (titles, joints, spans, supports and springs,
// hinges, inertias, symmetry, result points), each headed by its name in a
// column of its own; and the bridge's part of the sketch. Values are in the
// units of the file (m, m^4, MPa, kN/m): `units` undoes the program's.

#include <string>
#include <vector>

#include "drawing/sketch_model.h"
#include "model/bridge_model.h"
#include "model/reading_style.h"

namespace bridge {

// The lines of one part: `heading` in its column, `text` wrapped after it.
std::vector<std::string> summaryLines(const std::string& heading, const std::string& text);

std::vector<std::string> describeBridge(const BridgeModel& model, const ModelUnits& units);

// Joint numbers as they run: "1, 4, 8, 11", "1 to 101 every 10th".
std::string jointList(const std::vector<int>& joints);

void sketchBridge(const BridgeModel& model, const ModelUnits& units, drawing::SketchModel& sketch);

}  // namespace bridge
