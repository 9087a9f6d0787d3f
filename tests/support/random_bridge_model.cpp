/*
 * Converts a drawn bridge and truck, given in metres, into the model, member records and truck
 * definition in feet. buildModel fills the counts first, then the arrays sized by them, and only
 * then builds the span table and the member records. The drawn vectors count from 0 and the
 * model's arrays from 1, hence the j - 1 in the lookups.
 */
#include "tests/support/random_bridge_model.h"

#include "model/input_reader.h"
#include "model/units.h"

namespace bridge::test {

void buildModel(const RandomBridge& d, BridgeModel& model, MembersFile& members) {
    const int nj = static_cast<int>(d.x.size());
    model = BridgeModel{};
    model.jointCount = static_cast<Int16>(nj);
    model.intermediatePoints = static_cast<Int16>(d.intermediatePoints);
    // Must follow the joint count and the intermediate points, the two sizes set so far.
    setDerivedCounts(model);
    model.supportCount = static_cast<Int16>(d.supports.size());
    model.springCount = static_cast<Int16>(d.springs.size());
    model.symmetryJoint = model.jointCount;
    model.truckCount = 1;
    model.elasticModulus = 30000.0f * kModulusMpaToKnFt2;
    model.jointX.resize(nj);
    model.nodalInertia.resize(nj);
    model.supportFlag.resize(nj);
    model.springFlag.resize(nj);
    model.springStiffness.resize(2 * nj);
    for (int j = 1; j <= nj; ++j) {
        model.jointX(j) = d.x[static_cast<std::size_t>(j - 1)] * kFeetPerMetre;
        model.nodalInertia(j) = d.inertia[static_cast<std::size_t>(j - 1)] * kFt4PerM4;
    }
    for (int j : d.supports) model.supportFlag(j) = 1;
    for (const auto& [joint, k] : d.springs) {
        model.springFlag(joint) = 1;
        // Two entries per joint, the spring going into the odd one: joint 3 uses entry 5.
        // Stiffness is force per length, so going from metres to feet divides where the
        // coordinates multiply.
        model.springStiffness(2 * joint - 1) = k / kFeetPerMetre;
    }
    model.hingeCount = static_cast<Int16>(d.hinges.size());
    model.hingeMember.resize(model.hingeCount);
    model.hingeRatio.resize(model.hingeCount);
    for (int k = 1; k <= model.hingeCount; ++k) {
        model.hingeMember(k) = static_cast<Int16>(d.hinges[static_cast<std::size_t>(k - 1)].first);
        model.hingeRatio(k) = d.hinges[static_cast<std::size_t>(k - 1)].second;
    }
    model.totalLength = model.jointX(nj) - model.jointX(1);
    buildSpanTable(model);
    writeMemberRecords(model, members);
    completeMemberRecords(model, members);
}

TruckDefinition makeTruck(const RandomTruck& t) {
    TruckDefinition truck;
    truck.truckName = "RANDOM";
    // Only the code changes with the direction; loads and spacings keep their drawn order.
    truck.directionCode = t.rightToLeft ? kRightToLeft : kLeftToRight;
    truck.axleCount = static_cast<Int16>(t.loads.size());
    for (int i = 1; i <= truck.axleCount; ++i) truck.axleLoad(i) = -t.loads[static_cast<std::size_t>(i - 1)];
    truck.truckLength = 0.0f;
    // The length is the sum of the gaps, so a single axle skips the loop and leaves it at zero.
    for (int i = truck.axleCount - 1; i >= 1; --i) {
        truck.axleSpacing(i) = t.spacings[static_cast<std::size_t>(i - 1)] * kFeetPerMetre;
        truck.truckLength += truck.axleSpacing(i);
    }
    return truck;
}

}  // namespace bridge::test
