#pragma once
// The effects of the dead load, the settlement and the prestressing at every
// result point (design/result_points.h), so that a load combination finds
// every effect where the truck envelopes give theirs. Recorded in the
// section of the analysis as "pointEffects": a table of rows per moment
// point {"point", "joint" (null at an intermediate point), "x", "moment",
// "shearLeft", "shearRight", "deflection"} in m, kN.m, kN and mm, and its
// "supports" {"joint", "x", "reaction"} in kN. Signs of the results
// document (programb/point_values.h); kN and metres.

#include <string>

#include "common/run_results.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "programb/analysis_context.h"

namespace bridge {

// From the load case `engine` solved last (its end forces, displacements
// and member loads), exactly between the joints; the reactions are the
// engine's.
template <class Real>
void recordPointEffects(RunResults& results, const std::string& section, const BridgeModel& model,
                        const MembersFile& members, const AnalysisEngine<Real>& engine);

// The secondary effects of prestressing for the 1000 kN jacking force, from
// the secondary moment at every joint: linear between joints, so each
// member has one shear, the slope of its moments, and a support's reaction
// is the step of the shear there (they balance: prestressing is no load).
// No deflection: the analysis gives none.
template <class Real>
void recordPrestressPointEffects(RunResults& results, const BridgeModel& model, const Table1<Real>& secondary);

// When the run asks for point effects: those of the load case the engines
// solved last, from double precision when `fromDouble` (a table of the
// report came from it, or the run has no single-precision engine), else from
// single precision.
void recordPointEffectsOf(ProgramBContext& context, const std::string& section, const MetricEngines& engines,
                          bool fromDouble);

}  // namespace bridge
