/*
 * Turns one truck definition into a line of text and into a record for the sketch. Both results
 * step through the axles from the front using the same two helpers, which undo the stored order,
 * sign and length unit, so text and drawing agree on loads and spacings. The definition itself is
 * only read.
 */
#include "truck/truck_summary.h"

#include "common/message_text.h"
#include "common/plain_number.h"

namespace bridge {

namespace {

bool leftToRight(const TruckDefinition& truck) { return truck.directionCode == kLeftToRight; }

// The k-th load and spacing of the file, from the front axle: stored from
// the rightmost axle, which is the front one only when the truck moves left
// to right. Loads are stored upward positive once echoed.
double loadFromFront(const TruckDefinition& truck, int k) {
    // With 3 axles moving right to left, k = 1 reads stored axle 3 and k = 3 reads axle 1.
    const int stored = leftToRight(truck) ? k : truck.axleCount - k + 1;
    // The sign flip makes downward loads positive, so the truck must already have been echoed.
    return -static_cast<double>(truck.axleLoad(stored));
}

double spacingFromFront(const TruckDefinition& truck, const TruckEchoStyle& style, int k) {
    // No + 1 here, as there is one spacing fewer than axles: with 3 axles moving right to left, k
    // = 1 reads spacing 2.
    const int stored = leftToRight(truck) ? k : truck.axleCount - k;
    return static_cast<double>(truck.axleSpacing(stored)) / static_cast<double>(style.lengthPerMetre);
}

// Puts last, spaces included, before the final item in place of the comma; a single item gets no
// separator and an empty list gives empty text.
std::string listed(const std::vector<std::string>& items, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

std::string describeTruck(int ordinal, const TruckDefinition& truck, const TruckEchoStyle& style) {
    std::vector<std::string> loads;
    std::vector<std::string> spacings;
    for (int k = 1; k <= truck.axleCount; ++k) loads.push_back(plainNumber(loadFromFront(truck, k)));
    for (int k = 1; k < truck.axleCount; ++k) spacings.push_back(plainNumber(spacingFromFront(truck, style, k)));
    std::string text = std::to_string(ordinal) + " " + quotedItem(truck.truckName) + ", " +
                       std::to_string(truck.axleCount) + (truck.axleCount == 1 ? " axle" : " axles") + " moving " +
                       (leftToRight(truck) ? "left to right" : "right to left") + "; ";
    text += (truck.axleCount == 1 ? "" : "from the front ") + listed(loads, ", ") + " kN";
    if (truck.axleCount > 1) text += ", " + listed(spacings, " and ") + " m apart";
    // With two axles the one spacing already is the length; beyond that the stored truckLength is
    // printed, not a sum of the spacings.
    if (truck.axleCount > 2) {
        text += " (" + plainNumber(static_cast<double>(truck.truckLength) / static_cast<double>(style.lengthPerMetre)) +
                " m long)";
    }
    return text;
}

drawing::SketchModel::Truck sketchTruck(const TruckDefinition& truck, const TruckEchoStyle& style) {
    drawing::SketchModel::Truck drawn;
    drawn.name = truck.truckName;
    drawn.leftToRight = leftToRight(truck);
    for (int k = 1; k <= truck.axleCount; ++k) drawn.loads.push_back(loadFromFront(truck, k));
    for (int k = 1; k < truck.axleCount; ++k) drawn.spacings.push_back(spacingFromFront(truck, style, k));
    return drawn;
}

}  // namespace bridge
