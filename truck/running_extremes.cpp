/*
 * Keeps the largest and smallest value of a set of points, with the place where each occurred, as
 * results join one position at a time. The join functions pick a block of columns and the
 * callbacks, and RunningExtremes::join does the search in the widest lanes available, then
 * narrower ones, then point by point. Position 1 must come first after sizing, since it fills the
 * columns that later positions compare against. The callbacks let an extreme take its concurrent
 * values from the very record that set it.
 */
#include "truck/running_extremes.h"

#include "common/simd_lanes.h"

namespace bridge {

namespace {

// What one join reads and writes: value k of the position and point
// from + k of each column.
struct JoinColumns {
    // Indexed from 1 by k, while the four views below are indexed by from + k. Those views write
    // through to the extremes' own columns, so copying this struct copies no extremes.
    TableView<const float> value;
    TableView<float> maxValue;
    TableView<float> maxPosition;
    TableView<float> minValue;
    TableView<float> minPosition;
    int points = 0;  // values 1..points
    int from = 0;
    // Written as the position of every extreme this join starts or replaces.
    float at = 0.0f;
};

// The passes of n points from value k on while n values are left; returns
// the first value after them. Compiled into each caller, so that a caller
// built for AVX does its lanes with AVX.
template <class Lanes, class AnyLane, class AtMax, class AtMin>
[[gnu::always_inline]] inline int joinInLanes(const JoinColumns& columns, int k, AnyLane anyLane, AtMax& atMax,
                                              AtMin& atMin) {
    // A copy of its own: the stores of the lanes cannot change it, so its
    // views stay in registers.
    const JoinColumns c = columns;
    constexpr int n = simdLaneCountOf<Lanes>;
    Lanes atLanes;
    splatSimdLanes(atLanes, c.at);
    for (; k + n - 1 <= c.points; k += n) {
        const int point = c.from + k;
        Lanes v, largest, smallest;
        loadSimdLanes(v, c.value, k);
        loadSimdLanes(largest, TableView<const float>(c.maxValue), point);
        loadSimdLanes(smallest, TableView<const float>(c.minValue), point);
        const SimdLaneMaskOf<Lanes> up = v > largest;
        const SimdLaneMaskOf<Lanes> down = v < smallest;
        // Most values replace nothing, and few replace both extremes: the
        // lanes of an extreme are written only when one of them changes.
        const bool anyUp = anyLane(up);
        const bool anyDown = anyLane(down);
        if (anyUp) {
            Lanes upAt;
            loadSimdLanes(upAt, TableView<const float>(c.maxPosition), point);
            // A lane that is not up gets its old value back. With v = {3, 7, 5, 1} and largest =
            // {4, 6, 5, 2} only the second lane is up, so {4, 7, 5, 2} is stored and only the
            // second position becomes at; the equal 5 keeps its earlier position.
            storeSimdLanes(c.maxValue, point, Lanes(up ? v : largest));
            storeSimdLanes(c.maxPosition, point, Lanes(up ? atLanes : upAt));
        }
        if (anyDown) {
            Lanes downAt;
            loadSimdLanes(downAt, TableView<const float>(c.minPosition), point);
            storeSimdLanes(c.minValue, point, Lanes(down ? v : smallest));
            storeSimdLanes(c.minPosition, point, Lanes(down ? atLanes : downAt));
        }
        if (!anyUp && !anyDown) continue;
        // The masks were taken before the stores, so they still tell which extremes changed. The
        // callbacks get the value's own number k + i, not its column.
        for (int i = 0; i < n; ++i) {
            if (up[i] != 0) atMax(k + i);
            if (down[i] != 0) atMin(k + i);
        }
    }
    return k;
}

// The test is passed to joinInLanes as a type because the two lane widths use different test
// functions.
struct AnyLane {
    bool operator()(const SimdLaneMaskOf<SimdLanes<float>>& mask) const { return anySimdLane(mask); }
};

#if BRIDGE_WIDE_SIMD_LANES
struct AnyWideLane {
    BRIDGE_WIDE_SIMD_TARGET bool operator()(const SimdLaneMaskOf<WideSimdLanes<float>>& mask) const {
        return anyWideSimdLane(mask);
    }
};

// Starts at value 1 and returns the first value it left over. With eight lanes and 21 points it
// takes 1..16 and returns 17; the four-lane pass then takes 17..20 and the scalar loop 21.
template <class AtMax, class AtMin>
BRIDGE_WIDE_SIMD_TARGET int joinInWideLanes(const JoinColumns& c, AtMax& atMax, AtMin& atMin) {
    return joinInLanes<WideSimdLanes<float>>(c, 1, AnyWideLane{}, atMax, atMin);
}
#endif

}  // namespace

template <class AtMax, class AtMin>
void RunningExtremes::join(int position, float at, const Table1<float>& values, int from, AtMax&& atMax,
                           AtMin&& atMin) {
    const int points = values.size();
    // One check covers the whole block before anything is written: 6 values from 19 need 25
    // columns, so a table of 22 throws with its extremes unchanged.
    if (from < 0 || from + points > size()) throwTableIndexError(from + points, size());
    // Point from + k of each row for value k.
    const JoinColumns c{values.all(),           columns_.row(kMaxValue), columns_.row(kMaxPosition),
                        columns_.row(kMinValue), columns_.row(kMinPosition), points,
                        from,                   at};
    // Nothing is read from the columns here, so they need no starting values. Both callbacks run
    // for every point, which also fills all the concurrent values this join is responsible for.
    if (position == 1) {
        for (int k = 1; k <= points; ++k) {
            c.maxValue(from + k) = c.minValue(from + k) = c.value(k);
            c.maxPosition(from + k) = c.minPosition(from + k) = at;
            atMax(k);
            atMin(k);
        }
        return;
    }
    int k = 1;
#if BRIDGE_WIDE_SIMD_LANES
    // Asked at run time, because AVX instructions would fault on a processor without them.
    // Otherwise k stays 1 and the next pass starts from the first value.
    if (wideSimdLanesRun()) k = joinInWideLanes(c, atMax, atMin);
#endif
    k = joinInLanes<SimdLanes<float>>(c, k, AnyLane{}, atMax, atMin);
    // The points after the last whole pass, one by one by the same rule.
    for (; k <= points; ++k) {
        const int point = from + k;
        if (c.value(k) > c.maxValue(point)) {
            c.maxValue(point) = c.value(k);
            c.maxPosition(point) = at;
            atMax(k);
        }
        if (c.value(k) < c.minValue(point)) {
            c.minValue(point) = c.value(k);
            c.minPosition(point) = at;
            atMin(k);
        }
    }
}

// kMinPosition is the last row number, so it also serves as the number of rows.
void RunningExtremes::resize(int points) { columns_.resize(kMinPosition, points); }

// The size of entries decides how many points are copied, so the caller must size it first.
void RunningExtremes::copyTo(int from, Table1<EnvelopeEntry>& entries) const {
    for (int k = 1; k <= entries.size(); ++k) {
        EnvelopeEntry& entry = entries(k);
        entry.maxValue = columns_(kMaxValue, from + k);
        entry.maxPosition = columns_(kMaxPosition, from + k);
        entry.minValue = columns_(kMinValue, from + k);
        entry.minPosition = columns_(kMinPosition, from + k);
    }
}

// The offsets are running sums of the table sizes. With 13 moments, 6 shears and 3 reactions,
// shearsFrom is 13, reactionsFrom is 19 and there are 22 points; shear 1 is then column 14 and
// reaction 1 column 20.
void sizeRunningEnvelope(const PositionRecord& shape, bool concurrentValues, RunningEnvelope& running) {
    running.shearsFrom = shape.moments.size();
    running.reactionsFrom = running.shearsFrom + shape.shears.size();
    running.points.resize(running.reactionsFrom + shape.reactions.size());
    if (concurrentValues) {
        sizeConcurrentValues(shape.moments.size(), shape.shears.size(), shape.reactions.size(),
                             running.concurrent);
    } else {
        // Drops tables that an earlier sizing may have left.
        running.concurrent = ConcurrentValues();
    }
}

// The table sizes are recovered from the offsets, as 19 - 13 = 6 shears and 22 - 19 = 3 reactions,
// so this must run while running.points still has its columns.
void copyEnvelope(const RunningEnvelope& running, TruckEnvelope& envelope) {
    envelope.momentEnvelope.resize(running.shearsFrom);
    envelope.shearEnvelope.resize(running.reactionsFrom - running.shearsFrom);
    envelope.reactionEnvelope.resize(running.points.size() - running.reactionsFrom);
    running.points.copyTo(0, envelope.momentEnvelope);
    running.points.copyTo(running.shearsFrom, envelope.shearEnvelope);
    running.points.copyTo(running.reactionsFrom, envelope.reactionEnvelope);
}

namespace {

// join calls its callbacks unconditionally, so joins without concurrent values pass this one.
const auto nothing = [](int) {};

}  // namespace

void joinExtremes(int position, float at, const Table1<float>& values, int from, RunningExtremes& extremes) {
    extremes.join(position, at, values, from, nothing, nothing);
}

void joinEnvelopes(int position, float at, const PositionRecord& record, RunningEnvelope& running) {
    running.points.join(position, at, record.moments, 0, nothing, nothing);
    running.points.join(position, at, record.shears, running.shearsFrom, nothing, nothing);
    running.points.join(position, at, record.reactions, running.reactionsFrom, nothing, nothing);
}

void joinMomentExtremes(int position, float at, const Table1<float>& moments,
                        const Table1<float>& shearLeftOfPoint, const Table1<float>& shearRightOfPoint,
                        RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    // Evaluated only when join reports a changed extreme, so the pair belongs to the same position
    // as the moment that set it.
    const auto shears = [&](int k) { return ShearsBesidePoint{shearLeftOfPoint(k), shearRightOfPoint(k)}; };
    running.points.join(
        position, at, moments, 0, [&](int k) { c.atMaxMoment(k) = shears(k); },
        [&](int k) { c.atMinMoment(k) = shears(k); });
}

void joinShearExtremes(int position, float at, const Table1<float>& shears,
                       const Table1<float>& momentAtShearPoint, RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    // k counts the shear points from 1, without shearsFrom, so it indexes both the record's table
    // and the concurrent ones directly.
    running.points.join(
        position, at, shears, running.shearsFrom, [&](int k) { c.momentAtMaxShear(k) = momentAtShearPoint(k); },
        [&](int k) { c.momentAtMinShear(k) = momentAtShearPoint(k); });
}

void joinReactionExtremes(int position, float at, const Table1<float>& reactions, RunningEnvelope& running) {
    ConcurrentValues& c = running.concurrent;
    const int supports = reactions.size();
    // An extreme at one support keeps the reactions of all supports at that position. With 3
    // supports, a new maximum at support 2 overwrites columns 1..3 of row 2 and leaves the other
    // rows alone.
    const auto copyRow = [&](Table2<float>& table, int k) {
        for (int i = 1; i <= supports; ++i) table(k, i) = reactions(i);
    };
    running.points.join(
        position, at, reactions, running.reactionsFrom, [&](int k) { copyRow(c.reactionsAtMaxReaction, k); },
        [&](int k) { copyRow(c.reactionsAtMinReaction, k); });
}

}  // namespace bridge
