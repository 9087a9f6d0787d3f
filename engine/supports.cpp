#include "engine/analysis_engine.h"

namespace bridge {

namespace {

// A rigid support decouples its vertical DOF with a unit diagonal: row r to
// the right of the diagonal and column r above it are cleared, so the solved
// displacement is exactly 0 once its load term is 0.
void decoupleRigidSupport(Table2<float>& stiffness, int r, int bandWidth) {
    int q = r;
    for (int c = 2; c <= bandWidth; ++c) {
        stiffness(r, c) = 0.0f;
        q = q - 1;
        if (q > 0) stiffness(q, c) = 0.0f;
    }
    stiffness(r, 1) = 1.0f;
}

}  // namespace

void AnalysisEngine::applySupports() {
    for (int j = 1; j <= model_.jointCount; ++j) {
        const int r = 2 * j - 1;
        if (model_.springStiffness(r) > 0.0f) {
            // A positive spring constant makes a spring support, whatever supportFlag says.
            model_.stiffness(r, 1) = model_.stiffness(r, 1) + model_.springStiffness(r);
        } else if (model_.supportFlag(j) != 0) {
            decoupleRigidSupport(model_.stiffness, r, model_.bandWidth);
        }
    }
}

void AnalysisEngine::zeroSupportLoads() {
    // A load placed on a rigid support's DOF goes straight into the support.
    for (int j = 1; j <= model_.jointCount; ++j) {
        const int r = 2 * j - 1;
        if (model_.supportFlag(j) != 0 && !(model_.springStiffness(r) > 0.0f)) {
            loadVector(r) = 0.0f;
        }
    }
}

}  // namespace bridge
