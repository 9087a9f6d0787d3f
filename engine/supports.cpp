#include "engine/analysis_engine.h"

namespace bridge {

// A rigid support decouples its vertical DOF with a unit diagonal: row r to
// the right of the diagonal and column r above it are cleared, so the solved
// displacement is exactly 0 once its load term is 0.
template <class Real>
void AnalysisEngine<Real>::holdRigidly(int joint) {
    const int r = 2 * joint - 1;
    int q = r;
    for (int c = 2; c <= model_.bandWidth; ++c) {
        stiffness(r, c) = Real(0);
        q = q - 1;
        if (q > 0) stiffness(q, c) = Real(0);
    }
    stiffness(r, 1) = Real(1);
}

template <class Real>
void AnalysisEngine<Real>::applySupports() {
    for (int j = 1; j <= model_.jointCount; ++j) {
        const int r = 2 * j - 1;
        const Real spring = model_.springStiffness(r);
        if (spring > Real(0)) {
            // A positive spring constant makes a spring support, whatever supportFlag says.
            stiffness(r, 1) = stiffness(r, 1) + spring;
        } else if (model_.supportFlag(j) != 0) {
            holdRigidly(j);
        }
    }
}

template <class Real>
void AnalysisEngine<Real>::zeroSupportLoads() {
    // A load placed on a rigid support's DOF goes straight into the support.
    const int joints = model_.jointCount;
    const TableView<const Int16> support = model_.supportFlag.stretch(1, joints);
    const TableView<const float> spring = model_.springStiffness.stretch(1, 2 * joints);
    const TableView<Real> loads = loadVector.stretch(1, 2 * joints);
    for (int j = 1; j <= joints; ++j) {
        const int r = 2 * j - 1;
        if (support(j) != 0 && !(spring(r) > 0.0f)) loads(r) = Real(0);
    }
}

template void AnalysisEngine<float>::holdRigidly(int);
template void AnalysisEngine<double>::holdRigidly(int);
template void AnalysisEngine<float>::applySupports();
template void AnalysisEngine<double>::applySupports();
template void AnalysisEngine<float>::zeroSupportLoads();
template void AnalysisEngine<double>::zeroSupportLoads();

}  // namespace bridge
