#include "truck/deflection_envelope.h"

namespace bridge {

namespace {

// The distance between the points of member m, as their moments take it.
template <class Real>
Real pointSpacing(const BridgeModel& model, int m) {
    return (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / static_cast<Real>(model.intermediatePoints + 1);
}

// The cubic of a member without loads at its ni intermediate points,
// points before + 1..before + ni, at the x of their moments (j times the
// spacing d). Four points a pass, each lane the scalar evaluation at its x;
// a last pass that ends at the last point computes again, to the same bits,
// the points it shares with the pass before.
template <class Real>
void cubicAtPoints(const MemberCurve<Real>& curve, int ni, Real d, int before, const TableView<float>& value) {
    if (ni < kSimdLaneCount) {
        for (int j = 1; j <= ni; ++j) {
            value(before + j) = static_cast<float>(curveCubicAt(curve, static_cast<Real>(j) * d));
        }
        return;
    }
    using Lanes = SimdLanes<Real>;
    static_assert(kSimdLaneCount == 4);
    Lanes spacing;
    splatSimdLanes(spacing, d);
    const auto passFrom = [&](int j) {
        const Lanes steps = {static_cast<Real>(j), static_cast<Real>(j + 1), static_cast<Real>(j + 2),
                             static_cast<Real>(j + 3)};
        Lanes v;
        curveCubicAtLanes(curve, Lanes(steps * spacing), v);
        storeSimdLanes(value, before + j, __builtin_convertvector(v, SimdLanes<float>));
    };
    int j = 1;
    for (; j + kSimdLaneCount - 1 <= ni; j += kSimdLaneCount) passFrom(j);
    if (j <= ni) passFrom(ni - kSimdLaneCount + 1);
}

}  // namespace

template <class Real>
PointDeflections<Real>::PointDeflections(const BridgeModel& model, const MembersFile& members)
    : model_(model), shapes_(model.memberCount), loadedMember_(kLoadTableRows), values_(model.pointCount) {
    for (int m = 1; m <= model.memberCount; ++m) shapes_(m) = memberShape<Real>(model, members, m);
}

template <class Real>
void PointDeflections<Real>::collect(const LoadCase<Real>& loadCase, const EngineResults<Real>& results) {
    const int ni = model_.intermediatePoints;
    const int nm = model_.memberCount;
    const TableView<const Real> displacement = results.displacement.all();
    const TableView<float> value = values_.all();
    // The loads of a truck stand on a few members: each member's are taken
    // from the rows only when one of them is its.
    const int rows = loadCase.concLoadCount;
    for (int row = 1; row <= rows; ++row) loadedMember_(row) = memberNumber(loadCase.concLoadTable(row, 1));
    const TableView<const int> loadedMember = loadedMember_.stretch(1, rows);
    const TableView<const MemberShape<Real>> shapes = shapes_.all();
    const TableView<const Real> startShear = results.startShear.stretch(1, nm);
    const TableView<const Real> startMoment = results.startMoment.stretch(1, nm);
    const TableView<const Real> endShear = results.endShear.stretch(1, nm);
    const TableView<const Real> endMoment = results.endMoment.stretch(1, nm);
    MemberEnds<Real> ends;
    int point = 0;
    for (int m = 1; m <= nm; ++m) {
        value(++point) = static_cast<float>(displacement(2 * m - 1));
        if (ni == 0) continue;
        ends.shape = shapes(m);
        ends.startShear = startShear(m);
        ends.startMoment = startMoment(m);
        ends.endShear = endShear(m);
        ends.endMoment = endMoment(m);
        ends.startDisplacement = displacement(2 * ends.shape.startJoint - 1);
        ends.startRotation = displacement(2 * ends.shape.startJoint);
        ends.endDisplacement = displacement(2 * ends.shape.endJoint - 1);
        ends.endRotation = displacement(2 * ends.shape.endJoint);
        const MemberCurve<Real> curve = memberCurve(ends);
        loads_.pointCount = 0;
        for (int row = 1; row <= rows; ++row) {
            if (loadedMember(row) != m) continue;
            loads_.points[static_cast<std::size_t>(loads_.pointCount++)] = {loadCase.concLoadTable(row, 2),
                                                                             loadCase.concLoadTable(row, 3)};
        }
        // The points at the x their moments are taken at; most members carry
        // no axle, and their curve is their cubic alone.
        const Real d = pointSpacing<Real>(model_, m);
        if (loads_.pointCount == 0) {
            cubicAtPoints(curve, ni, d, point, value);
            point += ni;
            continue;
        }
        for (int j = 1; j <= ni; ++j) {
            value(++point) = static_cast<float>(curveDeflectionAt(curve, loads_, static_cast<Real>(j) * d));
        }
    }
    value(++point) = static_cast<float>(displacement(2 * model_.jointCount - 1));
}

template class PointDeflections<float>;
template class PointDeflections<double>;

}  // namespace bridge
