#pragma once
// The lane loading's report: the echo of the lane loads, the four envelope
// tables, the extents of the uniform load for the positive moments at
// interior joints and the table of moments at every joint. Moments and
// positions are printed in kN.m and m (kN.ft and ft divided by feet per metre),
// shears and reactions in kN.

#include "common/report_channel.h"
#include "programb/lane/lane_run.h"

namespace bridge {

// The lane loads as read; recorded in `results` too, when given. The tables
// below are recorded in the lane run's context's recorder.
void printLaneLoadEcho(ReportChannel& report, RunResults* results, float uniformAsRead,
                       float knifeEdgeAsRead);

// Positive moments, negative moments, shears, reactions; then a note for
// every span shorter than one foot, on which the knife-edge load has no
// position.
template <class Real>
void printLaneEnvelopes(ReportChannel& report, const LaneRun<Real>& run);

// The extents of span s, below the table's heading, printed once per run.
template <class Real>
void printSpanExtents(ReportChannel& report, LaneRun<Real>& run, int span);

template <class Real>
void printNodalMomentTable(ReportChannel& report, const LaneRun<Real>& run);

// The note of a span shorter than one foot, on the console and the report.
std::string shortSpanNote(int span);

}  // namespace bridge
