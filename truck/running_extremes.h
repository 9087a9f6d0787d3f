#pragma once
// The extremes of every result point while the truck positions join them one
// after another, kept as four columns (the largest value, its position, the
// smallest value, its position) so that the points go through the search
// four at a time in vector lanes. A lane compares and selects exactly as
// keepMaximum and keepMinimum do for its point alone, so every extreme and
// position is theirs bit for bit: the first position starts both extremes,
// a later value replaces one only when strictly beyond it (a value that is
// not a number replaces nothing), and among equal extremes the first
// position stays. The points are independent of one another, so it does not
// matter which of them share a pass.

#include "common/simd_lanes.h"
#include "common/table.h"
#include "truck/truck_envelope.h"

namespace bridge {

class RunningExtremes {
public:
    // Points 1..points; the first position joined starts them.
    void resize(int points);
    int size() const { return columns_.cols(); }

    // The values of position p (axle 1 at `at`) join the extremes of points
    // from + 1..from + values.size(), value k of point from + k; atMax(k)
    // and atMin(k) are called, in point order, for every extreme of value
    // k's point started or replaced. Fed the positions in order, every
    // point keeps the first extremes of a scan over all positions.
    template <class AtMax, class AtMin>
    void join(int position, float at, const Table1<float>& values, int from, AtMax&& atMax, AtMin&& atMin);

    // The extremes of points from + 1..from + entries.size(), as the
    // envelope keeps them.
    void copyTo(int from, Table1<EnvelopeEntry>& entries) const;

private:
    // Rows: the largest value, its position, the smallest value, its
    // position; a column per point. One table, so one allocation.
    static constexpr int kMaxValue = 1;
    static constexpr int kMaxPosition = 2;
    static constexpr int kMinValue = 3;
    static constexpr int kMinPosition = 4;
    Table2<float> columns_;
};

// The running extremes of a truck's three tables, as the points of one
// RunningExtremes (the moment points, then the shear points, then the
// supports), and the values concurrent with them where a store takes those
// (ConcurrentValues; empty otherwise).
struct RunningEnvelope {
    RunningExtremes points;
    int shearsFrom = 0;     // the shear points follow the moment points
    int reactionsFrom = 0;  // and the supports the shear points
    ConcurrentValues concurrent;
};

// Sized once per truck for records of the shape given.
void sizeRunningEnvelope(const PositionRecord& shape, bool concurrentValues, RunningEnvelope& running);
// The extremes found (the store that takes concurrent values copies them).
void copyEnvelope(const RunningEnvelope& running, TruckEnvelope& envelope);

// The values of position p join the extremes of points from + 1..from +
// values.size(), without concurrent values.
void joinExtremes(int position, float at, const Table1<float>& values, int from, RunningExtremes& extremes);
// The moments, shears and reactions of position p join their extremes,
// without concurrent values.
void joinEnvelopes(int position, float at, const PositionRecord& record, RunningEnvelope& running);

// joinExtremes, and every extreme started or replaced at this position
// takes its concurrent values from the position's: the shears beside the
// moment points, the moments at the shear points' joints, the reactions.
// Every position store joins through these, so they keep the same values.
void joinMomentExtremes(int position, float at, const Table1<float>& moments,
                        const Table1<float>& shearLeftOfPoint, const Table1<float>& shearRightOfPoint,
                        RunningEnvelope& running);
void joinShearExtremes(int position, float at, const Table1<float>& shears,
                       const Table1<float>& momentAtShearPoint, RunningEnvelope& running);
void joinReactionExtremes(int position, float at, const Table1<float>& reactions, RunningEnvelope& running);

template <class AtMax, class AtMin>
void RunningExtremes::join(int position, float at, const Table1<float>& values, int from, AtMax&& atMax,
                           AtMin&& atMin) {
    using Lanes = SimdLanes<float>;
    const int points = values.size();
    if (from < 0 || from + points > size()) throwTableIndexError(from + points, size());
    const TableView<const float> value = values.all();
    // Point from + k of each row for value k.
    const TableView<float> maxValue = columns_.row(kMaxValue);
    const TableView<float> maxPosition = columns_.row(kMaxPosition);
    const TableView<float> minValue = columns_.row(kMinValue);
    const TableView<float> minPosition = columns_.row(kMinPosition);
    if (position == 1) {
        for (int k = 1; k <= points; ++k) {
            maxValue(from + k) = minValue(from + k) = value(k);
            maxPosition(from + k) = minPosition(from + k) = at;
            atMax(k);
            atMin(k);
        }
        return;
    }
    Lanes atLanes;
    splatSimdLanes(atLanes, at);
    int k = 1;
    for (; k + kSimdLaneCount - 1 <= points; k += kSimdLaneCount) {
        const int point = from + k;
        Lanes v, largest, smallest;
        loadSimdLanes(v, value, k);
        loadSimdLanes(largest, TableView<const float>(maxValue), point);
        loadSimdLanes(smallest, TableView<const float>(minValue), point);
        const SimdLaneMask<float> up = v > largest;
        const SimdLaneMask<float> down = v < smallest;
        // Most values replace nothing, and few replace both extremes: the
        // lanes of an extreme are written only when one of them changes.
        const bool anyUp = anySimdLane(up);
        const bool anyDown = anySimdLane(down);
        if (anyUp) {
            Lanes upAt;
            loadSimdLanes(upAt, TableView<const float>(maxPosition), point);
            storeSimdLanes(maxValue, point, Lanes(up ? v : largest));
            storeSimdLanes(maxPosition, point, Lanes(up ? atLanes : upAt));
        }
        if (anyDown) {
            Lanes downAt;
            loadSimdLanes(downAt, TableView<const float>(minPosition), point);
            storeSimdLanes(minValue, point, Lanes(down ? v : smallest));
            storeSimdLanes(minPosition, point, Lanes(down ? atLanes : downAt));
        }
        if (!anyUp && !anyDown) continue;
        for (int i = 0; i < kSimdLaneCount; ++i) {
            if (up[i] != 0) atMax(k + i);
            if (down[i] != 0) atMin(k + i);
        }
    }
    // The points after the last whole pass, one by one by the same rule.
    for (; k <= points; ++k) {
        const int point = from + k;
        if (value(k) > maxValue(point)) {
            maxValue(point) = value(k);
            maxPosition(point) = at;
            atMax(k);
        }
        if (value(k) < minValue(point)) {
            minValue(point) = value(k);
            minPosition(point) = at;
            atMin(k);
        }
    }
}

}  // namespace bridge
