#include "engine/analysis_engine.h"

namespace bridge {

AnalysisEngine::AnalysisEngine(BridgeModel& model, const MembersFile& members)
    : model_(model), members_(members) {
    // Every array is sized here once; load cases only overwrite them.
    loadVector.resize(model.dofCount);
    results_.displacement.resize(model.dofCount);
    results_.startShear.resize(model.memberCount);
    results_.startMoment.resize(model.memberCount);
    results_.endShear.resize(model.memberCount);
    results_.endMoment.resize(model.memberCount);
    results_.jointReaction.resize(model.jointCount);
    fixedEndActions_.resize(model.memberCount, 4);
    if (model.stiffness.rows() != model.dofCount || model.stiffness.cols() != model.bandWidth) {
        model.stiffness.resize(model.dofCount, model.bandWidth);
    }
}

}  // namespace bridge
