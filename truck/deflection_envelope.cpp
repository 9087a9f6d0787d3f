#include "truck/deflection_envelope.h"

namespace bridge {

template <class Real>
PointDeflections<Real>::PointDeflections(const BridgeModel& model, const MembersFile& members)
    : model_(model), shapes_(model.memberCount), loadedMember_(kLoadTableRows), values_(model.pointCount) {
    for (int m = 1; m <= model.memberCount; ++m) shapes_(m) = memberShape<Real>(model, members, m);
}

template <class Real>
void PointDeflections<Real>::collect(const LoadCase<Real>& loadCase, const EngineResults<Real>& results) {
    const int ni = model_.intermediatePoints;
    const int nm = model_.memberCount;
    const Real parts = static_cast<Real>(ni + 1);
    const TableView<const Real> displacement = results.displacement.all();
    const TableView<float> value = values_.all();
    // The loads of a truck stand on a few members: each member's are taken
    // from the rows only when one of them is its.
    const int rows = loadCase.concLoadCount;
    for (int row = 1; row <= rows; ++row) loadedMember_(row) = memberNumber(loadCase.concLoadTable(row, 1));
    int point = 0;
    for (int m = 1; m <= nm; ++m) {
        value(++point) = static_cast<float>(displacement(2 * m - 1));
        if (ni == 0) continue;
        const MemberEnds<Real> ends = memberEnds(shapes_(m), results, m);
        loads_.pointCount = 0;
        for (int row = 1; row <= rows; ++row) {
            if (loadedMember_(row) != m) continue;
            loads_.points[static_cast<std::size_t>(loads_.pointCount++)] = {loadCase.concLoadTable(row, 2),
                                                                             loadCase.concLoadTable(row, 3)};
        }
        // The points at the x their moments are taken at.
        const Real d = (Real(model_.jointX(m + 1)) - Real(model_.jointX(m))) / parts;
        for (int j = 1; j <= ni; ++j) {
            value(++point) = static_cast<float>(memberDeflectionAt(ends, loads_, static_cast<Real>(j) * d));
        }
    }
    value(++point) = static_cast<float>(displacement(2 * model_.jointCount - 1));
}

template class PointDeflections<float>;
template class PointDeflections<double>;

}  // namespace bridge
