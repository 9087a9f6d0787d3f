#pragma once
// The lane load's greatest and smallest effect at every result point
// (design/result_points.h), for the design values: the moment at every
// moment point, the shear at every shear point, the reaction at every
// support and, when asked, the deflection at every moment point. Recorded
// as laneLoading.pointEnvelopes of the results.
//
// At a joint the moments are the nodal moment table's, by its own rules
// (lane_nodal_moments.cpp), worked out without printing when the engineer
// did not ask for the table. Everywhere else the lane loading's rule is
// applied to the quantity's influence line: the uniform load W over every
// stretch where the ordinate has the sign sought, plus the knife-edge load
// P at the largest ordinate of that sign.
//
// The influence lines come from one scan of a unit load (1 kN down) along
// every member: at its start and its end (so that each joint is loaded just
// right and just left of it, where a shear's line jumps), at every whole
// foot from its span's left end and at every intermediate point (where a
// moment's line has its peak). W's part over a member whose ordinates keep
// one sign is exact: the effect of a unit load over the whole member,
// solved. In a member where they change sign it is the trapezoidal rule on
// the ordinates either side of the crossing, interpolated linearly. An
// ordinate below 1e-5 of the largest of its line (or member) is round-off,
// as under a load on a rigid support, and has no sign.
//
// kN and feet inside, like all of lane loading; recorded in kN, kN.m, m and
// mm.

#include "programb/lane/lane_run.h"

namespace bridge {

// After the envelope tables (and the nodal moments when they were asked
// for, `nodalMomentsDone`), with `engine` the one lane loading solves with.
template <class Real>
void recordLanePointEnvelopes(LaneRun<Real>& run, AnalysisEngine<Real>& engine, bool nodalMomentsDone);

}  // namespace bridge
