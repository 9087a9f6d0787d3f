#pragma once
// Truck loading: every truck of the input data file in turn is read and
// echoed, moved across the bridge and its envelopes printed. Runs after the
// stiffness has been assembled, supported and factored; the input channel
// stands at the first truck section and is left after the last one.

#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/run_results.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "truck/envelope_report.h"
#include "truck/truck_definition.h"
#include "truck/truck_envelope.h"

namespace bridge {

// Everything a truck loading run can vary: the echo, the stepping and the
// report. The defaults are program A's: kN and feet, one-foot steps,
// results in metres, no title before the first truck.
struct TruckLoadingStyle {
    TruckEchoStyle echo;
    EnvelopeRunParameters run;
    EnvelopeReportStyle report;
    // Written once, before the first truck: lines on the console, then on the report.
    std::vector<std::string> consoleTitle;
    std::vector<std::string> reportBanner;
};

// Trucks 1..truckCount of the model in `style`, each position's results
// kept by `store` until the truck's extremes are found; in the run's real
// type. Each truck's echo and tables are also recorded in `results`, when
// given; the store must then take the values concurrent with each extreme.
// `design` asks for what the results record beyond the report's tables
// (critical placement needs the results).
template <class Real>
void runTruckAnalysis(BridgeModel& model, AnalysisEngine<Real>& engine,
                      const TruckLoadingStyle& style, PositionStore& store, InputChannel& input,
                      ReportChannel& report, Console& console, RunResults* results = nullptr,
                      const TruckDesignOptions& design = TruckDesignOptions());

// Program A's: its style, the positions kept in memory, with the
// concurrent values when the tables are recorded.
template <class Real>
void runTruckAnalysis(BridgeModel& model, AnalysisEngine<Real>& engine, InputChannel& input,
                      ReportChannel& report, Console& console, RunResults* results = nullptr,
                      const TruckDesignOptions& design = TruckDesignOptions());

// What the command line's design options ask of the truck envelopes.
TruckDesignOptions truckDesignOptions(const DesignOptions& options);

// The influence lines on the grid of `style`, recorded in `results` in its
// units (--influence-lines).
template <class Real>
void runInfluenceLines(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckLoadingStyle& style,
                       RunResults& results);

}  // namespace bridge
