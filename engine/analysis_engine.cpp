#include "engine/analysis_engine.h"

namespace bridge {

template <class Real>
AnalysisEngine<Real>::AnalysisEngine(BridgeModel& model, const MembersFile& members)
    : model_(model), members_(members) {
    // Every array is sized here once; load cases only overwrite them.
    stiffness.resize(model.dofCount, model.bandWidth);
    loadVector.resize(model.dofCount);
    results_.displacement.resize(model.dofCount);
    results_.startShear.resize(model.memberCount);
    results_.startMoment.resize(model.memberCount);
    results_.endShear.resize(model.memberCount);
    results_.endMoment.resize(model.memberCount);
    results_.jointReaction.resize(model.jointCount);
    fixedEndActions_.resize(model.memberCount, 4);
    keptStiffness_.resize(model.memberCount, 16);
    keptJoints_.resize(model.memberCount, 2);
    keptDofs_.resize(model.memberCount, 4);
}

// The constructor and the inline members; every other member is
// instantiated for both types in the file that defines it.
template class AnalysisEngine<float>;
template class AnalysisEngine<double>;

}  // namespace bridge
