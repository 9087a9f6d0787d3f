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
// The influence lines are found exactly: over a stretch of a member
// between its ends and its hinge, every quantity under a unit load at d is
// a cubic in d (the member's fixed-end actions are cubic in d; displacements,
// end forces and reactions are linear in them), so the unit load at the
// stretch's ends and thirds (four solves) gives each line there. A point's
// own line has a further break at the point itself, where it has its peak:
// its two pieces follow from the member's end values, cubic in the same
// way, and the member's curve under the load. On each piece the ordinate's
// extremes, its zeros and its areas of either sign are those of the cubic.
// An ordinate below 1e-5 of the largest of its line (or piece) is round-off,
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
