#pragma once
// The load case both benchmarks time: clear, one downward point load of 1 at
// 3 from the start of `member`, solved. Shared so the truck benchmark compares against exactly this.

#include "engine/analysis_engine.h"

namespace bridge::bench {

inline void runOneLoadCase(AnalysisEngine<float>& engine, int member) {
    engine.clearLoadCase();
    engine.loadCase.concLoadCount = 1;
    engine.loadCase.concLoadTable(1, 1) = static_cast<float>(member);
    engine.loadCase.concLoadTable(1, 2) = -1.0f;
    engine.loadCase.concLoadTable(1, 3) = 3.0f;
    engine.solveLoadCase();
}

}  // namespace bridge::bench
