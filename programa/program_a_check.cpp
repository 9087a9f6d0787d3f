/*
 * Reads the input data file section by section in the order the analysis takes it, solves nothing,
 * and gathers in one InputCheck the text that describes the input and what a sketch needs. Two
 * things fix the order: the sections come from one input channel, one after the other, and the
 * model stays in feet until convertToMetric changes it in place, after the lane loading and before
 * the dead load. The same reading serves the check through checkInput and can be called on its
 * own.
 */
#include "programa/program_a_check.h"

#include <algorithm>
#include <cmath>

#include "common/plain_number.h"
#include "model/model_summary.h"
#include "model/section_reading.h"
#include "programb/dead_load.h"
#include "programb/lane/lane_loading.h"
#include "programb/prestress.h"
#include "programb/program_b_counts.h"
#include "programb/section_summary.h"
#include "programb/settlement.h"
#include "programb/unit_conversion.h"
#include "truck/truck_analysis.h"
#include "truck/truck_summary.h"

namespace bridge {

namespace {

// The match is exact: a lower-case "y" or an empty flag leaves the section out, and its entries
// are then not read.
bool selected(const std::string& flag) { return flag == "Y"; }

// The trucks, each read and checked as the truck loading reads it before
// moving it: the bridge must start at x = 0 and the truck's positions stay
// within their count.
void readTrucks(InputCheck& check) {
    BridgeModel& model = check.model;
    // Without trucks the bridge need not start at x = 0, so this return comes before that
    // requirement.
    if (model.truckCount <= 0) return;
    const TruckLoadingStyle style;
    requireBridgeFromZero(model);
    check.describe(summaryLines("Trucks", std::to_string(model.truckCount) +
                                              ", each moved across the bridge in one-foot steps:"));
    // One definition is reused for every truck, so each must be described and added to the sketch
    // before the next is read into it.
    TruckDefinition truck;
    for (int ordinal = 1; ordinal <= model.truckCount; ++ordinal) {
        readTruckDefinition(ordinal, style.echo, check.input, check.report, truck);
        // The count itself is dropped; the call is made for the check it carries.
        countTruckPositions(model, truck, style.run);
        check.describe(summaryLines("", describeTruck(ordinal, truck, style.echo)));
        check.sketch.trucks.push_back(sketchTruck(truck, style.echo));
    }
}

// The longest span in metres, the model still in feet.
double longestSpan(const BridgeModel& model) {
    double longest = 0.0;
    for (int s = 1; s <= model.spanCount; ++s) {
        // Columns 1 and 2 of spanJoints are the joints at the two ends of the span.
        const double feet = model.jointX(model.spanJoints(s, 2)) - model.jointX(model.spanJoints(s, 1));
        // Ends at x = 0 and x = 65.6168 ft give 65.6168 / 3.28084 = 20 m.
        longest = std::max(longest, feet / 3.28084);
    }
    return longest;
}

// ORVALDA2's sections, in its order: lane loading in feet, then, the model
// in metres as ORVALDA2 converts it, dead load, prestressing, settlement.
void readProgramBSections(InputCheck& check) {
    BridgeModel& model = check.model;
    if (selected(model.laneFlag)) {
        // longestSpan divides by feet per metre, so it must be called before convertToMetric;
        // after it, every span would come out about 3.28 times too short.
        const LaneSection lane = readLaneSection(check.input, check.report, check.console, nullptr, longestSpan(model));
        check.describe(describeLaneSection(lane));
        check.sketch.notes.push_back("Lane loading: W " + plainNumber(lane.uniformLoad) + " kN/m, P " +
                                     plainNumber(lane.knifeEdgeLoad) + " kN");
    }
    // Done whether or not lane loading was read, and once only: a second call would convert the
    // metres again.
    convertToMetric(model, check.members);
    const ProgramBCounts counts = deriveProgramBCounts(model);
    DisplacementFlags flags;
    // The context refers to counts and flags rather than copying them, so both must outlive it,
    // and a flag set below is seen through it. The null results keep the readers from recording
    // anything.
    ProgramBContext context{model, check.members, check.input, check.report, check.console, counts, flags, nullptr};
    if (selected(model.deadLoadFlag)) {
        const DeadLoadSection dead = readDeadLoadSection(context);
        // readDeadLoadSection leaves the shared flags alone, so its caller copies the flag, as
        // runDeadLoad does; describeDeadLoadSection is given the flags after that.
        flags.deadLoad = dead.displacementFlag;
        check.describe(describeDeadLoadSection(dead, flags));
        sketchDeadLoad(model, check.members, dead, check.sketch);
    }
    if (selected(model.prestressFlag)) {
        // Needed by the reader's signature; no solve follows here whose overflow it could explain.
        LargestLoad largest;
        const Table1<float> primary = readPrimaryMoments(check.input, check.console, model, largest);
        check.describe(describePrimaryMoments(model, primary));
    }
    if (selected(model.settlementFlag)) {
        const SettlementSection settlement = readSettlementSection(context);
        check.describe(describeSettlementSection(settlement, flags));
        if (!settlement.supported) {
            // ORVALDA2 ends the run there, with the status of bad input.
            const Settlement& last = settlement.settlements.back();
            StopDescription stop;
            stop.status = kExitBadInput;
            // The last settlement read stands for the one refused, and the size of the list is its
            // ordinal: with three read, the message speaks of "settlement 3".
            stop.message = kSettlementNotASupport + " (" +
                           check.input.messageAt(last.line, "settlement",
                                                 "settlement " + std::to_string(settlement.settlements.size())) +
                           ")";
            check.noteStop(stop);
            // Leaves out the settlement notes of the sketch and the warning about unread input.
            return;
        }
        for (const Settlement& s : settlement.settlements) {
            check.sketch.notes.push_back("Settlement: joint " + std::to_string(s.joint) + " by " +
                                         plainNumber(s.amount) + " m (upward positive)");
        }
    }
    warnInputLeftUnread(check.input, check.console);
}

// What ORVALDA1 and ORVALDA2 will analyse.
std::string analysesText(const BridgeModel& model) {
    std::string a = model.truckCount > 0 ? "ORVALDA1: the envelopes of " + std::to_string(model.truckCount) +
                                               (model.truckCount == 1 ? " truck" : " trucks")
                                         : "ORVALDA1: no truck";
    std::vector<std::string> b;
    if (selected(model.laneFlag)) {
        b.push_back("lane loading (which asks whether the moments at every joint are wanted; a batch run answers "
                    "with --nodal-moments yes or no)");
    }
    if (selected(model.deadLoadFlag)) b.push_back("dead load");
    // A bridge with hinges keeps its entry in the list, marked as refused, so the user learns of
    // it from the check.
    if (selected(model.prestressFlag)) b.push_back(model.hingeCount != 0 ? "prestressing (refused: the bridge has hinges)" : "prestressing");
    if (selected(model.settlementFlag)) b.push_back("settlement");
    std::string text = a + "; ORVALDA2: ";
    if (b.empty()) return text + "nothing (no analysis flag is \"Y\")";
    // With only the dead load and settlement flags set, the text ends in "ORVALDA2: dead load,
    // settlement".
    for (std::size_t i = 0; i < b.size(); ++i) text += (i == 0 ? "" : ", ") + b[i];
    return text;
}

}  // namespace

// The model comes first because its truck count and flags decide what the later steps read.
void readProgramAInput(InputCheck& check) {
    readCheckedModel(check, ModelReadingStyle{});
    readTrucks(check);
    readProgramBSections(check);
    describeAnalyses(check, analysesText(check.model));
}

// Hands readProgramAInput over as the reading to perform; the exit status is the one checkInput
// returns.
int checkProgramAInput(Console& console, const BatchAnswers& answers) {
    return checkInput(console, answers, "ORVALDA1", readProgramAInput);
}

}  // namespace bridge
