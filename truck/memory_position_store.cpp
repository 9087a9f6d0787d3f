#include "truck/memory_position_store.h"

namespace bridge {

namespace {

// Each row joins the extremes as it is stored: the rows come in position
// order, so every point keeps the same first extremes as a scan of its
// column from the first position to the last.
void storeRow(int position, float at, const Table1<float>& values, Table2<float>& table,
              Table1<EnvelopeEntry>& extremes) {
    const int points = values.size();
    if (position == 1) {
        for (int k = 1; k <= points; ++k) {
            table(position, k) = values(k);
            startEntry(extremes(k), values(k), at);
        }
        return;
    }
    for (int k = 1; k <= points; ++k) {
        const float value = values(k);
        table(position, k) = value;
        EnvelopeEntry& entry = extremes(k);
        keepMaximum(entry, value, at);
        keepMinimum(entry, value, at);
    }
}

// Every row is written before it is read, so a table that already has the
// truck's shape is kept as it is rather than cleared.
void sizeTable(Table2<float>& table, int rows, int cols) {
    if (table.rows() != rows || table.cols() != cols) table.resize(rows, cols);
}

}  // namespace

void MemoryPositionStore::begin(int positionCount, const PositionRecord& shape,
                                const EnvelopeRunParameters& parameters) {
    parameters_ = parameters;
    sizeTable(results_.momentAtPosition, positionCount, shape.moments.size());
    sizeTable(results_.shearAtPosition, positionCount, shape.shears.size());
    sizeTable(results_.reactionAtPosition, positionCount, shape.reactions.size());
    extremes_.momentEnvelope.resize(shape.moments.size());
    extremes_.shearEnvelope.resize(shape.shears.size());
    extremes_.reactionEnvelope.resize(shape.reactions.size());
}

void MemoryPositionStore::store(int position, const PositionRecord& record) {
    const float at = truckPosition(position, parameters_);
    storeRow(position, at, record.moments, results_.momentAtPosition, extremes_.momentEnvelope);
    storeRow(position, at, record.shears, results_.shearAtPosition, extremes_.shearEnvelope);
    storeRow(position, at, record.reactions, results_.reactionAtPosition,
             extremes_.reactionEnvelope);
}

void MemoryPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    envelope.momentEnvelope = extremes_.momentEnvelope;
    envelope.shearEnvelope = extremes_.shearEnvelope;
    envelope.reactionEnvelope = extremes_.reactionEnvelope;
}

}  // namespace bridge
