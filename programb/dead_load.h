#pragma once
// The dead load: a uniform load on every member, loads at joints and further
// concentrated and partial uniform loads on members, read from the dead-load
// section, echoed, solved as one load case and printed in full. Loads are
// read positive downward and stored negated (upward positive) in the load
// case; kN and metres.

#include <string>
#include <vector>

#include "common/numeric.h"
#include "common/result_range.h"
#include "engine/analysis_engine.h"
#include "programb/analysis_context.h"

namespace bridge {

struct DeadJointLoad {
    Int16 joint = 0;
    float force = 0.0f;  // downward positive, as read
};

struct DeadConcentratedLoad {
    Int16 member = 0;
    float load = 0.0f;      // downward positive, as read
    float distance = 0.0f;  // from the member start
};

struct DeadPartialUniformLoad {
    Int16 member = 0;
    float intensity = 0.0f;  // downward positive, as read
    float start = 0.0f;      // from the member start
    float end = 0.0f;
};

struct DeadLoadSection {
    std::string displacementFlag;
    float uniformLoad = 0.0f;  // on every member, downward positive
    std::vector<DeadJointLoad> jointLoads;
    Int16 memberLoadCount = 0;
    std::vector<DeadConcentratedLoad> concentratedLoads;
    std::vector<DeadPartialUniformLoad> partialUniformLoads;
    LargestLoad largestLoad;  // named when the results overflow
};

// Writes the banner, reads the section and writes its echo. A type other
// than CONC or UNIF, a joint or member outside the model, more rows than a
// load table holds, a distance off its member or a partial load that ends
// before it starts stops the run with a message naming the entry.
DeadLoadSection readDeadLoadSection(ProgramBContext& context);

// The load case of the section: uniform rows for every member first, then
// the partial ones; concentrated rows; joint loads assigned, not added.
template <class Real>
void fillDeadLoadCase(AnalysisEngine<Real>& engine, const BridgeModel& model,
                      const MembersFile& members, const DeadLoadSection& section);

// fillDeadLoadCase, then the engine's solve of the load case.
template <class Real>
void solveDeadLoad(AnalysisEngine<Real>& engine, const BridgeModel& model,
                   const MembersFile& members, const DeadLoadSection& section);

void runDeadLoad(ProgramBContext& context, const MetricEngines& engines);

}  // namespace bridge
