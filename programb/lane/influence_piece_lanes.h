#pragma once
// The pieces of many influence lines over one stretch, four or eight lines
// side by side in lanes (common/simd_lanes.h). Most pieces are monotonic and cross
// no zero: for those the lanes do what addPiece does, operation by
// operation, so every lane is rounded as that line's own addPiece would
// round it. A piece that turns or crosses zero (a few per line) is left to
// addPiece itself. Internal to lane loading's point envelopes
// (lane_point_envelopes.cpp); units are the caller's.

#include <limits>

#include "common/simd_lanes.h"
#include "common/table.h"
#include "programb/lane/influence_pieces.h"

namespace bridge {

// The sums of quantities 1..count, field by field, each table padded to a
// whole number of lane groups (the padding's quantities are never read).
template <class Real>
class InfluenceSums {
public:
    explicit InfluenceSums(int count)
        : count_(count),
          padded_((count + kWideSimdLaneCount - 1) / kWideSimdLaneCount * kWideSimdLaneCount),
          positiveArea(padded_, Real(0)),
          negativeArea(padded_, Real(0)),
          largest(padded_, Real(0)),
          largestX(padded_, std::numeric_limits<Real>::quiet_NaN()),
          smallest(padded_, Real(0)),
          smallestX(padded_, std::numeric_limits<Real>::quiet_NaN()) {}

    int count() const { return count_; }
    int padded() const { return padded_; }
    InfluenceSum<Real> get(int q) const {
        return {positiveArea(q), negativeArea(q), largest(q), largestX(q), smallest(q), smallestX(q)};
    }
    void set(int q, const InfluenceSum<Real>& s) {
        positiveArea(q) = s.positiveArea;
        negativeArea(q) = s.negativeArea;
        largest(q) = s.largest;
        largestX(q) = s.largestX;
        smallest(q) = s.smallest;
        smallestX(q) = s.smallestX;
    }

private:
    int count_;
    int padded_;

public:
    Table1<Real> positiveArea, negativeArea, largest, largestX, smallest, smallestX;
};

// The ordinates of quantities 1..padded at the four nodes of a stretch (its
// ends and thirds), and which quantities take a piece there: a quantity
// whose `owner` is the stretch's member has its own pieces (its point is a
// further break), one whose owner is kNoPieces takes none, and one whose
// owner is 0 takes a piece on every stretch.
template <class Real>
struct StretchOrdinates {
    static constexpr int kNoPieces = -1;
    explicit StretchOrdinates(int padded)
        : y{Table1<Real>(padded), Table1<Real>(padded), Table1<Real>(padded), Table1<Real>(padded)},
          owner(padded, Real(kNoPieces)) {}
    Table1<Real> y[4];   // by node, by quantity
    Table1<Real> owner;  // by quantity: a member's number, 0 or kNoPieces
};

// Every taking quantity's piece over the stretch of member `member` from
// `start` (ft along the bridge), `length` long, joined to its line: the
// sums afterwards are those of addPiece(sums(q), throughFourOrdinates(y of
// q, start, length), y of q) for each taking quantity q, bit for bit.
// The lanes are eight where the processor runs AVX2 (PieceLanes::widest),
// else four; the narrow ones can be asked for, to hold them to the same bits.
enum class PieceLanes { widest, narrow };
template <class Real>
void addPieces(InfluenceSums<Real>& sums, const StretchOrdinates<Real>& o, int member, Real start, Real length,
               PieceLanes lanes = PieceLanes::widest);

}  // namespace bridge
