#pragma once
// A bridge built by hand for the truck tests: coordinates in feet, rigid
// or spring supports, one inertia throughout (so the member forces follow the
// three-moment equation of a beam of constant EI), the member records and
// a factored engine.

#include <utility>
#include <vector>

#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "truck/truck_definition.h"

namespace bridge::test {

struct BridgeLayout {
    std::vector<float> jointX;   // ft, joint 1 at 0
    std::vector<int> supports;   // rigidly supported joints
    int intermediatePoints = 0;
};

// Spring supports: joint (also listed among the supports), constant in kN/ft.
using SpringList = std::vector<std::pair<int, float>>;

class TruckTestBridge {
public:
    explicit TruckTestBridge(const BridgeLayout& layout, const SpringList& springs = {});

    BridgeModel model;
    MembersFile members;
    AnalysisEngine<float> engine;
};

// A truck set directly in its stored form: loads in kN as downward
// magnitudes listed from axle 1 (the rightmost) on, spacings in feet from
// axle 1 on.
TruckDefinition makeTruck(const std::string& direction, const std::vector<float>& loadsFromAxle1,
                          const std::vector<float>& spacingsFromAxle1);

}  // namespace bridge::test
