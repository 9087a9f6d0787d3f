#pragma once
// Program A's truck loading: every truck of the input data file in turn is
// read and echoed, moved across the bridge in one-foot steps and its
// envelopes printed. Runs after the stiffness has been assembled, supported
// and factored; the input channel stands at the first truck section and is
// left after the last one.

#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "truck/envelope_report.h"
#include "truck/truck_definition.h"
#include "truck/truck_envelope.h"

namespace bridge {

// Everything a truck loading run can vary: the echo, the stepping and the
// report. The defaults are program A's: kN and feet, one-foot steps,
// results in metres.
struct TruckLoadingStyle {
    TruckEchoStyle echo;
    EnvelopeRunParameters run;
    EnvelopeReportStyle report;
};

// Trucks 1..truckCount of the model, in the run's real type.
template <class Real>
void runTruckAnalysis(BridgeModel& model, AnalysisEngine<Real>& engine, InputChannel& input,
                      ReportChannel& report, Console& console);

}  // namespace bridge
