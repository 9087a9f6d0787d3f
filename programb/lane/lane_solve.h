#pragma once
// The lane loading's one solve and the loadings it is made of.
//
// Lane loading works in kN and feet on the stiffness program A assembled,
// supported and factorised, in the real type program A computed in: every
// lane load case is a new load vector solved through that factor, never a
// new factorisation. Loads are upward positive (a downward load is stored
// negative); a sagging moment is positive for tension on the bottom.

#include <algorithm>

#include "common/table.h"
#include "engine/analysis_engine.h"
#include "programb/lane/lane_geometry.h"

namespace bridge {

// Spans in ascending order, sized once for every span of the bridge.
class SpanList {
public:
    explicit SpanList(int spanCount = 0) : spans_(spanCount) {}
    void clear() { count_ = 0; }
    void add(int span) { spans_(++count_) = static_cast<Int16>(span); }
    // Adds spans first, first + 2, ... up to last (none when first > last).
    void addEverySecond(int first, int last);
    int count() const { return count_; }
    int operator()(int i) const { return spans_(i); }

private:
    Table1<Int16> spans_;
    int count_ = 0;
};

// The lowest span of the parity of span s (1 or 2), where a list "s, s - 2,
// ... down to 1 or 2" begins in ascending order.
inline int lowestSpanOfParity(int s) { return s % 2 == 1 ? 1 : 2; }

// The uniform load of a spans loading: a unit load (1 kN/ft) or the lane
// load W, downward on every member of the listed spans.
enum class SpanLoad { unit, lane };

// Every lane load case, solved through the handed-over factor. The engine's
// load tables are widened once so that every member of the bridge can be
// loaded at once; nothing is allocated per solve.
template <class Real>
class LaneSolver {
public:
    LaneSolver(AnalysisEngine<Real>& engine, const LaneGeometry<Real>& geometry);

    // W (kN/ft), the intensity of SpanLoad::lane.
    void setLaneIntensity(Real w) { engine_.loadCase.uniformIntensity = w; }

    // "Load these spans": a new load case with the uniform load on every
    // member of the listed spans (span by span, member by member), solved.
    void solveSpansLoaded(const SpanList& spans, SpanLoad load);
    // A new load case of one concentrated load (upward positive), solved.
    void solvePointLoad(const MemberPlace<Real>& place, Real load);
    // Positions 1..count of a moving concentrated load (upward positive),
    // a load case each, solved side by side a batch at a time: placeAt(k)
    // is asked in position order, then use(k, results of k) is called in
    // position order, each position's results those of solvePointLoad at
    // that place bit for bit. results() is left as it was.
    template <class PlaceAt, class Use>
    void solvePointLoads(int count, Real load, PlaceAt placeAt, Use use);
    // A new load case of a uniform load of `intensity` (upward positive)
    // over the negative region of a joint of span s, solved: the region's
    // whole members taken from the support it touches towards the
    // crossing, then the crossing member's part.
    void solveRegionLoad(const NegativeRegion<Real>& region, int span, Real intensity);
    // A new load case of a vertical load on a joint and no member load, solved.
    void solveJointLoad(int joint, Real load);

    const EngineResults<Real>& results() const { return engine_.results(); }
    // The sagging moment at a joint after a solve: -startMoment of the
    // member it starts, endMoment of the last member at the last joint.
    Real sag(int joint) const { return sagIn(results(), joint); }
    // The same in results of its own (a position of solvePointLoads).
    Real sagIn(const EngineResults<Real>& r, int joint) const;
    // The hogging moment at the start of member m (counterclockwise positive).
    Real startMoment(int member) const { return engine_.results().startMoment(member); }
    long solveCount() const { return solveCount_; }

private:
    // The lane solve of the load case filled since clearLoadCase: one
    // substitution through the factor, counted.
    void solve(LoadCaseLoads loads = LoadCaseLoads::memberAndJointLoads);
    void addUniformRow(int member, Real intensity, Real start, Real end);

    AnalysisEngine<Real>& engine_;
    const LaneGeometry<Real>& geometry_;
    long solveCount_ = 0;
};

template <class Real>
template <class PlaceAt, class Use>
void LaneSolver<Real>::solvePointLoads(int count, Real load, PlaceAt placeAt, Use use) {
    for (int first = 1; first <= count; first += kLoadCaseLanes) {
        const int lanes = std::min(kLoadCaseLanes, count - first + 1);
        engine_.clearLoadCases(lanes);
        for (int lane = 1; lane <= lanes; ++lane) {
            const MemberPlace<Real> place = placeAt(first + lane - 1);
            LoadCase<Real>& lc = engine_.batch.loadCases(lane);
            lc.concLoadCount = 1;
            lc.concLoadTable(1, 1) = static_cast<Real>(place.member);
            lc.concLoadTable(1, 2) = load;
            lc.concLoadTable(1, 3) = place.distance;
        }
        engine_.solveLoadCases();
        solveCount_ += lanes;
        for (int lane = 1; lane <= lanes; ++lane) use(first + lane - 1, engine_.batch.results(lane));
    }
}

}  // namespace bridge
