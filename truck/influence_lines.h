#pragma once
// Influence lines: a unit load (1 kN downward) stands in turn at every
// position of the truck grid from the left end to the right (the program's
// step), at every joint and at every intermediate result point (so each
// point's own peak is on its line), each position once, in order from the
// left. Each position is one solve through the stiffness factorised once,
// in the run's real type, and gives the ordinates of every result point of
// the truck tables as the truck positions take them: the moment at every
// moment point, the shear just left and just right of it as the
// concurrent values take them (at an intermediate point a load standing
// exactly on the point counts on its right; at a joint they are the end
// shears of the members meeting there), every support's reaction.
//
// A unit load on a joint goes to the member on its left (the rule of an
// axle of a truck moving from left to right), on joint 1 to member 1; on an
// intermediate point it stands at exactly the distance the point's moment
// is taken at.

#include "common/run_results.h"
#include "common/table.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "truck/envelope_report.h"
#include "truck/truck_envelope.h"

namespace bridge {

// Ordinates per unit load, in the model's units (program A: kN.ft per kN
// for the moments), one table per load position: moments(k)(i) is the
// ordinate of moment point i under the load at position k.
struct InfluenceLines {
    Table1<float> loadPositions;       // 1..positions, from the left end
    Table1<Table1<float>> moments;     // 1..pointCount each
    Table1<Table1<float>> shearsLeft;  // 1..pointCount each; NaN left of joint 1
    Table1<Table1<float>> shearsRight; // 1..pointCount each; NaN right of the last joint
    Table1<Table1<float>> reactions;   // 1..supportCount each
};

// Expects the stiffness assembled, supported and factored; the factor is
// not changed.
template <class Real>
void computeInfluenceLines(const BridgeModel& model, AnalysisEngine<Real>& engine,
                           const EnvelopeRunParameters& parameters, InfluenceLines& lines);

// The lines as the results document's "influenceLines", in kN and metres.
void recordInfluenceLines(const BridgeModel& model, const InfluenceLines& lines, const EnvelopeReportStyle& style,
                          RunResults& results);

}  // namespace bridge
