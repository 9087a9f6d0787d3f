#pragma once
// Program B's sections of the input data file in plain words, for a check
// of the file, and the dead load as the sketch of the model draws it. The
// model is in kN and metres (program B's after its change of units).

#include <string>
#include <vector>

#include "common/table.h"
#include "drawing/sketch_model.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "programb/dead_load.h"
#include "programb/lane/lane_loading.h"
#include "programb/result_report.h"
#include "programb/settlement.h"

namespace bridge {

std::vector<std::string> describeLaneSection(const LaneSection& section);
std::vector<std::string> describeDeadLoadSection(const DeadLoadSection& section, const DisplacementFlags& flags);
std::vector<std::string> describePrimaryMoments(const BridgeModel& model, const Table1<float>& primary);
std::vector<std::string> describeSettlementSection(const SettlementSection& section, const DisplacementFlags& flags);

void sketchDeadLoad(const BridgeModel& model, const MembersFile& members, const DeadLoadSection& section,
                    drawing::SketchModel& sketch);

}  // namespace bridge
