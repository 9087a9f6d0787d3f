#pragma once
// One truck: its axle loads and spacings, read from the input data file and
// echoed on the report.
//
// Axle numbering is fixed to the bridge, not to the truck: axle 1 is always
// the rightmost axle and axle n the leftmost, whatever the direction of
// travel. Loads are in kN and stored negative (downward) once the echo is
// written; spacings and truckLength are in the stored length unit (feet in
// program A).

#include <string>

#include "common/input_channel.h"
#include "common/numeric.h"
#include "common/report_channel.h"
#include "common/result_range.h"
#include "common/run_results.h"
#include "common/table.h"
#include "model/units.h"

namespace bridge {

inline constexpr int kMaxAxles = 20;

struct TruckDefinition {
    std::string truckName;
    Int16 axleCount = 0;
    std::string directionCode;              // "LR" or "RL", as read
    Table1<float> axleLoad{kMaxAxles};      // kN, upward positive after the echo
    Table1<float> axleSpacing{kMaxAxles};   // axleSpacing(i): from axle i to axle i + 1
    float truckLength = 0.0f;               // sum of the spacings, 0 for one axle
    LargestLoad largestAxleLoad;            // named when the results overflow
};

inline const std::string kLeftToRight = "LR";
inline const std::string kRightToLeft = "RL";

// What differs between a program that keeps feet and one that keeps metres.
struct TruckEchoStyle {
    float lengthPerMetre = kFeetPerMetre;  // stored length units per metre: spacings are read in metres
    std::string loadTypeText = "                    LIVE LOAD TYPE";
    bool ordinalInLoadType = true;    // the truck's number follows the load type text
    int leftToRightSpacingColumn = 7;
    std::string leftToRightSpacingHeading = "DISTANCE BETWEEN AXLES(meters)";
};

// Reads the next truck section of the input data file into `truck` and
// writes the truck heading and the echo of its loads and spacings. A truck
// of one axle leaves its loads line open: the next line end of the report
// closes it. A truck that cannot be analysed (axle count outside 1..20, a
// direction other than "LR" or "RL") stops the run with a message naming the
// truck, the line and what was expected. `results`, when given, gets a new
// entry of its trucks with the axles as read.
void readTruckDefinition(int ordinal, const TruckEchoStyle& style, InputChannel& input,
                         ReportChannel& report, TruckDefinition& truck,
                         RunResults* results = nullptr);

}  // namespace bridge
