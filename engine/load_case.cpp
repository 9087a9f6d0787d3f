#include "engine/analysis_engine.h"

namespace bridge {

void AnalysisEngine::clearLoadCase() {
    // displacement, jointReaction, uniformLoadSource and uniformIntensity
    // carry over to the next load case.
    loadVector.fill(0.0f);
    fixedEndActions_.fill(0.0f);
    results_.startShear.fill(0.0f);
    results_.startMoment.fill(0.0f);
    results_.endShear.fill(0.0f);
    results_.endMoment.fill(0.0f);
    loadCase.concLoadTable.fill(0.0f);
    loadCase.uniformLoadTable.fill(0.0f);
    loadCase.loadedMembers.fill(0);
    loadCase.concLoadCount = 0;
    loadCase.uniformLoadCount = 0;
}

}  // namespace bridge
