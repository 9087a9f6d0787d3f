#pragma once
// One lane loading run as its procedures share it: the channels, the
// geometry, the solver on program A's factor, the tables and the loads;
// and the steps each procedure file provides. Internal to lane loading.

#include <cmath>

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

    Real w() const { return loads.uniformIntensity; }
    Real p() const { return loads.knifeEdgeLoad; }
};

// Feet per metre, for W as read and for printing.
template <class Real>
inline constexpr Real kLaneFeetPerMetre = Real(3.28084);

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

// Greatest positive and negative moments at every joint (lane_nodal_moments.cpp).
template <class Real>
void runLaneNodalMoments(LaneRun<Real>& run);

// Positive moments at the joints, steps 1 to 5 (lane_positive_moments.cpp).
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

// Negative moments at the joints, steps 6 to 8 (lane_negative_moments.cpp).
template <class Real>
void addNegativeParityPasses(LaneRun<Real>& run);
template <class Real>
void addNegativeRegionsAndKnifeEdge(LaneRun<Real>& run);
template <class Real>
void setNegativeAtBoundaries(LaneRun<Real>& run);

}  // namespace bridge
