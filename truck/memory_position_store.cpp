#include "truck/memory_position_store.h"

namespace bridge {

namespace {

void storeRow(int position, const Table1<float>& values, Table2<float>& table) {
    for (int k = 1; k <= values.size(); ++k) table(position, k) = values(k);
}

// Every column is scanned from the first position on; the rows are taken in
// position order, which gives each column the same first extremes as a scan
// of that column alone.
void scanTable(const Table2<float>& table, int positionCount,
               const EnvelopeRunParameters& parameters, Table1<EnvelopeEntry>& entries) {
    const int points = table.cols();
    const float first = truckPosition(1, parameters);
    for (int k = 1; k <= points; ++k) startEntry(entries(k), table(1, k), first);
    for (int p = 2; p <= positionCount; ++p) {
        const float position = truckPosition(p, parameters);
        for (int k = 1; k <= points; ++k) {
            const float value = table(p, k);
            keepMaximum(entries(k), value, position);
            keepMinimum(entries(k), value, position);
        }
    }
}

}  // namespace

void MemoryPositionStore::begin(int positionCount, const PositionRecord& shape) {
    positionCount_ = positionCount;
    results_.momentAtPosition.resize(positionCount, shape.moments.size());
    results_.shearAtPosition.resize(positionCount, shape.shears.size());
    results_.reactionAtPosition.resize(positionCount, shape.reactions.size());
}

void MemoryPositionStore::store(int position, const PositionRecord& record) {
    storeRow(position, record.moments, results_.momentAtPosition);
    storeRow(position, record.shears, results_.shearAtPosition);
    storeRow(position, record.reactions, results_.reactionAtPosition);
}

void MemoryPositionStore::findEnvelopes(const EnvelopeRunParameters& parameters,
                                        TruckEnvelope& envelope) {
    scanTable(results_.momentAtPosition, positionCount_, parameters, envelope.momentEnvelope);
    scanTable(results_.shearAtPosition, positionCount_, parameters, envelope.shearEnvelope);
    scanTable(results_.reactionAtPosition, positionCount_, parameters, envelope.reactionEnvelope);
}

}  // namespace bridge
