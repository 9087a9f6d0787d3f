#pragma once
// Program A keeps no table of positions: each position's results join the
// extremes of their points as they are stored, and nothing reads a position
// again; the concurrent values a batch run's results ask for are taken with
// each extreme as it is stored. The positions come in order, so every point
// keeps the same first extremes as a scan of its column over all positions
// would, and memory stays bounded by the result points whatever the number
// of positions.

#include "truck/truck_envelope.h"

namespace bridge {

class MemoryPositionStore : public PositionStore {
public:
    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override;
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(TruckEnvelope& envelope) override;

private:
    TruckEnvelope extremes_;  // of the positions stored so far
    EnvelopeRunParameters parameters_;
};

}  // namespace bridge
