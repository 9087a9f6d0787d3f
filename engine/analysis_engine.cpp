#include "engine/analysis_engine.h"

#include <type_traits>

namespace bridge {

StiffnessIllConditioned::StiffnessIllConditioned(int row)
    : RunStop("the stiffness matrix is too ill-conditioned to solve, even in double precision "
              "(the pivot of row " + std::to_string(row) + " is not positive)",
              {}, StopCause::unstable) {}

template <class Real>
void setUpStiffness(AnalysisEngine<Real>& engine) {
    engine.assembleStiffness();
    engine.applySupports();
    if constexpr (std::is_same_v<Real, double>) {
        try {
            engine.factorStiffness();
        } catch (const PivotNotPositive& pivot) {
            throw StiffnessIllConditioned(pivot.row());
        }
    } else {
        engine.factorStiffness();
    }
}

template void setUpStiffness(AnalysisEngine<float>&);
template void setUpStiffness(AnalysisEngine<double>&);

template <class Real>
void sizeEngineResults(const BridgeModel& model, EngineResults<Real>& results) {
    results.displacement.resize(model.dofCount);
    results.startShear.resize(model.memberCount);
    results.startMoment.resize(model.memberCount);
    results.endShear.resize(model.memberCount);
    results.endMoment.resize(model.memberCount);
    results.jointReaction.resize(model.jointCount);
}

template void sizeEngineResults(const BridgeModel&, EngineResults<float>&);
template void sizeEngineResults(const BridgeModel&, EngineResults<double>&);

template <class Real>
AnalysisEngine<Real>::AnalysisEngine(BridgeModel& model, const MembersFile& members)
    : model_(model), members_(members) {
    // Every array is sized here once; load cases only overwrite them.
    stiffness.resize(model.dofCount, model.bandWidth);
    loadVector.resize(model.dofCount);
    sizeEngineResults(model, results_);
    fixedEndActions_.resize(model.memberCount, 4);
    keptStiffness_.resize(model.memberCount, 16);
    keptJoints_.resize(model.memberCount, 2);
    keptDofs_.resize(model.memberCount, 4);
    keptLength_.resize(model.memberCount);
    keptLengthCube_.resize(model.memberCount);
    // The batch of load cases solved side by side is sized where positions
    // are first solved (clearLoadCases): most engines never solve one, and
    // program B's model keeps the trucks program A ran.
}

// The constructor and the inline members; every other member is
// instantiated for both types in the file that defines it.
template class AnalysisEngine<float>;
template class AnalysisEngine<double>;

}  // namespace bridge
