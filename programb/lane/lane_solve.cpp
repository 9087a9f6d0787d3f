/*
 * Each loading the lane run asks for becomes one load case of the engine and one solve through its
 * factor. A loading clears the case, fills the member list, the uniform or concentrated load table
 * or the load vector, and ends in solve, which counts it. The results stay in the engine, so sag
 * answers for the latest of these solves and must be read before the next loading.
 */
#include "programb/lane/lane_solve.h"

#include <algorithm>

namespace bridge {

// Appends to what the list already holds, so a caller starting a new pattern clears it first;
// first 2 and last 7 add 2, 4 and 6.
void SpanList::addEverySecond(int first, int last) {
    for (int s = first; s <= last; s += 2) add(s);
}

template <class Real>
LaneSolver<Real>::LaneSolver(AnalysisEngine<Real>& engine, const LaneGeometry<Real>& geometry)
    : engine_(engine), geometry_(geometry) {
    // A pattern may load every member of the bridge, a region every member
    // of its span: the tables are sized for that once, never below their
    // usual size.
    LoadCase<Real>& lc = engine_.loadCase;
    const int members = std::max<int>(kLoadTableRows, engine.model().memberCount);
    const int rows = std::max<int>(kLoadTableRows, geometry.mostSpanMembers());
    lc.loadedMembers.resize(members);
    lc.uniformLoadTable.resize(rows, 4);
    lc.uniformLoadSource = kUnitLoadOnListedMembers;
}

template <class Real>
void LaneSolver<Real>::solve(LoadCaseLoads loads) {
    engine_.solveLoadCase(loads);
    ++solveCount_;
}

template <class Real>
void LaneSolver<Real>::solveSpansLoaded(const SpanList& spans, SpanLoad load) {
    engine_.clearLoadCase();
    LoadCase<Real>& lc = engine_.loadCase;
    // Chosen on each call, because solveRegionLoad switches the same field to the table rows.
    lc.uniformLoadSource = load == SpanLoad::unit ? kUnitLoadOnListedMembers : kIntensityOnListedMembers;
    for (int i = 1; i <= spans.count(); ++i) {
        const LaneSpan<Real>& span = geometry_.span(spans(i));
        for (int m = span.firstMember(); m <= span.lastMember(); ++m) {
            lc.loadedMembers(++lc.uniformLoadCount) = static_cast<Int16>(m);
        }
    }
    solve();
}

template <class Real>
void LaneSolver<Real>::solvePointLoad(const MemberPlace<Real>& place, Real load) {
    engine_.clearLoadCase();
    LoadCase<Real>& lc = engine_.loadCase;
    lc.concLoadCount = 1;
    lc.concLoadTable(1, 1) = static_cast<Real>(place.member);
    lc.concLoadTable(1, 2) = load;
    lc.concLoadTable(1, 3) = place.distance;
    solve();
}

template <class Real>
void LaneSolver<Real>::addUniformRow(int member, Real intensity, Real start, Real end) {
    LoadCase<Real>& lc = engine_.loadCase;
    const int row = ++lc.uniformLoadCount;
    lc.uniformLoadTable(row, 1) = static_cast<Real>(member);
    lc.uniformLoadTable(row, 2) = intensity;
    lc.uniformLoadTable(row, 3) = start;
    lc.uniformLoadTable(row, 4) = end;
}

// The sign change lies in member c - 1, gap back from joint c. With c = 5, member 4 of length 10,
// gap 3 and span members 2 to 7, a right-end region loads members 7, 6 and 5 whole and member 4
// from 7 to 10; a left-end one loads 2 and 3 whole and member 4 from 0 to 7.
template <class Real>
void LaneSolver<Real>::solveRegionLoad(const NegativeRegion<Real>& region, int span, Real intensity) {
    engine_.clearLoadCase();
    engine_.loadCase.uniformLoadSource = kUniformLoadTableRows;
    const LaneSpan<Real>& s = geometry_.span(span);
    const int c = region.crossingJoint;
    const int crossingMember = c - 1;
    const Real crossingLength = geometry_.memberLength(crossingMember);
    if (region.side == RegionSide::rightEnd) {
        for (int m = s.lastMember(); m >= c; --m) addUniformRow(m, intensity, Real(0), geometry_.memberLength(m));
        addUniformRow(crossingMember, intensity, crossingLength - region.gap, crossingLength);
    } else {
        for (int m = s.firstMember(); m <= c - 2; ++m) addUniformRow(m, intensity, Real(0), geometry_.memberLength(m));
        addUniformRow(crossingMember, intensity, Real(0), crossingLength - region.gap);
    }
    solve();
}

template <class Real>
void LaneSolver<Real>::solveJointLoad(int joint, Real load) {
    engine_.clearLoadCase();
    // The vector has two entries per joint, the vertical one first: joint 3 is entry 5.
    engine_.loadVector(2 * joint - 1) = load;
    solve(LoadCaseLoads::jointLoadsOnly);
}

template <class Real>
Real LaneSolver<Real>::sagIn(const EngineResults<Real>& r, int joint) const {
    // The last joint starts no member, so it reads the end of the one before. A counterclockwise
    // moment hogs at a member's start but sags at its end, hence the single minus.
    if (joint < geometry_.jointCount()) return -r.startMoment(joint);
    return r.endMoment(joint - 1);
}

template class LaneSolver<float>;
template class LaneSolver<double>;

}  // namespace bridge
