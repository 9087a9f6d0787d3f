#include <algorithm>
#include <cmath>

#include "engine/analysis_engine.h"

namespace bridge {

namespace {

// The exact test: a pivot of 0 or less, or NaN (a zero-length member turns
// its terms into infinities), leaves no solution. Mechanisms are found from
// the geometry beforehand, so a pivot that fails here is round-off.
template <class Real>
bool pivotIsPositive(Real sum) {
    return sum > Real(0);
}

}  // namespace

template <class Real>
void AnalysisEngine<Real>::factorStiffness() {
    Table2<Real>& s = stiffness;
    const int n = model_.dofCount;
    const int nb = model_.bandWidth;
    const MechanismFinding finding = findMechanism(model_, members_);
    if (finding.mechanism) throw StructureUnstable(finding.cause);

    // Banded Cholesky K = U^T U, row by row; column 1 keeps 1 / U(i, i).
    for (int i = 1; i <= n; ++i) {
        const int m = std::min(n - i + 1, nb);
        Real t = Real(0);
        for (int j = 1; j <= m; ++j) {
            const int kmax = std::min(nb - j, i - 1);
            Real sum = s(i, j);
            for (int k = 1; k <= kmax; ++k) sum = sum - s(i - k, k + 1) * s(i - k, k + j);
            if (j == 1) {
                if (!pivotIsPositive(sum)) throw PivotNotPositive(i);
                t = Real(1) / std::sqrt(sum);
                s(i, 1) = t;
            } else {
                s(i, j) = sum * t;
            }
        }
    }
}

template <class Real>
void solveDisplacements(int n, int nb, const Table1<Real>& loads, const Table2<Real>& factor,
                        Table1<Real>& result) {
    for (int i = 1; i <= n; ++i) {
        const int j0 = std::max(i - nb + 1, 1);
        Real sum = loads(i);
        for (int k = j0; k <= i - 1; ++k) sum = sum - factor(k, i - k + 1) * result(k);
        result(i) = factor(i, 1) * sum;
    }
    for (int i = n; i >= 1; --i) {
        const int j1 = std::min(i + nb - 1, n);
        Real sum = result(i);
        for (int k = i + 1; k <= j1; ++k) sum = sum - factor(i, k - i + 1) * result(k);
        result(i) = factor(i, 1) * sum;
    }
}

template <class Real>
void AnalysisEngine<Real>::solveDisplacements() {
    bridge::solveDisplacements(static_cast<int>(model_.dofCount), static_cast<int>(model_.bandWidth),
                               loadVector, stiffness, results_.displacement);
}

template void AnalysisEngine<float>::factorStiffness();
template void AnalysisEngine<double>::factorStiffness();
template void AnalysisEngine<float>::solveDisplacements();
template void AnalysisEngine<double>::solveDisplacements();
template void solveDisplacements(int, int, const Table1<float>&, const Table2<float>&,
                                 Table1<float>&);
template void solveDisplacements(int, int, const Table1<double>&, const Table2<double>&,
                                 Table1<double>&);

}  // namespace bridge
