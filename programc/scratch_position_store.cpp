#include "programc/scratch_position_store.h"

#include "common/free_form.h"

namespace bridge {

namespace {

// Every record of the file in position order, joined into the extremes of
// its points.
void readBack(RawRealFile& file, int positionCount, const EnvelopeRunParameters& parameters,
              Table1<float>& record, Table1<EnvelopeEntry>& extremes) {
    file.setPosition(1);
    for (int p = 1; p <= positionCount; ++p) {
        file.readReals(record);
        joinExtremes(p, truckPosition(p, parameters), record, extremes);
    }
}

// Two empty lines and the heading of a reading back; the line stays open
// for the point numbers.
void writeFindingHeading(Console& console, const std::string& heading) {
    console.endLine();
    console.endLine();
    console.write(heading);
}

// The numbers of the points whose extremes are found, every fifth one.
void writePointProgress(Console& console, int pointCount) {
    for (int i = 5; i <= pointCount; i += 5) console.write(freeForm(i));
}

}  // namespace

ScratchPositionStore::ScratchPositionStore(Console& console) : console_(console) {}

ScratchPositionStore::~ScratchPositionStore() {
    // A run that stopped on the way leaves no scratch file behind.
    if (created_) closeAndDelete();
}

void ScratchPositionStore::open() {
    created_ = true;
    momentFile_.create(kMomentFileName);
    shearFile_.create(kShearFileName);
    reactionFile_.create(kReactionFileName);
}

void ScratchPositionStore::closeAndDelete() {
    created_ = false;
    momentFile_.closeAndDelete();
    shearFile_.closeAndDelete();
    reactionFile_.closeAndDelete();
}

void ScratchPositionStore::begin(int positionCount, const PositionRecord& shape,
                                 const EnvelopeRunParameters& parameters) {
    positionCount_ = positionCount;
    parameters_ = parameters;
    momentRecord_.resize(shape.moments.size());
    shearRecord_.resize(shape.shears.size());
    reactionRecord_.resize(shape.reactions.size());
}

void ScratchPositionStore::store(int /*position*/, const PositionRecord& record) {
    momentFile_.writeReals(record.moments);
    shearFile_.writeReals(record.shears);
    reactionFile_.writeReals(record.reactions);
}

void ScratchPositionStore::finishWriting() {
    momentFile_.flush();
    shearFile_.flush();
    reactionFile_.flush();
}

void ScratchPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    finishWriting();
    writeFindingHeading(console_, "      finding max. & min. moments ");
    readBack(momentFile_, positionCount_, parameters_, momentRecord_, envelope.momentEnvelope);
    writePointProgress(console_, momentRecord_.size());
    writeFindingHeading(console_, "      finding max. & min. shears ");
    readBack(shearFile_, positionCount_, parameters_, shearRecord_, envelope.shearEnvelope);
    writePointProgress(console_, shearRecord_.size());
    writeFindingHeading(console_, "      finding reactions ");
    readBack(reactionFile_, positionCount_, parameters_, reactionRecord_,
             envelope.reactionEnvelope);
}

ConcurrentScratchPositionStore::~ConcurrentScratchPositionStore() { concurrentFile_.closeAndDelete(); }

void ConcurrentScratchPositionStore::closeAndDelete() {
    ScratchPositionStore::closeAndDelete();
    concurrentFile_.closeAndDelete();
}

void ConcurrentScratchPositionStore::begin(int positionCount, const PositionRecord& shape,
                                           const EnvelopeRunParameters& parameters) {
    ScratchPositionStore::begin(positionCount, shape, parameters);
    if (!concurrentFile_.isOpen()) concurrentFile_.create(kConcurrentFileName);
    shearLeftRecord_.resize(shape.moments.size());
    shearRightRecord_.resize(shape.moments.size());
    momentAtShearRecord_.resize(shape.shears.size());
}

void ConcurrentScratchPositionStore::store(int position, const PositionRecord& record) {
    ScratchPositionStore::store(position, record);
    concurrentFile_.writeReals(record.shearLeftOfPoint);
    concurrentFile_.writeReals(record.shearRightOfPoint);
    concurrentFile_.writeReals(record.momentAtShearPoint);
}

// Record p of the fourth file.
void ConcurrentScratchPositionStore::readConcurrentRecord() {
    concurrentFile_.readReals(shearLeftRecord_);
    concurrentFile_.readReals(shearRightRecord_);
    concurrentFile_.readReals(momentAtShearRecord_);
}

// One pass over the positions per file, each record joined with the
// concurrent values of the same position.
void ConcurrentScratchPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    finishWriting();
    concurrentFile_.flush();
    sizeConcurrentValues(momentRecord_.size(), shearRecord_.size(), reactionRecord_.size(),
                         envelope.concurrent);
    writeFindingHeading(console_, "      finding max. & min. moments ");
    momentFile_.setPosition(1);
    concurrentFile_.setPosition(1);
    for (int p = 1; p <= positionCount_; ++p) {
        momentFile_.readReals(momentRecord_);
        readConcurrentRecord();
        joinMomentExtremes(p, truckPosition(p, parameters_), momentRecord_, shearLeftRecord_,
                           shearRightRecord_, envelope);
    }
    writePointProgress(console_, momentRecord_.size());
    writeFindingHeading(console_, "      finding max. & min. shears ");
    shearFile_.setPosition(1);
    concurrentFile_.setPosition(1);
    for (int p = 1; p <= positionCount_; ++p) {
        shearFile_.readReals(shearRecord_);
        readConcurrentRecord();
        joinShearExtremes(p, truckPosition(p, parameters_), shearRecord_, momentAtShearRecord_, envelope);
    }
    writePointProgress(console_, shearRecord_.size());
    writeFindingHeading(console_, "      finding reactions ");
    reactionFile_.setPosition(1);
    for (int p = 1; p <= positionCount_; ++p) {
        reactionFile_.readReals(reactionRecord_);
        joinReactionExtremes(p, truckPosition(p, parameters_), reactionRecord_, envelope);
    }
}

}  // namespace bridge
