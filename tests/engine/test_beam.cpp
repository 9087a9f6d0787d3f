/*
 * Expands a short beam description into the 1-based model and member records that the engine
 * reads, then runs the engine on them. The constructor leaves the stiffness unassembled, so a test
 * can alter members or step through the stages itself. Otherwise setUp must come before a solve,
 * and several load cases can then share its factor.
 */
#include "tests/engine/test_beam.h"

namespace bridge::test {

BridgeModel makeModel(const BeamDesign& design) {
    BridgeModel model;
    model.jointCount = static_cast<Int16>(design.jointX.size());
    setDerivedCounts(model);
    model.elasticModulus = design.modulus;
    model.jointX.resize(model.jointCount);
    model.nodalInertia.resize(model.jointCount, design.inertia);
    model.supportFlag.resize(model.jointCount);
    model.springFlag.resize(model.jointCount);
    model.springStiffness.resize(model.dofCount);
    for (int j = 1; j <= model.jointCount; ++j) model.jointX(j) = design.jointX[j - 1];
    model.supportCount = static_cast<Int16>(design.supports.size() + design.springs.size());
    for (int j : design.supports) model.supportFlag(j) = 1;
    model.springCount = static_cast<Int16>(design.springs.size());
    for (const auto& [joint, constant] : design.springs) {
        // A spring joint carries the support flag too, which is why supportCount adds both lists;
        // a joint named in both would count twice.
        model.supportFlag(joint) = 1;
        model.springFlag(joint) = 1;
        // Vertical DOFs are the odd ones: joint 2 stores its constant at 3.
        model.springStiffness(2 * joint - 1) = constant;
    }
    model.hingeCount = static_cast<Int16>(design.hinges.size());
    model.hingeMember.resize(model.hingeCount);
    model.hingeRatio.resize(model.hingeCount);
    for (int k = 1; k <= model.hingeCount; ++k) {
        model.hingeMember(k) = static_cast<Int16>(design.hinges[k - 1].first);
        model.hingeRatio(k) = design.hinges[k - 1].second;
    }
    return model;
}

TestBeam::TestBeam(const BeamDesign& design) : model(makeModel(design)), engine(model, members) {
    for (int m = 1; m <= model.memberCount; ++m) {
        // Coinciding joints give length 0, passed on unchecked.
        const float length = model.jointX(m + 1) - model.jointX(m);
        members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1),
                                      design.inertia, length});
    }
}

void TestBeam::setUp() {
    engine.assembleStiffness();
    engine.applySupports();
    // Factoring overwrites the band, so it comes last.
    engine.factorStiffness();
}

void TestBeam::solvePointLoads(const std::vector<std::vector<float>>& loads) {
    engine.clearLoadCase();
    for (const auto& load : loads) {
        // Pre-increment makes the first load row 1.
        const int row = ++engine.loadCase.concLoadCount;
        for (int c = 1; c <= 3; ++c) engine.loadCase.concLoadTable(row, c) = load[c - 1];
    }
    solveLoadCase();
}

void TestBeam::solveLoadCase() { engine.solveLoadCase(); }

}  // namespace bridge::test
