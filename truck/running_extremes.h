#pragma once
// The extremes of every result point while the truck positions join them one
// after another, kept as four columns (the largest value, its position, the
// smallest value, its position) so that the points go through the search
// in vector lanes, eight at a time on a processor with AVX, four otherwise
// (common/simd_lanes.h). A lane compares and selects exactly as
// keepMaximum and keepMinimum do for its point alone, so every extreme and
// position is theirs bit for bit: the first position starts both extremes,
// a later value replaces one only when strictly beyond it (a value that is
// not a number replaces nothing), and among equal extremes the first
// position stays. The points are independent of one another, so it does not
// matter which of them share a pass.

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
    // point keeps the first extremes of a scan over all positions. (Called
    // by the joins below, which the file of this class defines.)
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

}  // namespace bridge
