#pragma once
// The tables of one lane loading run, sized once from the bridge when lane
// loading starts (no table has a fixed number of spans, joints or members)
// and filled with zeros. Inside lane loading lengths are in feet, forces in
// kN, moments in kN.ft; "hogging" moments are positive when hogging, every
// other moment positive for tension on the bottom.

#include <limits>

#include "common/result_range.h"
#include "common/table.h"
#include "programb/lane/lane_geometry.h"
#include "programb/lane/lane_solve.h"

namespace bridge {

// The lane loads: W as read (kN/m) and as used (kN/ft), P (kN).
template <class Real>
struct LaneLoads {
    float uniformAsRead = 0.0f;
    float knifeEdgeAsRead = 0.0f;
    LargestLoad largest;  // named when the results overflow
    Real uniformIntensity = Real(0);  // W, kN/ft
    Real knifeEdgeLoad = Real(0);     // P, kN
};

// How the influence ordinate of one interior joint has changed sign while
// the unit load crossed its span.
enum class CrossingState { none, positiveToNegative, negativeToPositive };

template <class Real>
struct CrossingTrack {
    Real first = Real(0);     // ordinate with the load 1 ft from the left end
    Real current = Real(0);
    Real previous = Real(0);
    CrossingState state = CrossingState::none;
    bool done = false;        // a crossing has been stored
};

template <class Real>
struct LaneTables {
    explicit LaneTables(const LaneGeometry<Real>& geometry);

    // --- span and support envelopes -----------------------------------------
    // For span s: startShear (1) and startMoment (2) of its first member
    // under a unit uniform load on its whole parity group.
    Table2<Real> alternateSpanForces;
    // The current span, by position k of P (a = k - 1 ft): the moment under
    // P, and the hogging moments at its left (1) and right (2) support under
    // a unit P.
    Table1<Real> positiveAtPosition;
    Table2<Real> supportAtPosition;
    // Greatest positive moment of span s (1) and its distance from the left
    // end of the span (2).
    Table2<Real> spanPositiveMax;
    // Greatest hogging moment per unit P at the left (1) and right (2)
    // support of span s, and the positions of P that produce them (3, 4).
    Table2<Real> supportHoggingMax;
    // 1 where span s is loaded for boundary b.
    Table2<Int16> supportLoadPattern;
    SpanList patternRow;
    // The spans of a pattern of W being built.
    SpanList spansLoaded;
    // Hogging moment at boundary b, and shears just left (1) and right (2)
    // of it, under a unit uniform load on the spans of its pattern.
    Table1<Real> supportUdlMoment;
    Table2<Real> supportUdlShear;

    // --- moments at every joint ---------------------------------------------
    // Greatest positive (1) and negative (2) moment at each joint.
    Table2<Real> laneNodalMoment;
    // Where the knife-edge load stands for each of them, ft along the
    // bridge; NaN where it has no part (the design values report it).
    Table2<Real> nodalKnifeEdgeX;
    // For an interior joint: the stretch of its span where its influence
    // ordinate is positive, start (1) and end (2), ft from the span's left end.
    Table2<Real> positiveRegion;
    // By interior joint i of the span being scanned.
    Table1<CrossingTrack<Real>> crossingTracker;
    SpanList reverseSpanList;
    // Hogging moment at the joint for each position of P in its negative region.
    Table1<Real> sweepMoment;
    // The knife-edge contributions to the hogging moment at one joint: the
    // same-span sweep and the other-span placement; and where P stands for each.
    Table1<Real> knifeEdgeCandidates;
    Table1<Real> knifeEdgeCandidateX;
    int candidateCount = 0;
};

template <class Real>
LaneTables<Real>::LaneTables(const LaneGeometry<Real>& g)
    : alternateSpanForces(g.spanCount(), 2),
      positiveAtPosition(g.longestSpanFeet()),
      supportAtPosition(g.longestSpanFeet(), 2),
      spanPositiveMax(g.spanCount(), 2),
      supportHoggingMax(g.spanCount(), 4),
      supportLoadPattern(g.spanCount() + 1, g.spanCount()),
      patternRow(g.spanCount()),
      spansLoaded(g.spanCount()),
      supportUdlMoment(g.spanCount() + 1),
      supportUdlShear(g.spanCount() + 1, 2),
      laneNodalMoment(g.jointCount(), 2),
      nodalKnifeEdgeX(g.jointCount(), 2, std::numeric_limits<Real>::quiet_NaN()),
      positiveRegion(g.jointCount(), 2),
      crossingTracker(g.mostInteriorJoints()),
      reverseSpanList(g.spanCount()),
      // A region is never longer than its span: n rounds to at most its whole feet + 1.
      sweepMoment(g.longestSpanFeet()),
      knifeEdgeCandidates(2),
      knifeEdgeCandidateX(2) {}

}  // namespace bridge
