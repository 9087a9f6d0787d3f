/*
 * Turns a short layout into a bridge model, its member records and a factored engine, and builds
 * trucks directly in their stored form. The model is filled first, the records are made from it,
 * and the engine is constructed from both.
 */
#include "tests/truck/truck_test_bridge.h"

#include "model/input_reader.h"

namespace bridge::test {

namespace {

BridgeModel makeModel(const BridgeLayout& layout, const SpringList& springs) {
    BridgeModel model;
    const int nj = static_cast<int>(layout.jointX.size());
    model.jointCount = static_cast<Int16>(nj);
    model.intermediatePoints = static_cast<Int16>(layout.intermediatePoints);
    setDerivedCounts(model);
    model.supportCount = static_cast<Int16>(layout.supports.size());
    model.symmetryJoint = model.jointCount;
    model.truckCount = 1;
    model.elasticModulus = 4.0e6f;
    model.jointX.resize(nj);
    model.nodalInertia.resize(nj, 2.0f);
    model.supportFlag.resize(nj);
    model.springFlag.resize(nj);
    model.springStiffness.resize(2 * nj);
    for (int j = 1; j <= nj; ++j) model.jointX(j) = layout.jointX[static_cast<std::size_t>(j - 1)];
    for (int j : layout.supports) model.supportFlag(j) = 1;
    model.springCount = static_cast<Int16>(springs.size());
    for (const auto& [joint, constant] : springs) {
        model.springFlag(joint) = 1;
        // Each joint owns two slots and the constant goes into the odd one: joint 2 uses slot 3.
        model.springStiffness(2 * joint - 1) = constant;
    }
    model.totalLength = model.jointX(nj) - model.jointX(1);
    buildSpanTable(model);
    return model;
}

}  // namespace

// Members initialise in declaration order, and the comma expression writes and completes the
// records before the engine's constructor receives them.
TruckTestBridge::TruckTestBridge(const BridgeLayout& layout, const SpringList& springs)
    : model(makeModel(layout, springs)),
      members(),
      engine((writeMemberRecords(model, members), completeMemberRecords(model, members), model),
             members) {
    // Supports must enter the assembled stiffness before it is factored.
    engine.assembleStiffness();
    engine.applySupports();
    engine.factorStiffness();
}

TruckDefinition makeTruck(const std::string& direction, const std::vector<float>& loadsFromAxle1,
                          const std::vector<float>& spacingsFromAxle1) {
    TruckDefinition truck;
    truck.truckName = "TEST";
    truck.directionCode = direction;
    truck.axleCount = static_cast<Int16>(loadsFromAxle1.size());
    for (int i = 1; i <= truck.axleCount; ++i) {
        // Downward loads are stored negative, so 100 becomes -100.
        truck.axleLoad(i) = -loadsFromAxle1[static_cast<std::size_t>(i - 1)];
    }
    truck.truckLength = 0.0f;
    // Needs axleCount - 1 spacings: three axles add spacing 2, then spacing 1. A single axle skips
    // the loop and keeps length 0.
    for (int i = truck.axleCount - 1; i >= 1; --i) {
        truck.axleSpacing(i) = spacingsFromAxle1[static_cast<std::size_t>(i - 1)];
        truck.truckLength = truck.truckLength + truck.axleSpacing(i);
    }
    return truck;
}

}  // namespace bridge::test
