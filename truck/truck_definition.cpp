#include "truck/truck_definition.h"

#include <string>

#include <cstdio>

#include "common/free_form.h"
#include "common/message_text.h"
#include "common/report_texts/report_marks.h"
#include "common/run_results.h"
#include "common/template_format.h"

namespace bridge {

namespace {

const std::string kAsterisks(55, '*');
const std::string kLoadField = "   ###.##  ";
const std::string kFirstSpacingField = "        ###.##";
const std::string kSpacingField = "     ###.##";

[[noreturn]] void stop(const InputChannel& input, const std::string& text) {
    throw InputError(input.messageAtLastItem(text));
}

bool leftToRight(const TruckDefinition& truck) { return truck.directionCode == kLeftToRight; }

// Storage index of the k-th value of the file: the file lists the axles from
// the front of the truck, and the front axle is the rightmost (axle 1) only
// when the truck moves from left to right.
int storedAxle(const TruckDefinition& truck, int k) {
    return leftToRight(truck) ? k : truck.axleCount - k + 1;
}
int storedSpacing(const TruckDefinition& truck, int k) {
    return leftToRight(truck) ? k : truck.axleCount - k;
}

// Empty line, the row of asterisks, empty line.
void writeTruckHeading(ReportChannel& report) {
    report.endLine();
    report.tab(10);
    report.writeLine(kAsterisks);
    report.endLine();
}

// Name and number of axles, in one input statement.
void readNameAndAxleCount(int ordinal, InputChannel& input, TruckDefinition& truck) {
    input.setSection("truck " + std::to_string(ordinal));
    truck.truckName = input.readText("the truck name");
    truck.axleCount = input.readInteger("the number of axles");
    if (truck.axleCount < 1 || truck.axleCount > kMaxAxles) {
        stop(input, "expected a number of axles within 1.." + std::to_string(kMaxAxles) +
                        ", found " + std::to_string(truck.axleCount));
    }
}

// The load type line between bold on and bold off.
void writeLoadType(int ordinal, const TruckEchoStyle& style, const TruckDefinition& truck,
                   ReportChannel& report) {
    report.writeLine(kBoldOn);
    std::string line = style.loadTypeText;
    if (style.ordinalInLoadType) line += freeForm(ordinal);
    report.writeLine(line + truck.truckName);
    report.writeLine(kBoldOff);
}

// The direction of travel and its line.
void readDirection(InputChannel& input, ReportChannel& report, TruckDefinition& truck) {
    truck.directionCode = input.readText("the direction code \"LR\" or \"RL\"");
    if (truck.directionCode == kLeftToRight) {
        report.writeLine("         !!!!!!!   TRUCK MOVES FROM LEFT TO RIGHT   !!!!!!!");
    } else if (truck.directionCode == kRightToLeft) {
        report.writeLine("         !!!!!!!   TRUCK MOVES FROM RIGHT TO LEFT   !!!!!!!");
    } else {
        stop(input, "expected the direction code \"LR\" or \"RL\", found " +
                        quotedItem(truck.directionCode));
    }
}

void readAxleLoads(InputChannel& input, TruckDefinition& truck) {
    const int n = truck.axleCount;
    truck.largestAxleLoad = LargestLoad{};
    for (int k = 1; k <= n; ++k) {
        const std::string axle = "axle load " + std::to_string(k) + " of " + std::to_string(n) + " (kN)";
        truck.axleLoad(storedAxle(truck, k)) = input.readReal(axle);
        truck.largestAxleLoad.consider(input, "the load of axle " + std::to_string(k), "kN",
                                       truck.axleLoad(storedAxle(truck, k)));
    }
}

// The loads as read, from the leftmost axle to the rightmost, as they stand
// on the bridge; the line stays open.
void echoAxleLoads(const TruckDefinition& truck, ReportChannel& report) {
    report.endLine();
    report.tab(7);
    std::string heading = "AXLE LOADS(kN) ";
    const std::string& arrow = leftToRight(truck) ? kArrowRight : kArrowLeft;
    for (int k = 1; k <= 9; ++k) heading += arrow;
    report.writeLine(heading);
    report.endLine();
    for (int i = truck.axleCount; i >= 1; --i) {
        report.write(formatTemplate(kLoadField, {truck.axleLoad(i)}));
    }
}

// Loads act downward: stored negative once echoed.
void negateAxleLoads(TruckDefinition& truck) {
    for (int i = 1; i <= truck.axleCount; ++i) truck.axleLoad(i) = -truck.axleLoad(i);
}

void readAxleSpacings(const TruckEchoStyle& style, InputChannel& input, TruckDefinition& truck) {
    for (int k = 1; k <= truck.axleCount - 1; ++k) {
        const float metres = input.readReal("spacing " + std::to_string(k) + " of " +
                                            std::to_string(truck.axleCount - 1) + " (m)");
        // A negative spacing puts an axle ahead of the one before it: the
        // positions would no longer bring every axle onto the bridge.
        if (metres < 0.0f) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(metres));
            stop(input, "expected an axle spacing of 0 or more (m), found " + std::string(value));
        }
        truck.axleSpacing(storedSpacing(truck, k)) = metres * style.lengthPerMetre;
    }
}

