#pragma once
// A small beam built in memory for the engine tests: the model the input
// reader would produce (counts, coordinates, supports, springs, hinges) and
// its member records, with an engine on top.

#include <utility>
#include <vector>

#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "tests/support/allocation_counter.h"

namespace bridge::test {

struct BeamDesign {
    std::vector<float> jointX;                      // joint coordinates from the left
    float inertia = 1.0f;                           // every member
    float modulus = 1000.0f;
    std::vector<int> supports;                      // supportFlag = 1
    std::vector<std::pair<int, float>> springs;     // joint, constant (joint also flagged)
    std::vector<std::pair<int, float>> hinges;      // member, ratio, in list order
};

BridgeModel makeModel(const BeamDesign& design);

class TestBeam {
public:
    explicit TestBeam(const BeamDesign& design);

    // assembleStiffness, applySupports, factorStiffness.
    void setUp();
    // A load case of point loads (member, P up positive, distance from start).
    void solvePointLoads(const std::vector<std::vector<float>>& loads);
    // The engine's solve of the load case filled since clearLoadCase.
    void solveLoadCase();

    const EngineResults<float>& results() const { return engine.results(); }

    BridgeModel model;
    MembersFile members;
    AnalysisEngine<float> engine;
};

}  // namespace bridge::test

namespace bridge::test {

// Tolerance for a single-precision result of a few operations: relative to
// the expected value, with a floor for values near 0.
inline float closeTo(float expected, float relative = 1e-5f, float floor = 1e-5f) {
    const float magnitude = expected < 0.0f ? -expected : expected;
    const float scaled = relative * magnitude;
    return scaled > floor ? scaled : floor;
}


}  // namespace bridge::test
