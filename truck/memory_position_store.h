#pragma once
// Program A keeps the results of every position of a truck in memory: one
// row per position, sized once per truck. Each row joins the extremes of its
// points as it is stored, while it is still in the cache; the rows come in
// position order, so the extremes are those of a scan of every column.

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
    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override;
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(TruckEnvelope& envelope) override;

    const PositionResults& results() const { return results_; }

private:
    PositionResults results_;
    TruckEnvelope extremes_;  // of the positions stored so far
    EnvelopeRunParameters parameters_;
};

}  // namespace bridge
