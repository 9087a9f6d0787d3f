#pragma once
// Critical axle placement: the stepped positions of a truck can miss the
// peak at a point by up to half a step (a 20 m span under one 100 kN axle
// gives 497.1 kN.m at midspan in one-foot steps for the exact P L / 4 =
// 500). For every result point and every axle in turn, the truck is placed
// with that axle exactly on the point (a moment point at its x; a shear
// point and a support at its joint's x) and the point's value taken with
// its concurrent values as the stepped positions take them. The critical
// extreme of a point is its stepped extreme, replaced by such a placement
// only where that is strictly beyond it (the first in axle order among
// equal ones). An axle on a joint goes to a member by the truck's own
// placement rules; on an intermediate point it stands at exactly the
// distance the point's moment is taken at.

#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "truck/truck_definition.h"
#include "truck/truck_envelope.h"

namespace bridge {

// envelope.critical from the truck's stepped envelope and its concurrent
// values (found before), through the stored factor.
template <class Real>
void findCriticalExtremes(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                          const EnvelopeRunParameters& parameters, TruckEnvelope& envelope);

}  // namespace bridge
