#include "truck/deflection_envelope.h"

#include <array>
#include <cstddef>

namespace bridge {

namespace {

constexpr int kPiecesInterleaved = -1;

// The distance between the points of member m, as their moments take it.
template <class Real>
Real pointSpacing(const BridgeModel& model, int m) {
    return (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / static_cast<Real>(model.intermediatePoints + 1);
}

// The points first..last of one piece of a member's curve, its
// coefficients k, at their t on it: four points a pass, each lane the scalar
// evaluation at its point; a last pass that ends at the last point computes
// again, to the same bits, the points it shares with the pass before. A
// piece of fewer points than a pass takes them one by one.
template <class Real>
[[gnu::always_inline]] inline void pieceAtPoints(const std::array<Real, 4>& k, const TableView<const Real>& arm,
                                                 int first, int last, const TableView<float>& value) {
    using Lanes = SimdLanes<Real>;
    constexpr int n = kSimdLaneCount;
    if (last - first + 1 < n) {
        for (int p = first; p <= last; ++p) value(p) = static_cast<float>(pieceCubicAt(k, arm(p)));
        return;
    }
    std::array<Lanes, 4> lanes;
    for (std::size_t i = 0; i < 4; ++i) splatSimdLanes(lanes[i], k[i]);
    const auto passFrom = [&](int p) {
        Lanes t, v;
        loadSimdLanes(t, arm, p);
        pieceCubicAtLanes(lanes, t, v);
        storeSimdLanes(value, p, __builtin_convertvector(v, SimdLanes<float>));
    };
    int p = first;
    for (; p + n - 1 <= last; p += n) passFrom(p);
    if (p <= last) passFrom(last - n + 1);
}

}  // namespace

template <class Real>
PointDeflections<Real>::PointDeflections(const BridgeModel& model, const MembersFile& members)
    : model_(model),
      shapes_(model.memberCount),
      x_(model.pointCount),
      arm_(model.pointCount),
      leftPoints_(model.memberCount),
      rowOrder_(kLoadTableRows),
      sortedMember_(kLoadTableRows),
      values_(model.pointCount) {
    // The points at the x their moments are taken at (j times the spacing).
    // x grows with j, so the points on the left piece come first; should a
    // member's not (joints out of order), its points keep the rule point by
    // point.
    const int ni = model.intermediatePoints;
    int point = 0;
    for (int m = 1; m <= model.memberCount; ++m) {
        const MemberShape<Real>& shape = shapes_(m) = memberShape<Real>(model, members, m);
        const Real d = pointSpacing<Real>(model, m);
        ++point;
        for (int j = 1; j <= ni; ++j) {
            const Real x = static_cast<Real>(j) * d;
            const CurveArm<Real> arm = curveArmAt(shape.split, shape.length, x);
            x_(++point) = x;
            arm_(point) = arm.t;
            if (!arm.fromStart) continue;
            leftPoints_(m) = leftPoints_(m) == j - 1 ? j : kPiecesInterleaved;
        }
    }
}

// A stable insertion sort of the few rows of a truck.
template <class Real>
int PointDeflections<Real>::sortRowsByMember(const LoadCase<Real>& loadCase) {
    const int rows = loadCase.concLoadCount;
    for (int row = 1; row <= rows; ++row) {
        const int member = memberNumber(loadCase.concLoadTable(row, 1));
        int at = row;
        for (; at > 1 && sortedMember_(at - 1) > member; --at) {
            rowOrder_(at) = rowOrder_(at - 1);
            sortedMember_(at) = sortedMember_(at - 1);
        }
        rowOrder_(at) = row;
        sortedMember_(at) = member;
    }
    return rows;
}

template <class Real>
int PointDeflections<Real>::memberAtPoints(int m, const EngineResultViews<Real>& solved,
                                           const LoadCase<Real>& loadCase, int next, int rows, int before) {
    const TableView<const int> rowOrder = TableView<const int>(rowOrder_.all());
    const TableView<const int> sortedMember = TableView<const int>(sortedMember_.all());
    loads_.pointCount = 0;
    for (; next <= rows && sortedMember(next) == m; ++next) {
        const int row = rowOrder(next);
        loads_.points[static_cast<std::size_t>(loads_.pointCount++)] = {loadCase.concLoadTable(row, 2),
                                                                         loadCase.concLoadTable(row, 3)};
    }
    const MemberCurve<Real> curve = memberCurve(shapes_(m), solved, m);
    for (int j = 1; j <= model_.intermediatePoints; ++j) {
        values_(before + j) = static_cast<float>(curveDeflectionAt(curve, loads_, x_(before + j)));
    }
    return next;
}

template <class Real>
void PointDeflections<Real>::collect(const LoadCase<Real>& loadCase, const EngineResults<Real>& results) {
    const int ni = model_.intermediatePoints;
    const int nm = model_.memberCount;
    const EngineResultViews<Real> solved(results);
    const TableView<float> value = values_.all();
    const TableView<const Real> arm = TableView<const Real>(arm_.all());
    const TableView<const MemberShape<Real>> shapes = shapes_.all();
    const TableView<const int> leftPoints = TableView<const int>(leftPoints_.all());
    // The loads of a truck stand on a few members: taken in member order,
    // each member's are the next rows, in the order the load case lists them.
    const int rows = sortRowsByMember(loadCase);
    const TableView<const int> sortedMember = TableView<const int>(sortedMember_.all());
    int next = 1;
    int point = 0;
    for (int m = 1; m <= nm; ++m) {
        value(++point) = static_cast<float>(solved.displacement(2 * m - 1));
        while (next <= rows && sortedMember(next) < m) ++next;  // a row on no member
        if (ni == 0) continue;
        const int left = leftPoints(m);
        // Most members carry no axle, and their curve is their cubic alone
        // (a member with loads, or with its pieces interleaved, goes point by
        // point).
        if ((next > rows || sortedMember(next) != m) && left != kPiecesInterleaved) {
            const MemberCurve<Real> curve = memberCurve(shapes(m), solved, m);
            pieceAtPoints(curve.left, arm, point + 1, point + left, value);
            pieceAtPoints(curve.right, arm, point + left + 1, point + ni, value);
        } else {
            next = memberAtPoints(m, solved, loadCase, next, rows, point);
        }
        point += ni;
    }
    value(++point) = static_cast<float>(solved.displacement(2 * model_.jointCount - 1));
}

template class PointDeflections<float>;
template class PointDeflections<double>;

}  // namespace bridge
