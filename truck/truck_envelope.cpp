/*
 * Steps one truck across the bridge and turns the results of its positions into envelopes.
 * runTruckEnvelope sizes a record and starts the store, the position loop fills that record once
 * per position and hands it over in order, and the store then finds the extremes. The record is
 * reused, so a store must take what it needs before store() returns. Deflection extremes bypass
 * the store and are joined as the positions go by.
 */
#include "truck/truck_envelope.h"

#include <algorithm>
#include <stdexcept>

#include "common/free_form.h"
#include "common/run_stop.h"
#include "truck/critical_placement.h"
#include "truck/deflection_envelope.h"
#include "truck/running_extremes.h"

namespace bridge {

namespace {

// The console heading of the position progress; the line stays open.
void writeProgressHeading(const EnvelopeRunParameters& parameters, Console& console) {
    console.endLine();
    console.writeLine("moving truck load");
    console.endLine();
    console.write(parameters.progressHeading);
}

// With an interval of 50 the numbers 50, 100, 150 follow the heading on its open line. The
// interval is a divisor, so it must not be 0.
void reportProgress(int position, const EnvelopeRunParameters& parameters, Console& console) {
    if (position % parameters.progressInterval == 0) console.write(freeForm(long{position}));
}

// Every position is a full analysis of the beam. Consecutive positions are
// solved side by side (AnalysisEngine::solveLoadCases), then taken one by
// one in position order, as if each had been solved alone. The concurrent
// values of a batch run's results and the deflections are loops of their
// own, so that a run without them does not even test for them at each
// position.
template <bool kConcurrentValues, bool kDeflections, class Real>
void runPositions(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                  const EnvelopeRunParameters& parameters, int positionCount, PositionRecord& record,
                  Table1<float>& axlePosition, PositionStore& store, Console& console,
                  PointDeflections<Real>* deflections, RunningExtremes& deflectionExtremes) {
    // A reference, not a copy: the axles must be placed in the engine's own batch for
    // solveLoadCases to find them, and the results are read back from the same lanes.
    LoadCaseBatch<Real>& batch = engine.batch;
    for (int first = 1; first <= positionCount; first += kLoadCaseLanes) {
        // The last batch may be short: if there were 4 lanes and 10 positions, batches would start
        // at 1, 5 and 9, and the last would hold 2.
        const int count = std::min(kLoadCaseLanes, positionCount - first + 1);
        engine.clearLoadCases(count);
        for (int k = 1; k <= count; ++k) {
            // Lane k holds position first + k - 1. axlePosition is overwritten for each lane, so
            // after this loop it describes only the last one; the steps after the solve work from
            // the load case instead.
            placeAxles(model, truck, first + k - 1, parameters, axlePosition, batch.loadCases(k));
        }
        // The deflections alone read the displacements.
        engine.solveLoadCases(kDeflections ? LaneDisplacements::copied : LaneDisplacements::notCopied);
        // A separate loop, because every lane must be loaded before the common solve and no result
        // exists until after it.
        for (int k = 1; k <= count; ++k) {
            const int p = first + k - 1;
            const LoadCase<Real>& loadCase = batch.loadCases(k);
            const EngineResults<Real>& results = batch.results(k);
            // Comes first for each position: collectConcurrentValues relies on it having run for
            // the same load case.
            collectPositionResults(model, loadCase, results, record);
            if constexpr (kConcurrentValues) {
                collectConcurrentValues(model, loadCase, results, record);
            }
            // Without deflections the pointer is null; the branch is then discarded at compile
            // time, so it is never followed.
            if constexpr (kDeflections) {
                deflections->collect(loadCase, results);
                // The extremes are kept against axle 1's coordinate, not the position number: at
                // one position per unit, p = 11 stands at 10.
                joinExtremes(p, truckPosition(p, parameters), deflections->values(), 0, deflectionExtremes);
            }
            store.store(p, record);
            reportProgress(p, parameters, console);
        }
    }
}

// Turns the store's run-time answer into a template argument. It is asked once per truck, so a
// store must not change its answer between positions.
template <bool kDeflections, class Real>
void runEveryPosition(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                      const EnvelopeRunParameters& parameters, int positionCount, PositionRecord& record,
                      Table1<float>& axlePosition, PositionStore& store, Console& console,
                      PointDeflections<Real>* deflections, RunningExtremes& deflectionExtremes) {
    if (store.takesConcurrentValues()) {
        runPositions<true, kDeflections>(model, engine, truck, parameters, positionCount, record, axlePosition,
                                         store, console, deflections, deflectionExtremes);
    } else {
        runPositions<false, kDeflections>(model, engine, truck, parameters, positionCount, record,
                                          axlePosition, store, console, deflections, deflectionExtremes);
    }
}

}  // namespace

// The deflection and critical tables are left out, since runTruckEnvelope fills or empties them
// for each truck according to its options.
void sizeTruckEnvelope(const BridgeModel& model, TruckEnvelope& envelope) {
    envelope.momentEnvelope.resize(model.pointCount);
    envelope.shearEnvelope.resize(model.shearPointCount);
    envelope.reactionEnvelope.resize(model.supportCount);
}

// The reaction tables are square, because each support's extreme keeps the reactions of all
// supports: 3 supports give 3 x 3 values per table.
void sizeConcurrentValues(int pointCount, int shearPointCount, int supportCount,
                          ConcurrentValues& c) {
    c.atMaxMoment.resize(pointCount);
    c.atMinMoment.resize(pointCount);
    c.momentAtMaxShear.resize(shearPointCount);
    c.momentAtMinShear.resize(shearPointCount);
    c.reactionsAtMaxReaction.resize(supportCount, supportCount);
    c.reactionsAtMinReaction.resize(supportCount, supportCount);
}

void sizePositionRecord(const BridgeModel& model, PositionRecord& record, bool concurrentValues) {
    record.moments.resize(model.pointCount);
    record.shears.resize(model.shearPointCount);
    record.reactions.resize(model.supportCount);
    record.doubleMoments.resize(model.pointCount);
    // The tables below stay unsized in this case, so such a record must not be passed to
    // collectConcurrentValues.
    if (!concurrentValues) return;
    record.shearLeftOfPoint.resize(model.pointCount);
    record.shearRightOfPoint.resize(model.pointCount);
    record.momentAtShearPoint.resize(model.shearPointCount);
    record.doubleShearLeftOfPoint.resize(model.pointCount);
    record.doubleShearRightOfPoint.resize(model.pointCount);
}

void requireBridgeFromZero(const BridgeModel& model, const std::string& analysis, const std::string& positions) {
    // The joint count is tested first, so jointX(1) is not read for a model without joints. The
    // comparison is exact: even a start at 0.001 stops the run.
    if (model.jointCount < 2 || model.jointX(1) != 0.0f) {
        throw RunStop(analysis + ": expected joint 1 at x = 0 (the " + positions +
                          " are measured from the left end at 0)",
                      {}, StopCause::badInput);
    }
}

template <class Real>
void runTruckEnvelope(const BridgeModel& model, AnalysisEngine<Real>& engine,
                      const TruckDefinition& truck, const EnvelopeRunParameters& parameters,
                      PositionStore& store, Console& console, TruckEnvelope& envelope,
                      const TruckDesignOptions& design) {
    // Positions and their tables, sized once for the truck.
    requireBridgeFromZero(model);
    // On a length of 100 with a truck of 30 and one position per unit this gives 132 positions; at
    // the last, axle 1 stands at 131 and the rearmost at 101, past the end.
    const int positionCount = countTruckPositions(model, truck, parameters);
    const bool concurrentValues = store.takesConcurrentValues();
    // A wrong pairing of options and store is a programming error, not bad input, hence
    // logic_error and not RunStop. It is raised before the store is started or any position
    // solved.
    if (design.criticalPlacement && !concurrentValues) {
        throw std::logic_error("critical placement needs a position store that keeps the concurrent values");
    }
    PositionRecord record;
    // Must precede store.begin, which receives the record as the shape of what it will be given.
    sizePositionRecord(model, record, concurrentValues);
    Table1<float> axlePosition(kMaxAxles);
    store.begin(positionCount, record, parameters);
    writeProgressHeading(parameters, console);
    if (design.deflections) {
        PointDeflections<Real> deflections(model, engine.members());
        RunningExtremes deflectionExtremes;
        deflectionExtremes.resize(model.pointCount);
        runEveryPosition<true>(model, engine, truck, parameters, positionCount, record, axlePosition, store,
                               console, &deflections, deflectionExtremes);
        envelope.deflectionEnvelope.resize(model.pointCount);
        deflectionExtremes.copyTo(0, envelope.deflectionEnvelope);
    } else {
        // The envelope is shared by successive trucks, so an empty table is assigned to drop any
        // deflections left by an earlier call.
        envelope.deflectionEnvelope = Table1<EnvelopeEntry>();
        RunningExtremes none;
        // The null pointer is cast because Real cannot be deduced from a bare nullptr.
        runEveryPosition<false>(model, engine, truck, parameters, positionCount, record, axlePosition, store,
                                console, static_cast<PointDeflections<Real>*>(nullptr), none);
    }
    // The extremes of every point.
    store.findEnvelopes(envelope);
    // Beside them, the extremes with an axle on each point.
    if (design.criticalPlacement) {
        // Needs findEnvelopes to have run, as a critical entry falls back on the stepped extreme
        // unless an axle on the point goes strictly beyond it.
        findCriticalExtremes(model, engine, truck, parameters, envelope);
    } else {
        envelope.critical = CriticalEnvelope();
    }
}

template void runTruckEnvelope(const BridgeModel&, AnalysisEngine<float>&, const TruckDefinition&,
                               const EnvelopeRunParameters&, PositionStore&, Console&,
                               TruckEnvelope&, const TruckDesignOptions&);
template void runTruckEnvelope(const BridgeModel&, AnalysisEngine<double>&, const TruckDefinition&,
                               const EnvelopeRunParameters&, PositionStore&, Console&,
                               TruckEnvelope&, const TruckDesignOptions&);

}  // namespace bridge
