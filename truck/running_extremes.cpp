#include "truck/running_extremes.h"

namespace bridge {

void RunningExtremes::resize(int points) { columns_.resize(kMinPosition, points); }

void RunningExtremes::copyTo(int from, Table1<EnvelopeEntry>& entries) const {
    for (int k = 1; k <= entries.size(); ++k) {
        EnvelopeEntry& entry = entries(k);
        entry.maxValue = columns_(kMaxValue, from + k);
        entry.maxPosition = columns_(kMaxPosition, from + k);
        entry.minValue = columns_(kMinValue, from + k);
        entry.minPosition = columns_(kMinPosition, from + k);
    }
}

void sizeRunningEnvelope(const PositionRecord& shape, bool concurrentValues, RunningEnvelope& running) {
    running.shearsFrom = shape.moments.size();
    running.reactionsFrom = running.shearsFrom + shape.shears.size();
    running.points.resize(running.reactionsFrom + shape.reactions.size());
    if (concurrentValues) {
        sizeConcurrentValues(shape.moments.size(), shape.shears.size(), shape.reactions.size(),
                             running.concurrent);
    } else {
        running.concurrent = ConcurrentValues();
    }
}

void copyEnvelope(const RunningEnvelope& running, TruckEnvelope& envelope) {
    envelope.momentEnvelope.resize(running.shearsFrom);
    envelope.shearEnvelope.resize(running.reactionsFrom - running.shearsFrom);
    envelope.reactionEnvelope.resize(running.points.size() - running.reactionsFrom);
    running.points.copyTo(0, envelope.momentEnvelope);
    running.points.copyTo(running.shearsFrom, envelope.shearEnvelope);
    running.points.copyTo(running.reactionsFrom, envelope.reactionEnvelope);
}

namespace {

const auto nothing = [](int) {};

}  // namespace

void joinExtremes(int position, float at, const Table1<float>& values, int from, RunningExtremes& extremes) {
    extremes.join(position, at, values, from, nothing, nothing);
}

void joinEnvelopes(int position, float at, const PositionRecord& record, RunningEnvelope& running) {
    running.points.join(position, at, record.moments, 0, nothing, nothing);
    running.points.join(position, at, record.shears, running.shearsFrom, nothing, nothing);
    running.points.join(position, at, record.reactions, running.reactionsFrom, nothing, nothing);
}

void joinMomentExtremes(int position, float at, const Table1<float>& moments,
                        const Table1<float>& shearLeftOfPoint, const Table1<float>& shearRightOfPoint,
                        RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    const auto shears = [&](int k) { return ShearsBesidePoint{shearLeftOfPoint(k), shearRightOfPoint(k)}; };
    running.points.join(
        position, at, moments, 0, [&](int k) { c.atMaxMoment(k) = shears(k); },
        [&](int k) { c.atMinMoment(k) = shears(k); });
}

void joinShearExtremes(int position, float at, const Table1<float>& shears,
                       const Table1<float>& momentAtShearPoint, RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    running.points.join(
        position, at, shears, running.shearsFrom, [&](int k) { c.momentAtMaxShear(k) = momentAtShearPoint(k); },
        [&](int k) { c.momentAtMinShear(k) = momentAtShearPoint(k); });
}

void joinReactionExtremes(int position, float at, const Table1<float>& reactions, RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    const int supports = reactions.size();
    const auto copyRow = [&](Table2<float>& table, int k) {
        for (int i = 1; i <= supports; ++i) table(k, i) = reactions(i);
    };
    running.points.join(
        position, at, reactions, running.reactionsFrom, [&](int k) { copyRow(c.reactionsAtMaxReaction, k); },
        [&](int k) { copyRow(c.reactionsAtMinReaction, k); });
}

}  // namespace bridge
