#include "truck/memory_position_store.h"

namespace bridge {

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

void ConcurrentMemoryPositionStore::begin(int positionCount, const PositionRecord& shape,
                                          const EnvelopeRunParameters& parameters) {
    MemoryPositionStore::begin(positionCount, shape, parameters);
    sizeConcurrentValues(shape.moments.size(), shape.shears.size(), shape.reactions.size(),
                         extremes_.concurrent);
}

void ConcurrentMemoryPositionStore::store(int position, const PositionRecord& record) {
    const float at = truckPosition(position, parameters_);
    joinMomentExtremes(position, at, record.moments, record.shearLeftOfPoint,
                       record.shearRightOfPoint, extremes_);
    joinShearExtremes(position, at, record.shears, record.momentAtShearPoint, extremes_);
    joinReactionExtremes(position, at, record.reactions, extremes_);
}

void ConcurrentMemoryPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    MemoryPositionStore::findEnvelopes(envelope);
    envelope.concurrent = extremes_.concurrent;
}

}  // namespace bridge
