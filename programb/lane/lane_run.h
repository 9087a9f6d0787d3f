#pragma once
// One lane loading run as its procedures share it: the channels, the
// geometry, the solver on program A's factor, the tables and the loads;
// and the steps each procedure file provides. Internal to lane loading.

#include <cmath>

#include "model/units.h"
#include "programb/lane/lane_geometry.h"
#include "programb/lane/lane_loading.h"
#include "programb/lane/lane_solve.h"
#include "programb/lane/lane_tables.h"

namespace bridge {

template <class Real>
struct LaneRun {
    LaneRun(LaneContext& c, AnalysisEngine<Real>& engine)
        : context(c), geometry(c.model, c.members), solver(engine, geometry), tables(geometry) {}

    LaneContext& context;
    LaneGeometry<Real> geometry;
    LaneSolver<Real> solver;
    LaneTables<Real> tables;
    LaneLoads<Real> loads;

    // W, the uniform lane load (kN/ft), and P, the knife-edge load (kN).
    Real uniformLoad() const { return loads.uniformIntensity; }
    Real knifeEdgeLoad() const { return loads.knifeEdgeLoad; }
};

// The knife-edge load that governs the negative moment at interior boundary
// b: P in the span to the left (its greatest hogging at its right support)
// or in the span to the right (at its left support), the greater magnitude
// per unit P; equal ones go to the right span.
template <class Real>
struct GoverningKnifeEdge {
    Real perUnitLoad = Real(0);  // the governing magnitude
    bool rightSpan = true;
    Real position = Real(0);     // ft from the left end of the span that holds P
};

template <class Real>
GoverningKnifeEdge<Real> governingKnifeEdge(const LaneTables<Real>& t, int b) {
    const Real left = std::fabs(t.supportHoggingMax(b - 1, 2));
    const Real right = std::fabs(t.supportHoggingMax(b, 1));
    if (left > right) return {left, false, t.supportHoggingMax(b - 1, 4)};
    return {right, true, t.supportHoggingMax(b, 3)};
}

// W on spans first, first + 2, ... up to last, solved: the sagging moment
// at the joint. Without a span there is no load and no moment, and no solve.
template <class Real>
Real sagWithLaneOnSpans(LaneRun<Real>& run, int joint, int first, int last) {
    SpanList& spans = run.tables.spansLoaded;
    spans.clear();
    spans.addEverySecond(first, last);
    if (spans.count() == 0) return Real(0);
    run.solver.solveSpansLoaded(spans, SpanLoad::lane);
    return run.solver.sag(joint);
}

// The greatest positive (column 1 of laneNodalMoment) or negative (column 2)
// moment at a joint.
enum class NodalMoment { positive, negative };

inline int nodalMomentColumn(NodalMoment which) { return which == NodalMoment::positive ? 1 : 2; }

// W on the spans loaded, loaded + 2, ... (a unit load scaled by W), added to
// the moment at every joint of the spans own, own + 2, ...
template <class Real>
void addParityPattern(LaneRun<Real>& run, int loaded, int own, NodalMoment which) {
    LaneTables<Real>& t = run.tables;
    SpanList& group = t.spansLoaded;
    const int spans = run.geometry.spanCount();
    const int column = nodalMomentColumn(which);
    group.clear();
    group.addEverySecond(loaded, spans);
    run.solver.solveSpansLoaded(group, SpanLoad::unit);
    for (int s = own; s <= spans; s += 2) {
        const LaneSpan<Real>& span = run.geometry.span(s);
        for (int k = span.firstJoint; k <= span.lastJoint; ++k) {
            t.laneNodalMoment(k, column) += run.uniformLoad() * run.solver.sag(k);
        }
    }
}

// A joint of span s whose influence line changes sign in its own span: the
// parity pattern had W on the wrong part of the span and on the wrong spans
// beyond the region's side. W comes off the region for the positive moment
// (the pattern loaded the joint's own span) or goes on it for the negative
// one, and beyond the region's side the pattern is reversed: the spans
// `on`, on + 2, ... away from s come on and the spans `off`, off + 2, ...
// go off (1 and 2 away for the positive moment, 2 and 1 for the negative).
template <class Real>
inline void addRegionAndReversedPattern(LaneRun<Real>& run, int s, int joint, const NegativeRegion<Real>& region,
                                        NodalMoment which) {
    const bool positive = which == NodalMoment::positive;
    const int on = positive ? 1 : 2;
    const int off = 3 - on;
    Real& moment = run.tables.laneNodalMoment(joint, nodalMomentColumn(which));
    run.solver.solveRegionLoad(region, s, positive ? Real(1) : Real(-1));
    moment += run.uniformLoad() * run.solver.sag(joint);
    if (region.side == RegionSide::rightEnd) {
        const int spans = run.geometry.spanCount();
        moment += sagWithLaneOnSpans(run, joint, s + on, spans);
        moment -= sagWithLaneOnSpans(run, joint, s + off, spans);
    } else {
        moment += sagWithLaneOnSpans(run, joint, lowestSpanOfParity(s - on), s - on);
        moment -= sagWithLaneOnSpans(run, joint, lowestSpanOfParity(s - off), s - off);
    }
}

// Greatest positive and negative moments at every joint (lane_nodal_moments.cpp).
template <class Real>
void runLaneNodalMoments(LaneRun<Real>& run);

// Positive moments at the joints, in the order they run: the starting
// values, the influence-line scan, the parity passes, the corrections where
// an influence line changes sign, the boundaries (lane_positive_moments.cpp).
template <class Real>
void startNodalMoments(LaneRun<Real>& run);
template <class Real>
void scanInfluenceLines(LaneRun<Real>& run);
template <class Real>
void addPositiveParityPasses(LaneRun<Real>& run);
template <class Real>
void correctPositiveForSignChanges(LaneRun<Real>& run);
template <class Real>
void setPositiveAtBoundaries(LaneRun<Real>& run);

// Negative moments at the joints, after the positive ones: the parity
// passes, the negative regions with the knife edge, the boundaries
// (lane_negative_moments.cpp).
template <class Real>
void addNegativeParityPasses(LaneRun<Real>& run);
template <class Real>
void addNegativeRegionsAndKnifeEdge(LaneRun<Real>& run);
template <class Real>
void setNegativeAtBoundaries(LaneRun<Real>& run);

}  // namespace bridge
