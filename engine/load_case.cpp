/*
 * Resets a load case and solves it: joint loads first, then displacements, then end forces. Loads
 * are entered between clearLoadCase and solveLoadCase.
 */
#include "engine/analysis_engine.h"

namespace bridge {

template <class Real>
void AnalysisEngine<Real>::clearLoadCase() {
    // displacement, jointReaction, uniformLoadSource and uniformIntensity
    // carry over to the next load case.
    loadVector.fill(Real(0));
    fixedEndActions_.fill(Real(0));
    results_.startShear.fill(Real(0));
    results_.startMoment.fill(Real(0));
    results_.endShear.fill(Real(0));
    results_.endMoment.fill(Real(0));
    clearLoads(loadCase);
}

// Works on the case passed in, so clearLoadCase uses it for the engine's own case and
// clearLoadCases for each case of a batch.
template <class Real>
void clearLoads(LoadCase<Real>& loadCase) {
    loadCase.concLoadTable.fill(Real(0));
    loadCase.uniformLoadTable.fill(Real(0));
    loadCase.loadedMembers.fill(0);
    loadCase.concLoadCount = 0;
    loadCase.uniformLoadCount = 0;
}

template <class Real>
void AnalysisEngine<Real>::solveLoadCase(LoadCaseLoads loads, EndForcesWanted wanted) {
    if (loads == LoadCaseLoads::memberAndJointLoads) addMemberLoads();
    // Must follow addMemberLoads, which also puts equivalent joint loads on supported joints;
    // zeroing earlier would leave those in the solve.
    if (loads != LoadCaseLoads::supportLoadsKept) zeroSupportLoads();
    solveDisplacements();
    if (wanted.everyMember()) {
        computeEndForces();
    } else {
        computeEndForcesOfMembers(wanted.firstMember, wanted.lastMember);
    }
}

// The template bodies are in this file, so load_case_batch.cpp links against these instantiations.
template void clearLoads(LoadCase<float>&);
template void clearLoads(LoadCase<double>&);
template void AnalysisEngine<float>::clearLoadCase();
template void AnalysisEngine<double>::clearLoadCase();
template void AnalysisEngine<float>::solveLoadCase(LoadCaseLoads, EndForcesWanted);
template void AnalysisEngine<double>::solveLoadCase(LoadCaseLoads, EndForcesWanted);

}  // namespace bridge
