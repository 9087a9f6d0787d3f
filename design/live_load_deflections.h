#pragma once
// Each span's largest live-load deflection and its ratio to the span
// length, from the deflection envelopes of a run: every truck's, as the
// results weighed them span by span when their tables were written
// (RunResults::truckDeflections), and the lane loading's
// (laneLoading.pointEnvelopes.deflections of the results document),
// unfactored. The largest in magnitude over the span's moment points wins,
// the first of equal ones in point order, trucks before the lane, each
// minimum before its maximum (common/span_deflection.h). The ratio is the
// span length over the deflection's magnitude, rounded down (the safe
// side): "L/1234".

#include <optional>
#include <vector>

#include "common/run_results.h"
#include "common/span_deflection.h"
#include "design/result_points.h"
#include "model/bridge_model.h"

namespace bridge {

// The table "liveLoadDeflections": rows per span {"span", "firstJoint",
// "lastJoint", "length", "deflection", "x", "from", "ratio", "ratioText"},
// `model` and `points` in metres; nothing when the run has no deflection
// envelope (no truck's and no lane's).
std::optional<ResultsJson> liveLoadDeflections(const ResultsJson& document,
                                               const std::vector<SpanDeflection>& truckDeflections,
                                               const BridgeModel& model, const ResultPoints& points);

// The span length over the deflection's magnitude (both in mm), rounded
// down; nothing for no deflection.
std::optional<long> deflectionRatio(double lengthMm, double deflectionMm);

}  // namespace bridge
