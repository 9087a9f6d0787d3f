/*
 * Builds a truck's envelope while its positions arrive: begin keeps the run parameters and sizes
 * the running extremes, store turns a position number into the truck's place and joins the record
 * there, and findEnvelopes hands the extremes over. Finding them empties the points, so begin must
 * run again before the next truck's first store.
 */
#include "truck/memory_position_store.h"

#include <utility>

namespace bridge {

void MemoryPositionStore::begin(int /*positionCount*/, const PositionRecord& shape,
                                const EnvelopeRunParameters& parameters) {
    parameters_ = parameters;
    sizeRunningEnvelope(shape, takesConcurrentValues(), extremes_);
}

void MemoryPositionStore::store(int position, const PositionRecord& record) {
    const float at = truckPosition(position, parameters_);
    joinEnvelopes(position, at, record, extremes_);
}

void MemoryPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    copyEnvelope(extremes_, envelope);
    extremes_.points = RunningExtremes();  // the next truck sizes its own
}

void ConcurrentMemoryPositionStore::store(int position, const PositionRecord& record) {
    const float at = truckPosition(position, parameters_);
    joinMomentExtremes(position, at, record.moments, record.shearLeftOfPoint,
                       record.shearRightOfPoint, extremes_);
    joinShearExtremes(position, at, record.shears, record.momentAtShearPoint, extremes_);
    joinReactionExtremes(position, at, record.reactions, extremes_);
}

void ConcurrentMemoryPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    copyEnvelope(extremes_, envelope);
    extremes_.points = RunningExtremes();
    // Moved, not copied, so the store's own tables are given up here and begin has to size them
    // again.
    envelope.concurrent = std::move(extremes_.concurrent);
}

}  // namespace bridge
