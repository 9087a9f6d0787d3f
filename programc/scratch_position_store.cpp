#include "programc/scratch_position_store.h"

#include <utility>

#include "common/free_form.h"

namespace bridge {

namespace {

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

void ScratchPositionStore::open(const std::string& folder) {
    created_ = true;
    folder_ = folder;
    momentFile_.create(folder_ + "/" + kMomentFileName);
    shearFile_.create(folder_ + "/" + kShearFileName);
    reactionFile_.create(folder_ + "/" + kReactionFileName);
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
    sizeRunningEnvelope(shape, takesConcurrentValues(), extremes_);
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

// Record p of `file` into `record`, then join(p, at), for p in position
// order from the file's first byte; `beside` (when given) is rewound with it
// for the join to read along.
template <class Join>
void ScratchPositionStore::readRecords(RawRealFile& file, Table1<float>& record, RawRealFile* beside,
                                       Join&& join) {
    file.setPosition(1);
    if (beside != nullptr) beside->setPosition(1);
    for (int p = 1; p <= positionCount_; ++p) {
        file.readReals(record);
        join(p, truckPosition(p, parameters_));
    }
}

// The moment, shear and reaction files in turn, each under its console
// heading and followed by the numbers of its points.
template <class JoinMoments, class JoinShears, class JoinReactions>
void ScratchPositionStore::readBack(RawRealFile* beside, JoinMoments&& moments, JoinShears&& shears,
                                    JoinReactions&& reactions) {
    finishWriting();
    if (beside != nullptr) beside->flush();
    writeFindingHeading(console_, "      finding max. & min. moments ");
    readRecords(momentFile_, momentRecord_, beside, moments);
    writePointProgress(console_, momentRecord_.size());
    writeFindingHeading(console_, "      finding max. & min. shears ");
    readRecords(shearFile_, shearRecord_, beside, shears);
    writePointProgress(console_, shearRecord_.size());
    writeFindingHeading(console_, "      finding reactions ");
    readRecords(reactionFile_, reactionRecord_, nullptr, reactions);
}

void ScratchPositionStore::findEnvelopes(TruckEnvelope& envelope) {
    readBack(
        nullptr, [&](int p, float at) { joinExtremes(p, at, momentRecord_, 0, extremes_.points); },
        [&](int p, float at) { joinExtremes(p, at, shearRecord_, extremes_.shearsFrom, extremes_.points); },
        [&](int p, float at) {
            joinExtremes(p, at, reactionRecord_, extremes_.reactionsFrom, extremes_.points);
        });
    copyEnvelope(extremes_, envelope);
    extremes_.points = RunningExtremes();  // not kept while the envelope is printed
}

ConcurrentScratchPositionStore::~ConcurrentScratchPositionStore() { concurrentFile_.closeAndDelete(); }

void ConcurrentScratchPositionStore::closeAndDelete() {
    ScratchPositionStore::closeAndDelete();
    concurrentFile_.closeAndDelete();
}

void ConcurrentScratchPositionStore::begin(int positionCount, const PositionRecord& shape,
                                           const EnvelopeRunParameters& parameters) {
    ScratchPositionStore::begin(positionCount, shape, parameters);
    if (!concurrentFile_.isOpen()) concurrentFile_.create(folder_ + "/" + kConcurrentFileName);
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
    readBack(
        &concurrentFile_,
        [&](int p, float at) {
            readConcurrentRecord();
            joinMomentExtremes(p, at, momentRecord_, shearLeftRecord_, shearRightRecord_, extremes_);
        },
        [&](int p, float at) {
            readConcurrentRecord();
            joinShearExtremes(p, at, shearRecord_, momentAtShearRecord_, extremes_);
        },
        [&](int p, float at) { joinReactionExtremes(p, at, reactionRecord_, extremes_); });
    copyEnvelope(extremes_, envelope);
    extremes_.points = RunningExtremes();
    envelope.concurrent = std::move(extremes_.concurrent);
}

}  // namespace bridge