// Each spacing stands between the two loads it separates (fields of 14,
// then 11 characters under load fields of 11).
void echoAxleSpacings(const TruckEchoStyle& style, TruckDefinition& truck,
                      ReportChannel& report) {
    report.endLine();
    report.endLine();
    if (leftToRight(truck)) {
        report.tab(style.leftToRightSpacingColumn);
        report.writeLine(style.leftToRightSpacingHeading);
    } else {
        report.tab(20);
        report.writeLine("DISTANCE BETWEEN AXLES");
    }
    report.endLine();
    truck.truckLength = 0.0f;
    for (int i = truck.axleCount - 1; i >= 1; --i) {
        truck.truckLength = truck.truckLength + truck.axleSpacing(i);
        const float metres = truck.axleSpacing(i) / style.lengthPerMetre;
        const std::string& field = i == truck.axleCount - 1 ? kFirstSpacingField : kSpacingField;
        report.write(formatTemplate(field, {metres}));
    }
    report.endLine();
}

// A batch run's results: a new entry of "trucks" that the envelope tables
// go into, with the axles as read, from the front of the truck.
void recordTruck(int ordinal, const TruckEchoStyle& style, const TruckDefinition& truck,
                 RunResults* results) {
    if (results == nullptr) return;
    ResultsJson& entry = results->enterNew("trucks");
    entry["truck"] = ordinal;
    entry["name"] = truck.truckName;
    entry["direction"] = truck.directionCode;
    entry["axleOrder"] = "from the front of the truck, as in the input data file";
    ResultTable axles({{"axle", ""}, {"load", "kN"}, {"spacingToNext", "m"}});
    const int n = truck.axleCount;
    for (int k = 1; k <= n; ++k) {
        ResultsJson& row = axles.add({long{k}, -truck.axleLoad(storedAxle(truck, k))});
        row["spacingToNext"] =
            k < n ? ResultsJson(truck.axleSpacing(storedSpacing(truck, k)) / style.lengthPerMetre)
                  : ResultsJson(nullptr);
    }
    entry["axles"] = axles.json();
}

}  // namespace

void readTruckDefinition(int ordinal, const TruckEchoStyle& style, InputChannel& input,
                         ReportChannel& report, TruckDefinition& truck, RunResults* results) {
    writeTruckHeading(report);
    readNameAndAxleCount(ordinal, input, truck);
    writeLoadType(ordinal, style, truck, report);
    readDirection(input, report, truck);
    readAxleLoads(input, truck);
    echoAxleLoads(truck, report);
    negateAxleLoads(truck);
    truck.truckLength = 0.0f;
    if (truck.axleCount > 1) {
        readAxleSpacings(style, input, truck);
        echoAxleSpacings(style, truck, report);
    }  // else the loads line stays open
    recordTruck(ordinal, style, truck, results);
}

}  // namespace bridge
