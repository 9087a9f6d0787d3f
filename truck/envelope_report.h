#pragma once
// The three envelope tables of a truck on the report: moments at every
// moment point, shears at every shear point, vertical reactions at every
// support, each extreme with the position of the truck's front axle from
// the left end of the bridge.

#include <string>

#include "common/report_channel.h"
#include "common/report_texts/envelope_headings.h"
#include "common/run_results.h"
#include "model/bridge_model.h"
#include "truck/truck_definition.h"
#include "truck/truck_envelope.h"

namespace bridge {

// What differs between a program that keeps feet and prints metres and one
// that keeps and prints metres.
struct EnvelopeReportStyle {
    // Stored length units per metre, the printed unit: coordinates,
    // positions and moments are divided by it (kN.ft to kN.m); shears and
    // reactions are kN.
    float lengthPerMetre = kFeetPerMetre;
    // Shear and reaction positions go to the nearest whole step (a half to
    // the even neighbour) before they are converted.
    bool roundShearPositions = true;
    // The tables' titles, sign notes, column headings and unit lines.
    EnvelopeHeadings headings = kProgramAEnvelopeHeadings;
};

// The moment, shear and reaction tables of one truck; each also recorded
// in `results`, when given, from the values it is printed from.
void printTruckEnvelope(const BridgeModel& model, const TruckDefinition& truck,
                        const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                        ReportChannel& report, RunResults* results = nullptr);

}  // namespace bridge
