#include "truck/memory_position_store.h"

namespace bridge {

namespace {

// The first position starts both extremes of every point; a later one
// replaces an extreme only when strictly beyond it.
void joinExtremes(int position, float at, const Table1<float>& values,
                  Table1<EnvelopeEntry>& extremes) {
    const int points = values.size();
    if (position == 1) {
        for (int k = 1; k <= points; ++k) startEntry(extremes(k), values(k), at);
        return;
    }
    for (int k = 1; k <= points; ++k) {
        const float value = values(k);
        EnvelopeEntry& entry = extremes(k);
        keepMaximum(entry, value, at);
        keepMinimum(entry, value, at);
    }
}

}  // namespace

void MemoryPositionStore::begin(int /*positionCount*/, const PositionRecord& shape,
                                const EnvelopeRunParameters& parameters) {
    parameters_ = parameters;
    extremes_.momentEnvelope.resize(shape.moments.size());
    extremes_.shearEnvelope.resize(shape.shears.size());
    extremes_.reactionEnvelope.resize(shape.reactions.size());
}

void MemoryPositionStore::store(int position, const PositionRecord& record) {
    const float at = truckPosition(position, parameters_);
    joinExtremes(position, at, record.moments, extremes_.momentEnvelope);
    joinExtremes(position, at, record.shears, extremes_.shearEnvelope);
    joinExtremes(position, at, record.reactions, extremes_.reactionEnvelope);
}

void MemoryPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    envelope.momentEnvelope = extremes_.momentEnvelope;
    envelope.shearEnvelope = extremes_.shearEnvelope;
    envelope.reactionEnvelope = extremes_.reactionEnvelope;
}

}  // namespace bridge
