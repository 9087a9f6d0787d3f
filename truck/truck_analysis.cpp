/*
 * Drives truck loading from the input data to the report: each truck is read and echoed, enveloped
 * and printed before the next one is read, so one truck definition and one set of envelope tables
 * are overwritten from truck to truck. The shorter overload only chooses the position store and
 * the default style, then hands over to the longer one. Influence lines take a path of their own
 * that needs no truck and ends in the results, not the report.
 */
#include "truck/truck_analysis.h"

#include "truck/influence_lines.h"
#include "truck/memory_position_store.h"

namespace bridge {

template <class Real>
void runTruckAnalysis(BridgeModel& model, AnalysisEngine<Real>& engine,
                      const TruckLoadingStyle& style, PositionStore& store, InputChannel& input,
                      ReportChannel& report, Console& console, RunResults* results,
                      const TruckDesignOptions& design) {
    // Returns ahead of the bridge check and the titles, so a model with no trucks writes nothing
    // here.
    if (model.truckCount <= 0) return;
    requireBridgeFromZero(model);
    for (const std::string& line : style.consoleTitle) console.writeLine(line);
    for (const std::string& line : style.reportBanner) report.writeLine(line);
    TruckDefinition truck;
    TruckEnvelope envelope;
    sizeTruckEnvelope(model, envelope);
    for (int ordinal = 1; ordinal <= model.truckCount; ++ordinal) {
        readTruckDefinition(ordinal, style.echo, input, report, truck, results);
        // Analysis and printing both run inside the callback, under this truck's number and
        // largest axle load. Reading stays outside because largestAxleLoad is complete only once
        // the truck has been read.
        stopOnOverflow(input, "truck " + std::to_string(ordinal), truck.largestAxleLoad, [&] {
            runTruckEnvelope(model, engine, truck, style.run, store, console, envelope, design);
            printTruckEnvelope(model, truck, envelope, style.report, report, results);
        });
    }
}

template <class Real>
void runTruckAnalysis(BridgeModel& model, AnalysisEngine<Real>& engine, InputChannel& input,
                      ReportChannel& report, Console& console, RunResults* results,
                      const TruckDesignOptions& design) {
    if (results != nullptr) {
        // Recorded tables include the concurrent values, so this branch needs the store that keeps
        // them; the plain store below serves a run that only prints.
        ConcurrentMemoryPositionStore store;
        runTruckAnalysis(model, engine, TruckLoadingStyle{}, store, input, report, console, results, design);
        return;
    }
    MemoryPositionStore store;
    runTruckAnalysis(model, engine, TruckLoadingStyle{}, store, input, report, console, results, design);
}

TruckDesignOptions truckDesignOptions(const DesignOptions& options) {
    TruckDesignOptions design;
    design.criticalPlacement = options.criticalPlacement;
    design.deflections = options.deflections;
    return design;
}

template <class Real>
void runInfluenceLines(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckLoadingStyle& style,
                       RunResults& results) {
    // The grid comes from style.run and the units from style.report; the lines themselves last
    // only for this call.
    InfluenceLines lines;
    computeInfluenceLines(model, engine, style.run, lines);
    recordInfluenceLines(model, lines, style.report, results);
}

// The template bodies are visible only in this source file, so each real type used elsewhere must
// be instantiated here.
template void runInfluenceLines(const BridgeModel&, AnalysisEngine<float>&, const TruckLoadingStyle&,
                                RunResults&);
template void runInfluenceLines(const BridgeModel&, AnalysisEngine<double>&, const TruckLoadingStyle&,
                                RunResults&);
template void runTruckAnalysis(BridgeModel&, AnalysisEngine<float>&, const TruckLoadingStyle&,
                               PositionStore&, InputChannel&, ReportChannel&, Console&,
                               RunResults*, const TruckDesignOptions&);
template void runTruckAnalysis(BridgeModel&, AnalysisEngine<double>&, const TruckLoadingStyle&,
                               PositionStore&, InputChannel&, ReportChannel&, Console&,
                               RunResults*, const TruckDesignOptions&);
template void runTruckAnalysis(BridgeModel&, AnalysisEngine<float>&, InputChannel&,
                               ReportChannel&, Console&, RunResults*, const TruckDesignOptions&);
template void runTruckAnalysis(BridgeModel&, AnalysisEngine<double>&, InputChannel&,
                               ReportChannel&, Console&, RunResults*, const TruckDesignOptions&);

}  // namespace bridge
