#include "engine/member_curve.h"

#include <stdexcept>
#include <string>

#include "engine/hinge_geometry.h"

namespace bridge {

namespace {

// (x)+, the positive part: a load acts on a section only from where it stands.
template <class Real>
Real positivePart(Real x) {
    return x > Real(0) ? x : Real(0);
}

template <class Real>
Real square(Real x) {
    return x * x;
}

template <class Real>
Real fourth(Real x) {
    return square(x) * square(x);
}

// The shear from the left part: V1 and every load left of x; a point load
// exactly at x when `withLoadAtX`.
template <class Real>
Real shearFromLeft(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x, bool withLoadAtX) {
    Real shear = ends.startShear;
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[k];
        if (p.at < x || (withLoadAtX && p.at == x)) shear = shear + p.load;
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[k];
        shear = shear + u.load * (positivePart(x - u.from) - positivePart(x - u.to));
    }
    return shear;
}

// E I (v - v1 - r1 x): the left part's curve from the start joint.
template <class Real>
Real bendingFromStart(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    const Real x2 = square(x);
    Real sum = -ends.startMoment * x2 / Real(2) + ends.startShear * x2 * x / Real(6);
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[k];
        const Real arm = positivePart(x - p.at);
        sum = sum + p.load * arm * arm * arm / Real(6);
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[k];
        sum = sum + u.load * (fourth(positivePart(x - u.from)) - fourth(positivePart(x - u.to))) / Real(24);
    }
    return sum;
}

// E I (v - v2 + r2 e), e = L - x: the right part's curve from the end joint.
template <class Real>
Real bendingFromEnd(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    const Real e = ends.length - x;
    const Real e2 = square(e);
    Real sum = ends.endMoment * e2 / Real(2) + ends.endShear * e2 * e / Real(6);
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[k];
        const Real arm = positivePart(p.at - x);
        sum = sum + p.load * arm * arm * arm / Real(6);
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[k];
        sum = sum + u.load * (fourth(positivePart(u.to - x)) - fourth(positivePart(u.from - x))) / Real(24);
    }
    return sum;
}

}  // namespace

template <class Real>
MemberEnds<Real> memberEnds(const BridgeModel& model, const MembersFile& members,
                            const EngineResults<Real>& results, int member) {
    const MemberRecord& record = members.read(member);
    MemberEnds<Real> ends;
    ends.length = Real(record.length);
    ends.flexuralRigidity = Real(model.elasticModulus) * Real(record.inertia);
    const int hinge = firstHingeOf(model, member);
    ends.split = hinge == 0 ? ends.length / Real(2)
                            : hingeGeometry(Real(model.hingeRatio(hinge)), ends.length).hingeDistance;
    ends.startShear = results.startShear(member);
    ends.startMoment = results.startMoment(member);
    ends.endShear = results.endShear(member);
    ends.endMoment = results.endMoment(member);
    ends.startDisplacement = results.displacement(2 * record.startJoint - 1);
    ends.startRotation = results.displacement(2 * record.startJoint);
    ends.endDisplacement = results.displacement(2 * record.endJoint - 1);
    ends.endRotation = results.displacement(2 * record.endJoint);
    return ends;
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
            return u;
        case kIntensityOnListedMembers:
            member = lc.loadedMembers(row);
            u.load = -lc.uniformIntensity;
            break;
        default:
            throw std::logic_error("uniform load source " + std::to_string(lc.uniformLoadSource));
    }
    u.from = Real(0);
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
        loads.points[static_cast<std::size_t>(loads.pointCount++)] = {lc.concLoadTable(i, 2),
                                                                       lc.concLoadTable(i, 3)};
    }
    for (int i = 1; i <= lc.uniformLoadCount; ++i) {
        int loaded = 0;
        const MemberUniformLoad<Real> u = uniformLoadOf(lc, i, members, loaded);
        if (loaded == member) loads.uniforms[static_cast<std::size_t>(loads.uniformCount++)] = u;
    }
}

template <class Real>
Real memberMomentAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    Real moment = -ends.startMoment + ends.startShear * x;
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[k];
        if (p.at <= x) moment = moment + (x - p.at) * p.load;
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[k];
        moment = moment + u.load * (square(positivePart(x - u.from)) - square(positivePart(x - u.to))) / Real(2);
    }
    return moment;
}

template <class Real>
Real memberShearLeftOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    return shearFromLeft(ends, loads, x, false);
}

template <class Real>
Real memberShearRightOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    return shearFromLeft(ends, loads, x, true);
}

template <class Real>
Real memberDeflectionAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    if (x <= ends.split) {
        return ends.startDisplacement + ends.startRotation * x +
               bendingFromStart(ends, loads, x) / ends.flexuralRigidity;
    }
    return ends.endDisplacement - ends.endRotation * (ends.length - x) +
           bendingFromEnd(ends, loads, x) / ends.flexuralRigidity;
}

template MemberEnds<float> memberEnds(const BridgeModel&, const MembersFile&, const EngineResults<float>&, int);
template MemberEnds<double> memberEnds(const BridgeModel&, const MembersFile&, const EngineResults<double>&,
                                       int);
template MemberUniformLoad<float> uniformLoadOf(const LoadCase<float>&, int, const MembersFile&, int&);
template MemberUniformLoad<double> uniformLoadOf(const LoadCase<double>&, int, const MembersFile&, int&);
template void gatherMemberLoads(const LoadCase<float>&, const MembersFile&, int, MemberLoads<float>&);
template void gatherMemberLoads(const LoadCase<double>&, const MembersFile&, int, MemberLoads<double>&);
template float memberMomentAt(const MemberEnds<float>&, const MemberLoads<float>&, float);
template double memberMomentAt(const MemberEnds<double>&, const MemberLoads<double>&, double);
template float memberShearLeftOf(const MemberEnds<float>&, const MemberLoads<float>&, float);
template double memberShearLeftOf(const MemberEnds<double>&, const MemberLoads<double>&, double);
template float memberShearRightOf(const MemberEnds<float>&, const MemberLoads<float>&, float);
template double memberShearRightOf(const MemberEnds<double>&, const MemberLoads<double>&, double);
template float memberDeflectionAt(const MemberEnds<float>&, const MemberLoads<float>&, float);
template double memberDeflectionAt(const MemberEnds<double>&, const MemberLoads<double>&, double);

}  // namespace bridge
