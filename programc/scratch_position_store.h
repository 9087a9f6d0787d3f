#pragma once
// Program C keeps the results of every truck position on disk, in three
// scratch files of the run's folder (common/run_folder.h), and reads them
// back to find the extremes. Record p of each file holds position p:
//
//   "ARMOM$"  pointCount values:      the moments, moment point 1 first
//   "ARSHR$"  shearPointCount values: the shears, shear point 1 first
//   "AREAC$"  supportCount values:    the reactions, support 1 first
//
// A batch run that asks for its results uses ConcurrentScratchPositionStore
// below, which also keeps a fourth file.
// Each value is a 4-byte IEEE single, least significant byte first; a file
// has no header and its records follow one another in position order, so
// record p starts at byte (p - 1) x 4 x values per record + 1. A run in
// double precision rounds its results to single precision for these records
// only.
//
// Each file is read back once, from its first byte, in position order: every
// point keeps its running maximum and minimum, the first strictly greater
// (smaller) value replacing it, which gives the extremes of a scan over all
// positions point by point. Memory holds one record per file and the
// extremes of the points, whatever the number of positions.
//
// The files are created empty when the store opens and deleted when it is
// done with them: by closeAndDelete() at the end of a run, by the destructor
// when the run stops on the way.

#include <string>

#include "common/console.h"
#include "common/raw_real_file.h"
#include "common/table.h"
#include "truck/running_extremes.h"
#include "truck/truck_envelope.h"

namespace bridge {

inline const std::string kMomentFileName = "ARMOM$";
inline const std::string kShearFileName = "ARSHR$";
inline const std::string kReactionFileName = "AREAC$";
inline const std::string kConcurrentFileName = "ARCON$";

class ScratchPositionStore : public PositionStore {
public:
    // The progress of the reading back goes to `console`.
    explicit ScratchPositionStore(Console& console);
    ~ScratchPositionStore() override;
    ScratchPositionStore(const ScratchPositionStore&) = delete;
    ScratchPositionStore& operator=(const ScratchPositionStore&) = delete;

    // Creates the moment, shear and reaction files in `folder`, in this order.
    void open(const std::string& folder);
    // Closes each file and deletes it, in the same order.
    void closeAndDelete();

    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override;
    // Appends the position's moments, shears and reactions to their files.
    void store(int position, const PositionRecord& record) override;
    // Reads the files back: moments, shears, then reactions.
    void findEnvelopes(TruckEnvelope& envelope) override;

    // Every record written so far is on disk (a full disk stops the run here
    // at the latest). findEnvelopes starts with it.
    void finishWriting();

protected:
    // Reads the files back, joining every record as the join for its file
    // says; `beside`, when given, is read along with the moment and the shear
    // file.
    template <class JoinMoments, class JoinShears, class JoinReactions>
    void readBack(RawRealFile* beside, JoinMoments&& moments, JoinShears&& shears,
                  JoinReactions&& reactions);

    Console& console_;
    RawRealFile momentFile_;
    RawRealFile shearFile_;
    RawRealFile reactionFile_;
    std::string folder_;
    bool created_ = false;
    int positionCount_ = 0;
    EnvelopeRunParameters parameters_;
    // The record being read back from each file.
    Table1<float> momentRecord_;
    Table1<float> shearRecord_;
    Table1<float> reactionRecord_;
    // The extremes of the records read back so far.
    RunningEnvelope extremes_;

private:
    template <class Join>
    void readRecords(RawRealFile& file, Table1<float>& record, RawRealFile* beside, Join&& join);
};

// The scratch store of a batch run that asks for its results: every
// extreme also takes the values concurrent with it (ConcurrentValues),
// from a fourth file beside the others,
//
//   "ARCON$"  2 x pointCount + shearPointCount values: the shears just left
//             of the moment points, those just right of them, the moments
//             at the shear points' joints
//
// created with the first truck and deleted with the others. It is read
// back beside "ARMOM$" (the shears at each moment extreme) and beside
// "ARSHR$" (the moment at each shear extreme), record p with record p, in
// the one pass over each file; a reaction extreme takes the reactions of
// its own record. Both stores join through the same functions
// (joinMomentExtremes and the others), so they keep the same values.
class ConcurrentScratchPositionStore : public ScratchPositionStore {
public:
    using ScratchPositionStore::ScratchPositionStore;
    ~ConcurrentScratchPositionStore() override;

    // The three files, then the fourth.
    void closeAndDelete();

    void begin(int positionCount, const PositionRecord& shape,
               const EnvelopeRunParameters& parameters) override;
    void store(int position, const PositionRecord& record) override;
    void findEnvelopes(TruckEnvelope& envelope) override;
    bool takesConcurrentValues() const override { return true; }

private:
    void readConcurrentRecord();

    RawRealFile concurrentFile_;
    // The record being read back from the fourth file.
    Table1<float> shearLeftRecord_;
    Table1<float> shearRightRecord_;
    Table1<float> momentAtShearRecord_;
};

}  // namespace bridge
