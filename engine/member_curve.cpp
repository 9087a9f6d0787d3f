/*
 * Prepares one member for the curve functions: its geometry and stiffness factors, and the loads
 * that stand on it. memberShape depends only on the model and the member's record, while
 * gatherMemberLoads picks one member's rows out of a load case and has uniformLoadOf interpret
 * each uniform row. Nothing is kept between calls.
 */
#include "engine/member_curve.h"

#include <stdexcept>
#include <string>

#include "engine/hinge_geometry.h"

namespace bridge {

template <class Real>
MemberShape<Real> memberShape(const BridgeModel& model, const MembersFile& members, int member) {
    const MemberRecord& record = members.read(member);
    const Real length = Real(record.length);
    const int hinge = firstHingeOf(model, member);
    // Hinge 0 means the member has none, so a length of 40 then splits at 20.
    const Real split = hinge == 0 ? length / Real(2)
                                  : hingeGeometry(Real(model.hingeRatio(hinge)), length).hingeDistance;
    return makeMemberShape(record.startJoint, record.endJoint, length,
                           Real(model.elasticModulus) * Real(record.inertia), split);
}

template <class Real>
MemberUniformLoad<Real> uniformLoadOf(const LoadCase<Real>& lc, int row, const MembersFile& members, int& member) {
    MemberUniformLoad<Real> u;
    switch (lc.uniformLoadSource) {
        case kUnitLoadOnListedMembers:
            member = lc.loadedMembers(row);
            u.load = -Real(1);
            break;
        case kUniformLoadTableRows:
            member = memberNumber(lc.uniformLoadTable(row, 1));
            u.load = lc.uniformLoadTable(row, 2);
            u.from = lc.uniformLoadTable(row, 3);
            u.to = lc.uniformLoadTable(row, 4);
            // Returns here because the row brings its own stretch; the shared ending below would
            // overwrite it with the whole length.
            return u;
        case kIntensityOnListedMembers:
            member = lc.loadedMembers(row);
            u.load = -lc.uniformIntensity;
            break;
        default:
            throw std::logic_error("uniform load source " + std::to_string(lc.uniformLoadSource));
    }
    u.from = Real(0);
    // The listed-member cases must have set `member` by now, since its record gives the length.
    u.to = members.read(member).length;
    return u;
}

template <class Real>
void gatherMemberLoads(const LoadCase<Real>& lc, const MembersFile& members, int member,
                       MemberLoads<Real>& loads) {
    loads.pointCount = 0;
    loads.uniformCount = 0;
    for (int i = 1; i <= lc.concLoadCount; ++i) {
        if (memberNumber(lc.concLoadTable(i, 1)) != member) continue;
        // The count is used as the slot and then raised, so the first match fills slot 0 and
        // pointCount ends as the number of valid entries.
        loads.points[static_cast<std::size_t>(loads.pointCount++)] = {lc.concLoadTable(i, 2),
                                                                       lc.concLoadTable(i, 3)};
    }
    // The loaded member is known only once its row is resolved, so every row is resolved, then
    // dropped if it belongs elsewhere.
    for (int i = 1; i <= lc.uniformLoadCount; ++i) {
        int loaded = 0;
        const MemberUniformLoad<Real> u = uniformLoadOf(lc, i, members, loaded);
        if (loaded == member) loads.uniforms[static_cast<std::size_t>(loads.uniformCount++)] = u;
    }
}

template MemberShape<float> memberShape(const BridgeModel&, const MembersFile&, int);
template MemberShape<double> memberShape(const BridgeModel&, const MembersFile&, int);
template MemberUniformLoad<float> uniformLoadOf(const LoadCase<float>&, int, const MembersFile&, int&);
template MemberUniformLoad<double> uniformLoadOf(const LoadCase<double>&, int, const MembersFile&, int&);
template void gatherMemberLoads(const LoadCase<float>&, const MembersFile&, int, MemberLoads<float>&);
template void gatherMemberLoads(const LoadCase<double>&, const MembersFile&, int, MemberLoads<double>&);

}  // namespace bridge
