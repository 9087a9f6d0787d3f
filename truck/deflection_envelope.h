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
    // The members' shapes and where each point stands on its member's
    // curve, once for every position.
    PointDeflections(const BridgeModel& model, const MembersFile& members);

    // The deflections of the load case just solved, in moment point order,
    // in the model's length unit, up positive.
    void collect(const LoadCase<Real>& loadCase, const EngineResults<Real>& results);
    const Table1<float>& values() const { return values_; }

private:
    // The rows of the load case in member order (row order within a
    // member) into rowOrder_ and their members into sortedMember_; returns
    // their number.
    int sortRowsByMember(const LoadCase<Real>& loadCase);
    // Member m point by point, its points before + 1..before + ni, with the
    // loads of the sorted rows next.. that stand on it (rows in all);
    // returns the first sorted row after them. Out of line, so that the
    // loop over the members, most of them without loads, stays short.
    [[gnu::noinline]] int memberAtPoints(int m, const EngineResultViews<Real>& solved, const LoadCase<Real>& loadCase,
                                         int next, int rows, int before);

    const BridgeModel& model_;
    Table1<MemberShape<Real>> shapes_;  // 1..memberCount
    // What every position shares at each moment point (1..pointCount, the
    // joints' entries unused): its x from its member's start, and where that
    // stands on the member's curve.
    Table1<Real> x_;
    Table1<Real> arm_;
    Table1<int> leftPoints_;            // 1..memberCount: the points on the left piece
    Table1<int> rowOrder_;              // 1..kLoadTableRows: the concentrated load rows by member
    Table1<int> sortedMember_;          // 1..kLoadTableRows: the member of each row in that order
    MemberLoads<Real> loads_;
    Table1<float> values_;  // 1..pointCount
};

extern template class PointDeflections<float>;
extern template class PointDeflections<double>;

}  // namespace bridge
