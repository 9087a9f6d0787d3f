#pragma once
// Program A keeps no table of positions: each position's results join the
// extremes of their points as they are stored, and nothing reads a position
// again. The positions come in order, so every point keeps the same first
// extremes as a scan of its column over all positions would, and memory
// stays bounded by the result points whatever the number of positions.

#include "truck/running_extremes.h"
#include "truck/truck_envelope.h"

namespace bridge {

class MemoryPositionStore : public PositionStore {
public:
    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override;
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(TruckEnvelope& envelope) override;

protected:
    RunningEnvelope extremes_;  // of the positions stored so far
    EnvelopeRunParameters parameters_;
};

// The store of a batch run that asks for its results: the same extremes,
// each taking the values concurrent with it as it is stored (the positions
// collect them for this store only). A run without results never pays for
// them.
class ConcurrentMemoryPositionStore : public MemoryPositionStore {
public:
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(TruckEnvelope& envelope) override;
    bool takesConcurrentValues() const override { return true; }
};

}  // namespace bridge
