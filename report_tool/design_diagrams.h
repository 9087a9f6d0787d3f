#pragma once
// The diagrams of the design values a results file holds, added to the
// report's (report_tool/diagrams.h): in a truck's moment and shear
// envelopes, the extremes with an axle on the point as markers where they
// differ from the stepped ones; a truck's deflection envelope; the lane
// loading's envelopes at every result point; the deflections of the dead
// load and the settlement; each combination's moments and shears.
// Deflections are in mm, upward positive: a sag is negative and is drawn
// below the zero line, as the beam deflects.

#include <vector>

#include "report_tool/diagrams.h"

namespace bridge::report {

void addDesignDiagrams(const ParsedReport& report, const DiagramOptions& options, std::vector<Diagram>& diagrams);

}  // namespace bridge::report
