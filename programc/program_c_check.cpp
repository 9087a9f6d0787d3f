#include "programc/program_c_check.h"

#include "model/model_summary.h"
#include "model/section_reading.h"
#include "programc/program_c.h"
#include "truck/truck_summary.h"

namespace bridge {

void readProgramCInput(InputCheck& check) {
    readCheckedModel(check, programCReading());
    const TruckLoadingStyle& style = britishLoading();
    // The truck is read and checked as the truck loading reads it before
    // moving it: the bridge must start at x = 0 and the truck's positions
    // stay within their count.
    requireBridgeFromZero(check.model);
    TruckDefinition truck;
    readTruckDefinition(1, style.echo, check.input, check.report, truck);
    countTruckPositions(check.model, truck, style.run);
    check.describe(summaryLines("Truck", describeTruck(1, truck, style.echo)));
    check.sketch.trucks.push_back(sketchTruck(truck, style.echo));
    warnInputLeftUnread(check.input, check.console);
    describeAnalyses(check, "ORVALDB: the envelopes of its truck, moved across the bridge in steps of 1/1.64 m");
}

int checkProgramCInput(Console& console, const BatchAnswers& answers) {
    return checkInput(console, answers, "ORVALDB", readProgramCInput);
}

}  // namespace bridge
