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

namespace {

// Takes the final y(k) off the rows below it that row k of the factor
// reaches: columns 2..last, rows k + 1..k + last - 1.
template <class Real>
inline void spreadForward(const TableView<const Real>& u, int k, int last, const TableView<Real>& x) {
    const Real y = u(1) * x(k);
    x(k) = y;
    for (int c = 2; c <= last; ++c) x(k + c - 1) = x(k + c - 1) - u(c) * y;
}

// x(i) from the rows after it that row i of the factor reaches.
template <class Real>
inline void solveBackward(const TableView<const Real>& u, int i, int last, const TableView<Real>& x) {
    Real sum = x(i);
    for (int c = 2; c <= last; ++c) sum = sum - u(c) * x(i + c - 1);
    x(i) = u(1) * sum;
}

// Both passes; the rows whose band lies wholly inside the matrix take the
// whole band, the last nb - 1 rows what is left of it. Inlined with nb a
// constant, the whole-band loops unroll.
template <class Real>
inline void substitute(int n, int nb, const TableRowsView<const Real>& factor,
                       const TableView<Real>& x) {
    const int whole = n - nb + 1;
    for (int k = 1; k <= whole; ++k) spreadForward(factor.row(k), k, nb, x);
    for (int k = std::max(whole + 1, 1); k <= n; ++k) spreadForward(factor.row(k), k, n - k + 1, x);
    for (int i = n; i >= std::max(whole + 1, 1); --i) solveBackward(factor.row(i), i, n - i + 1, x);
    for (int i = whole; i >= 1; --i) solveBackward(factor.row(i), i, nb, x);
}

}  // namespace

// Forward substitution U^T y = loads, then back substitution U x = y. Each
// y(i) starts from loads(i) and takes off U(k, i) y(k) for k rising; here
// every y(k), once final, is taken off the rows it reaches, so that the
// factor is read a row at a time while each y(i) sees the same subtractions
// in the same order.
template <class Real>
void solveDisplacements(int n, int nb, const Table1<Real>& loads, const Table2<Real>& factor,
                        Table1<Real>& result) {
    if (nb > factor.cols()) throwTableIndexError(nb, factor.cols());
    const TableView<const Real> b = loads.stretch(1, n);
    const TableView<Real> x = result.stretch(1, n);
    for (int i = 1; i <= n; ++i) x(i) = b(i);
    const TableRowsView<const Real> u = factor.rows(1, n);
    if (nb == kBandWidth) {
        substitute(n, kBandWidth, u, x);  // every beam's band
    } else {
        substitute(n, nb, u, x);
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
