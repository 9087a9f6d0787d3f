#pragma once
// Settlement of supports: each settled support is held at its imposed
// vertical displacement (upward positive, metres) by the penalty method, a
// very stiff restraint on its diagonal with the matching load; the other
// supports are held rigidly, springs act as springs. Solved as one load case
// and printed in full.

#include <string>
#include <vector>

#include "common/numeric.h"
#include "common/result_range.h"
#include "engine/analysis_engine.h"
#include "programb/analysis_context.h"

namespace bridge {

// The line that ends the report when a settlement names a joint that is not
// a support.
inline const std::string kSettlementNotASupport = "COMPONENT OF JOINT CHOSEN FOR SETTLEMENT IS NOT A SUPPORT";

// The factor on the diagonal term of a settled degree of freedom.
inline constexpr double kSettlementPenalty = 1e13;

struct Settlement {
    Int16 joint = 0;
    float amount = 0.0f;  // upward positive
    int line = 0;         // of the input data file, for messages
};

// The settlement section as read. `supported` is false when a settlement
// names a joint that is not a support: the reading ended there, with the
// message on the report and the console.
struct SettlementSection {
    std::string displacementFlag;
    std::string title;
    std::vector<Settlement> settlements;
    bool supported = true;
    LargestLoad largest;  // named when the results overflow
};

// Reads the section (label, displacement flag, title,
// count, the settlements) and echoes it, setting the context's settlement
// displacement flag.
SettlementSection readSettlementSection(ProgramBContext& context);

// A settlement listed at a spring support is imposed and the spring ignored:
// its constant is set to 0 in the model (settlement is program B's last
// analysis), so the reaction there is the force that holds the settlement.
// Returns the joints whose spring is dropped.
std::vector<int> dropSpringsAtSettlements(BridgeModel& model, const std::vector<Settlement>& settlements);

// The supports of the settlement load case on an assembled (not supported)
// stiffness: a spring adds its constant; a settled support gets the penalty
// and its load; every other support is held rigidly. The first entry naming
// a joint counts.
template <class Real>
void applySettlementSupports(AnalysisEngine<Real>& engine, const BridgeModel& model,
                             const std::vector<Settlement>& settlements);

// clearLoadCase, assembleStiffness, applySettlementSupports, factorStiffness,
// then the solve that keeps the loads on the settled supports.
template <class Real>
void solveSettlement(AnalysisEngine<Real>& engine, const BridgeModel& model,
                     const std::vector<Settlement>& settlements);

// Reads the section, echoes it, solves and prints. Returns false when a
// settlement names a joint that is not a support: the message is on the
// report and the run goes to program B's closing steps.
bool runSettlement(ProgramBContext& context, const MetricEngines& engines);

}  // namespace bridge
