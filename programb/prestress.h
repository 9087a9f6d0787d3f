#pragma once
// Secondary moments due to prestressing. The primary moment at every joint
// (kN.m for a jacking force of 1000 kN, bottom fibre in tension positive)
// divided by the nodal inertia is an imposed curvature. Each span alone,
// held against rotation at its ends, gets fixed-end moments by the
// moment-area method; the joints of the continuous beam then rotate under
// the differences of those moments (the stiffness solution), giving the
// secondary moment at every interior support. Between supports the
// secondary moment varies linearly; it is 0 at the two ends of the bridge.
// Every moment here is positive for tension on the bottom fibre.

#include <vector>

#include "common/result_range.h"
#include "common/table.h"
#include "engine/analysis_engine.h"
#include "programb/analysis_context.h"

namespace bridge {

// Area and first moment (about the span's left end) of a curvature diagram.
template <class Real>
struct CurvatureIntegral {
    Real area = 0;
    Real firstMoment = 0;
};

// The curvature diagram of span `span`, ordinate k at its k-th joint, as
// triangles and rectangles member by member. A segment whose ordinates
// change sign is split at the zero of the primary moment, where the primary
// moment itself changes sign; an ordinate of rounding size against the
// span's largest counts as 0 in that test (the unit-rotation diagrams end at
// exactly 0, which single precision leaves as a tiny residue of either sign).
template <class Real>
CurvatureIntegral<Real> integrateCurvature(const BridgeModel& model, const Table1<float>& primaryMoment,
                                           int span, const Table1<Real>& ordinates);

template <class Real>
struct PrestressMoments {
    Table1<Real> secondary;  // 1..jointCount
};

// The secondary moment at every joint, on an engine whose stiffness is
// rebuilt with the normal supports.
template <class Real>
PrestressMoments<Real> computeSecondaryMoments(AnalysisEngine<Real>& engine, const BridgeModel& model,
                                               const ProgramBCounts& counts,
                                               const Table1<float>& primaryMoment);

// Reads the prestressing section: a label, then the primary moments
// (kN.m) of joints 1..symmetryJoint, mirrored beyond it. A label other than
// the section's is a warning on `console`.
Table1<float> readPrimaryMoments(InputChannel& input, Console& console, const BridgeModel& model,
                                 LargestLoad& largest);

// Reads the prestressing section (a label, then the primary moments of
// joints 1..symmetryJoint, mirrored beyond it), computes and prints the
// table. A model with flexural hinges: the section is read, a message says
// that prestressing cannot be done, nothing is computed.
void runPrestress(ProgramBContext& context, const MetricEngines& engines);

}  // namespace bridge
