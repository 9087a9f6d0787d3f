#pragma once
// Each span's largest live-load deflection and its ratio to the span
// length, from the deflection envelopes in a run's results document: every
// truck's (trucks[t].deflections) and the lane loading's
// (laneLoading.pointEnvelopes.deflections), unfactored. The largest in
// magnitude over the span's moment points wins, the first of equal ones in
// point order, trucks before the lane, each minimum before its maximum. The
// ratio is the span length over the deflection's magnitude, rounded down
// (the safe side): "L/1234".

#include <optional>

#include "common/run_results.h"
#include "design/result_points.h"
#include "model/bridge_model.h"

namespace bridge {

// The table "liveLoadDeflections": rows per span {"span", "firstJoint",
// "lastJoint", "length", "deflection", "x", "from", "ratio", "ratioText"},
// `model` and `points` in metres; nothing when the document holds no
// deflection envelope.
std::optional<ResultsJson> liveLoadDeflections(const ResultsJson& document, const BridgeModel& model,
                                               const ResultPoints& points);

// The span length over the deflection's magnitude (both in mm), rounded
// down; nothing for no deflection.
std::optional<long> deflectionRatio(double lengthMm, double deflectionMm);

}  // namespace bridge
