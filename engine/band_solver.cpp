#include <algorithm>
#include <cmath>

#include "engine/analysis_engine.h"

namespace bridge {

namespace {

// The exact test: a pivot of 0 or less, or NaN (a zero-length member turns
// its terms into infinities), leaves no solution. Mechanisms whose pivot
// rounding leaves slightly positive are found from the geometry beforehand.
bool pivotIsPositive(float sum) { return sum > 0.0f; }

}  // namespace

void AnalysisEngine::factorStiffness() {
    Table2<float>& s = model_.stiffness;
    const int n = model_.dofCount;
    const int nb = model_.bandWidth;
    if (isMechanism()) throw StructureUnstable();

    // Banded Cholesky K = U^T U, row by row; column 1 keeps 1 / U(i, i).
    for (int i = 1; i <= n; ++i) {
        const int m = std::min(n - i + 1, nb);
        float t = 0.0f;
        for (int j = 1; j <= m; ++j) {
            const int kmax = std::min(nb - j, i - 1);
            float sum = s(i, j);
            for (int k = 1; k <= kmax; ++k) sum = sum - s(i - k, k + 1) * s(i - k, k + j);
            if (j == 1) {
                if (!pivotIsPositive(sum)) throw StructureUnstable();
                t = 1.0f / std::sqrt(sum);
                s(i, 1) = t;
            } else {
                s(i, j) = sum * t;
            }
        }
    }
}

void solveDisplacements(int n, int nb, const Table1<float>& loads, const Table2<float>& factor,
                        Table1<float>& result) {
    for (int i = 1; i <= n; ++i) {
        const int j0 = std::max(i - nb + 1, 1);
        float sum = loads(i);
        for (int k = j0; k <= i - 1; ++k) sum = sum - factor(k, i - k + 1) * result(k);
        result(i) = factor(i, 1) * sum;
    }
    for (int i = n; i >= 1; --i) {
        const int j1 = std::min(i + nb - 1, n);
        float sum = result(i);
        for (int k = i + 1; k <= j1; ++k) sum = sum - factor(i, k - i + 1) * result(k);
        result(i) = factor(i, 1) * sum;
    }
}

void AnalysisEngine::solveDisplacements() {
    bridge::solveDisplacements(model_.dofCount, model_.bandWidth, loadVector, model_.stiffness,
                               results_.displacement);
}

}  // namespace bridge
