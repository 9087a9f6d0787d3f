#pragma once
// The vertical displacement of every moment point at a truck position: a
// joint's from its degree of freedom, an intermediate point's from the
// curve of its member (engine/member_curve.h), exactly, at the same x as
// its moment. The truck positions join them into the deflection envelope
// (TruckEnvelope::deflectionEnvelope) as they join the moments.

#include "common/table.h"
#include "engine/analysis_engine.h"
#include "engine/member_curve.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

template <class Real>
class PointDeflections {
public:
    // The members' shapes, once for every position.
    PointDeflections(const BridgeModel& model, const MembersFile& members);

    // The deflections of the load case just solved, in moment point order,
    // in the model's length unit, up positive.
    void collect(const LoadCase<Real>& loadCase, const EngineResults<Real>& results);
    const Table1<float>& values() const { return values_; }

private:
    const BridgeModel& model_;
    Table1<MemberShape<Real>> shapes_;  // 1..memberCount
    Table1<int> loadedMember_;          // 1..kLoadTableRows: the member of each concentrated load
    MemberLoads<Real> loads_;
    Table1<float> values_;  // 1..pointCount
};

extern template class PointDeflections<float>;
extern template class PointDeflections<double>;

}  // namespace bridge
