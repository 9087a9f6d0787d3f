#include "truck/truck_envelope.h"

#include <stdexcept>

#include "common/free_form.h"
#include "common/run_stop.h"
#include "truck/critical_placement.h"
#include "truck/deflection_envelope.h"

namespace bridge {

namespace {

// The console heading of the position progress; the line stays open.
void writeProgressHeading(const EnvelopeRunParameters& parameters, Console& console) {
    console.endLine();
    console.writeLine("moving truck load");
    console.endLine();
    console.write(parameters.progressHeading);
}

void reportProgress(int position, const EnvelopeRunParameters& parameters, Console& console) {
    if (position % parameters.progressInterval == 0) console.write(freeForm(long{position}));
}

// Every position is a full analysis of the beam. The concurrent values of
// a batch run's results and the deflections are loops of their own, so that
// a run without them does not even test for them at each position.
template <bool kConcurrentValues, bool kDeflections, class Real>
void runPositions(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                  const EnvelopeRunParameters& parameters, int positionCount, PositionRecord& record,
                  Table1<float>& axlePosition, PositionStore& store, Console& console,
                  PointDeflections<Real>* deflections, TruckEnvelope& envelope) {
    for (int p = 1; p <= positionCount; ++p) {
        engine.clearLoadCase();
        placeAxles(model, truck, p, parameters, axlePosition, engine.loadCase);
        engine.solveLoadCase();
        collectPositionResults(model, engine.loadCase, engine.results(), record);
        if constexpr (kConcurrentValues) {
            collectConcurrentValues(model, engine.loadCase, engine.results(), record);
        }
        if constexpr (kDeflections) {
            deflections->collect(engine.loadCase, engine.results());
            joinExtremes(p, truckPosition(p, parameters), deflections->values(), envelope.deflectionEnvelope);
        }
        store.store(p, record);
        reportProgress(p, parameters, console);
    }
}

template <bool kDeflections, class Real>
void runEveryPosition(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                      const EnvelopeRunParameters& parameters, int positionCount, PositionRecord& record,
                      Table1<float>& axlePosition, PositionStore& store, Console& console,
                      PointDeflections<Real>* deflections, TruckEnvelope& envelope) {
    if (store.takesConcurrentValues()) {
        runPositions<true, kDeflections>(model, engine, truck, parameters, positionCount, record, axlePosition,
                                         store, console, deflections, envelope);
    } else {
        runPositions<false, kDeflections>(model, engine, truck, parameters, positionCount, record,
                                          axlePosition, store, console, deflections, envelope);
    }
}

// The extreme search of one position over its points, calling atMax(k)
// and atMin(k) for every extreme of point k started or replaced.
template <class AtMax, class AtMin>
void joinTaking(int position, float at, const Table1<float>& values, Table1<EnvelopeEntry>& extremes,
                AtMax&& atMax, AtMin&& atMin) {
    const int points = values.size();
    const TableView<const float> value = values.all();
    const TableView<EnvelopeEntry> entry = extremes.stretch(1, points);
    if (position == 1) {
        for (int k = 1; k <= points; ++k) {
            startEntry(entry(k), value(k), at);
            atMax(k);
            atMin(k);
        }
        return;
    }
    // Most values replace nothing: the loop's own counting would be a fifth
    // of its work, so it goes four points a pass.
#pragma GCC unroll 4
    for (int k = 1; k <= points; ++k) {
        if (keepMaximum(entry(k), value(k), at)) atMax(k);
        if (keepMinimum(entry(k), value(k), at)) atMin(k);
    }
}

}  // namespace

void joinMomentExtremes(int position, float at, const Table1<float>& moments,
                        const Table1<float>& shearLeftOfPoint,
                        const Table1<float>& shearRightOfPoint, TruckEnvelope& envelope) {
    ConcurrentValues& c = envelope.concurrent;
    const auto shears = [&](int k) { return ShearsBesidePoint{shearLeftOfPoint(k), shearRightOfPoint(k)}; };
    joinTaking(position, at, moments, envelope.momentEnvelope,
               [&](int k) { c.atMaxMoment(k) = shears(k); },
               [&](int k) { c.atMinMoment(k) = shears(k); });
}

void joinShearExtremes(int position, float at, const Table1<float>& shears,
                       const Table1<float>& momentAtShearPoint, TruckEnvelope& envelope) {
    ConcurrentValues& c = envelope.concurrent;
    joinTaking(position, at, shears, envelope.shearEnvelope,
               [&](int k) { c.momentAtMaxShear(k) = momentAtShearPoint(k); },
               [&](int k) { c.momentAtMinShear(k) = momentAtShearPoint(k); });
}

void joinReactionExtremes(int position, float at, const Table1<float>& reactions,
                          TruckEnvelope& envelope) {
    ConcurrentValues& c = envelope.concurrent;
    const int supports = reactions.size();
    const auto copyRow = [&](Table2<float>& table, int k) {
        for (int i = 1; i <= supports; ++i) table(k, i) = reactions(i);
    };
    joinTaking(position, at, reactions, envelope.reactionEnvelope,
               [&](int k) { copyRow(c.reactionsAtMaxReaction, k); },
               [&](int k) { copyRow(c.reactionsAtMinReaction, k); });
}

void joinExtremes(int position, float at, const Table1<float>& values,
                  Table1<EnvelopeEntry>& extremes) {
    const auto nothing = [](int) {};
    joinTaking(position, at, values, extremes, nothing, nothing);
}

void sizeTruckEnvelope(const BridgeModel& model, TruckEnvelope& envelope) {
    envelope.momentEnvelope.resize(model.pointCount);
    envelope.shearEnvelope.resize(model.shearPointCount);
    envelope.reactionEnvelope.resize(model.supportCount);
}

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
    if (!concurrentValues) return;
    record.shearLeftOfPoint.resize(model.pointCount);
    record.shearRightOfPoint.resize(model.pointCount);
    record.momentAtShearPoint.resize(model.shearPointCount);
    record.doubleShearLeftOfPoint.resize(model.pointCount);
    record.doubleShearRightOfPoint.resize(model.pointCount);
}

void requireBridgeFromZero(const BridgeModel& model, const std::string& analysis, const std::string& positions) {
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
    const int positionCount = countTruckPositions(model, truck, parameters);
    const bool concurrentValues = store.takesConcurrentValues();
    if (design.criticalPlacement && !concurrentValues) {
        throw std::logic_error("critical placement needs a position store that keeps the concurrent values");
    }
    PositionRecord record;
    sizePositionRecord(model, record, concurrentValues);
    Table1<float> axlePosition(kMaxAxles);
    store.begin(positionCount, record, parameters);
    writeProgressHeading(parameters, console);
    if (design.deflections) {
        PointDeflections<Real> deflections(model, engine.members());
        envelope.deflectionEnvelope.resize(model.pointCount);
        runEveryPosition<true>(model, engine, truck, parameters, positionCount, record, axlePosition, store,
                               console, &deflections, envelope);
    } else {
        envelope.deflectionEnvelope = Table1<EnvelopeEntry>();
        runEveryPosition<false>(model, engine, truck, parameters, positionCount, record, axlePosition, store,
                                console, static_cast<PointDeflections<Real>*>(nullptr), envelope);
    }
    // The extremes of every point.
    store.findEnvelopes(envelope);
    // Beside them, the extremes with an axle on each point.
    if (design.criticalPlacement) {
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
