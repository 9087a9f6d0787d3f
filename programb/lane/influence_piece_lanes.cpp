/*
 * Adds one stretch's pieces to the sums of many influence lines, a group of lanes at a time.
 * addPieces picks the lane width, and both widths run the same body, addPiecesInLanes. In each
 * group that body masks out the lines taking no piece, updates the monotonic, non-crossing ones
 * with masked selects and passes the remaining ones to the scalar addPiece. Both routes write to
 * the same InfluenceSums tables.
 */
#include "programb/lane/influence_piece_lanes.h"

#include <cstring>

namespace bridge {

namespace {

// The lanes of v without their sign, as std::fabs gives it (NaN stays NaN).
// (Lanes go by reference: see loadSimdLanes.)
template <class Lanes>
[[gnu::always_inline]] inline void absoluteSimdLanes(Lanes& out, const Lanes& v) {
    using Mask = SimdLaneMaskOf<Lanes>;
    // Negative zero has the sign bit alone set, so clearing that bit in v's bit pattern turns -2.5
    // into 2.5.
    Lanes negativeZero;
    splatSimdLanes(negativeZero, SimdLaneReal<Lanes>(-0.0));
    Mask bits, sign;
    std::memcpy(&bits, &v, sizeof bits);
    std::memcpy(&sign, &negativeZero, sizeof sign);
    bits &= ~sign;
    std::memcpy(&out, &bits, sizeof out);
}

// The mask test is passed in because the wide one is compiled for its own target; forced inlining
// lets this one body take on its caller's target.
template <class Lanes, class Real, class AnyLane>
[[gnu::always_inline]] inline void addPiecesInLanes(InfluenceSums<Real>& sums, const StretchOrdinates<Real>& o,
                                                    int member, Real start, Real length, AnyLane anyLane) {
    using Mask = SimdLaneMaskOf<Lanes>;
    constexpr int n = simdLaneCountOf<Lanes>;
    const Real step = length / Real(3);
    Lanes x0, x3, simpson, zero, two, three, six, roundOff, ownMember, none;
    splatSimdLanes(x0, start);
    // Three steps from the start, not start + length: addPiece forms the end this way, and the two
    // can differ in the last bit.
    splatSimdLanes(x3, start + Real(3) * step);
    splatSimdLanes(simpson, Real(3) * step / Real(8));
    splatSimdLanes(zero, Real(0));
    splatSimdLanes(two, Real(2));
    splatSimdLanes(three, Real(3));
    splatSimdLanes(six, Real(6));
    splatSimdLanes(roundOff, kRoundOff<Real>);
    splatSimdLanes(ownMember, Real(member));
    splatSimdLanes(none, Real(StretchOrdinates<Real>::kNoPieces));
    // Whole groups are loaded, and the padding keeps the last one inside the tables: ten
    // quantities padded to sixteen take groups of eight at q = 1 and 9.
    const int padded = sums.padded();
    const TableView<const Real> y0s = o.y[0].all(), y1s = o.y[1].all(), y2s = o.y[2].all(), y3s = o.y[3].all();
    const TableView<const Real> owners = o.owner.all();
    const TableView<Real> positive = sums.positiveArea.all(), negative = sums.negativeArea.all();
    const TableView<Real> largest = sums.largest.all(), largestX = sums.largestX.all();
    const TableView<Real> smallest = sums.smallest.all(), smallestX = sums.smallestX.all();
    for (int q = 1; q <= padded; q += n) {
        Lanes owner;
        loadSimdLanes(owner, owners, q);
        const Mask takes = (owner != ownMember) & (owner != none);
        if (!anyLane(takes)) continue;
        Lanes y0, y1, y2, y3;
        loadSimdLanes(y0, y0s, q);
        loadSimdLanes(y1, y1s, q);
        loadSimdLanes(y2, y2s, q);
        loadSimdLanes(y3, y3s, q);
        // The cubic's coefficients, as throughFourOrdinates works them out.
        const Lanes d1 = y1 - y0;
        // Ordinates 0, 1, 8, 27 give d1 = 1, d2 = 6, d3 = 6, hence c1 = 0, c2 = 0, c3 = 1, which
        // is u^3. Reordering the terms could change the rounding.
        const Lanes d2 = y2 - two * y1 + y0;
        const Lanes d3 = y3 - three * y2 + three * y1 - y0;
        const Lanes c1 = d1 - d2 / two + d3 / three;
        const Lanes c2 = d2 / two - d3 / two;
        const Lanes c3 = d3 / six;
        // No turning point, as turningPoints decides it before any root.
        const Lanes a = three * c3;
        const Lanes b = two * c2;
        const Lanes atEnd = c1 + three * (b + three * a);
        const Mask startFalls = c1 < zero;
        const Mask oneBetween = startFalls != (atEnd < zero);
        const Lanes vertex = -b / (two * a);  // unused where a is 0
        const Lanes slope = c1 + vertex * (b + vertex * a);
        const Mask vertexInside = (vertex > zero) & (vertex < three);
        // Equal slope signs at both ends can still hide two turns: the slope 2 - 3u + u^2 is 2 at
        // either end but -0.25 at its vertex 1.5, so that lane is not flat.
        const Mask flat = ~oneBetween & ((a == zero) | ~vertexInside | ((slope < zero) == startFalls) | (slope == zero));
        // A crossing between its ends, as addPiece decides it for a monotonic piece.
        Lanes f0, f3;
        absoluteSimdLanes(f0, y0);
        absoluteSimdLanes(f3, y3);
        const Lanes end = f0 < f3 ? f3 : f0;
        // With ends 2 and -0.00001 the limit is 0.00002, so the second end counts as 0 and the
        // piece does not cross.
        const Lanes limit = roundOff * end;
        const Mask crosses = (f0 > limit) & (f3 > limit) & ((y0 < zero) != (y3 < zero));
        const Mask simple = takes & flat & ~crosses;
        if (anyLane(simple)) {
            Lanes big, bigX, small, smallX, pos, neg;
            loadSimdLanes(big, TableView<const Real>(largest), q);
            loadSimdLanes(bigX, TableView<const Real>(largestX), q);
            loadSimdLanes(small, TableView<const Real>(smallest), q);
            loadSimdLanes(smallX, TableView<const Real>(smallestX), q);
            loadSimdLanes(pos, TableView<const Real>(positive), q);
            loadSimdLanes(neg, TableView<const Real>(negative), q);
            // The start is compared before the end, and strictly, so a tie keeps the earlier place
            // and a line with no ordinate above 0 keeps its NaN position.
            Mask m = simple & (y0 > big);
            big = m ? y0 : big;
            bigX = m ? x0 : bigX;
            m = simple & (y3 > big);
            big = m ? y3 : big;
            bigX = m ? x3 : bigX;
            m = simple & (y0 < small);
            small = m ? y0 : small;
            smallX = m ? x0 : smallX;
            m = simple & (y3 < small);
            small = m ? y3 : small;
            smallX = m ? x3 : smallX;
            // Simpson's three-eighths rule, exact for a cubic.
            const Lanes area = simpson * (y0 + three * (y1 + y2) + y3);
            const Mask rises = area > zero;
            pos = (simple & rises) ? pos + area : pos;
            neg = (simple & ~rises) ? neg + area : neg;
            // The stores rewrite the whole group, unselected lanes unchanged. Placed after the
            // scalar loop, they would overwrite what addPiece had just added.
            storeSimdLanes(largest, q, big);
            storeSimdLanes(largestX, q, bigX);
            storeSimdLanes(smallest, q, small);
            storeSimdLanes(smallestX, q, smallX);
            storeSimdLanes(positive, q, pos);
            storeSimdLanes(negative, q, neg);
        }
        const Mask rest = takes & ~simple;
        if (!anyLane(rest)) continue;
        for (int k = 0; k < n; ++k) {
            if (rest[k] == 0) continue;
            const int quantity = q + k;
            const Real y[4] = {y0[k], y1[k], y2[k], y3[k]};
            InfluenceSum<Real> s = sums.get(quantity);
            addPiece(s, throughFourOrdinates(y, start, length), y);
            sums.set(quantity, s);
        }
    }
}

struct AnyLane {
    template <class Mask>
    bool operator()(const Mask& mask) const {
        return anySimdLane(mask);
    }
};

template <class Real>
void addPiecesInNarrowLanes(InfluenceSums<Real>& sums, const StretchOrdinates<Real>& o, int member, Real start,
                            Real length) {
    addPiecesInLanes<SimdLanes<Real>>(sums, o, member, start, length, AnyLane{});
}

#if BRIDGE_WIDE_SIMD_LANES
struct AnyWideLane {
    BRIDGE_WIDE_MASK_SIMD_TARGET bool operator()(const SimdLaneMaskOf<WideSimdLanes<float>>& mask) const {
        return anyWideSimdLane(mask);
    }
    BRIDGE_WIDE_MASK_SIMD_TARGET bool operator()(const SimdLaneMaskOf<WideSimdLanes<double>>& mask) const {
        return anySimdLane(mask);
    }
};

// Call this only after wideMaskLanesRun() has returned true, since the processor may lack its
// instructions.
template <class Real>
BRIDGE_WIDE_MASK_SIMD_TARGET void addPiecesInWideLanes(InfluenceSums<Real>& sums, const StretchOrdinates<Real>& o,
                                                  int member, Real start, Real length) {
    addPiecesInLanes<WideSimdLanes<Real>>(sums, o, member, start, length, AnyWideLane{});
}
#endif

}  // namespace

// The tables of o must reach sums.padded(). Areas accumulate, so adding a stretch twice counts it
// twice.
template <class Real>
void addPieces(InfluenceSums<Real>& sums, const StretchOrdinates<Real>& o, int member, Real start, Real length,
               PieceLanes lanes) {
#if !BRIDGE_WIDE_SIMD_LANES
    static_cast<void>(lanes);
#else
    // Asking for the widest lanes is a preference: without processor support the call falls
    // through to the narrow ones.
    if (lanes == PieceLanes::widest && wideMaskLanesRun()) {
        addPiecesInWideLanes(sums, o, member, start, length);
        return;
    }
#endif
    addPiecesInNarrowLanes(sums, o, member, start, length);
}

template void addPieces(InfluenceSums<float>&, const StretchOrdinates<float>&, int, float, float, PieceLanes);
template void addPieces(InfluenceSums<double>&, const StretchOrdinates<double>&, int, double, double, PieceLanes);

}  // namespace bridge
