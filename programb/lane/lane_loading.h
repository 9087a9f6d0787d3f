#pragma once
// Lane loading: a uniform lane load W on chosen spans together with one
// knife-edge load P, placed for the greatest positive moment in every span,
// the greatest negative moment at every interior support, the greatest
// shears beside and reactions at every support, and, when the engineer
// asks for them at the console, the greatest positive and negative moments
// at every joint.
//
// It runs before program B converts the model to metres: in kN and feet,
// on the model as program A handed it over, solving every load case through
// the stiffness program A factorised, in program A's real type. It reads
// the lane section of the input data file and prints in kN and metres.

#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/result_range.h"
#include "common/run_results.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "programb/program_b_counts.h"

namespace bridge {

// The answer to the question for the moments at every joint when the
// console is to ask it.
inline constexpr char kAskAtConsole = 0;

struct LaneContext {
    BridgeModel& model;          // kN and feet
    const MembersFile& members;  // lengths in feet
    InputChannel& input;
    ReportChannel& report;
    Console& console;
    ProgramBCounts& counts;      // marks the extent heading as printed
    // 'Y' or 'N' given by a batch run, or kAskAtConsole.
    char nodalMomentsAnswer = kAskAtConsole;
    RunResults* results = nullptr;  // records the tables; null: only printed
    // The lane load's envelopes at every result point go to the results too
    // (for load combinations), with its deflections when asked.
    bool pointEnvelopes = false;
    bool pointDeflections = false;
};

// The lane section as read: W in kN/m and P in kN.
struct LaneSection {
    float uniformLoad = 0.0f;
    float knifeEdgeLoad = 0.0f;
    LargestLoad largest;  // named when the results overflow
};

// Reads the lane section (a label, then W and P) and writes its echo. A
// label other than the section's is a warning on `console`; the longest
// span (m) weighs the loads for the overflow message.
LaneSection readLaneSection(InputChannel& input, ReportChannel& report, Console& console,
                            RunResults* results, double longestSpan);

// The lane section, its echo, the four envelope tables and the question
// "DO YOU WANT + & - MOMENTS AT INTERIOR NODES(Y/N)"; on "Y" the moments at
// every joint. `engine` holds program A's factor in its stiffness.
template <class Real>
void runLaneLoading(LaneContext& context, AnalysisEngine<Real>& engine);

extern template void runLaneLoading(LaneContext&, AnalysisEngine<float>&);
extern template void runLaneLoading(LaneContext&, AnalysisEngine<double>&);

}  // namespace bridge
