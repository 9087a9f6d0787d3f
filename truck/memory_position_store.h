#pragma once
// Program A keeps the results of every position of a truck in memory: one
// row per position, sized once per truck.

#include "common/table.h"
#include "truck/truck_envelope.h"

namespace bridge {

struct PositionResults {
    Table2<float> momentAtPosition;    // positionCount x pointCount
    Table2<float> shearAtPosition;     // positionCount x shearPointCount
    Table2<float> reactionAtPosition;  // positionCount x supportCount
};

class MemoryPositionStore : public PositionStore {
public:
    void begin(int positionCount, const PositionRecord& shape) override;
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(const EnvelopeRunParameters& parameters, TruckEnvelope& envelope) override;

    const PositionResults& results() const { return results_; }

private:
    PositionResults results_;
    int positionCount_ = 0;
};

}  // namespace bridge
