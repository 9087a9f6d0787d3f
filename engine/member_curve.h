#pragma once
// Along one member of a solved load case: the bending moment, the shear on
// either side of a section and the vertical deflection at a distance x from
// the member's start joint, exactly, from the member's end forces, its end
// displacements and rotations and the loads it carries. Every analysis that
// wants a result between the joints takes it from here (truck deflections,
// dead load, prestress and settlement at the intermediate points).
//
// Signs as the engine's: loads, shears and deflections upward positive,
// end moments and rotations counterclockwise positive. The bending moment
// is positive for tension on the bottom (sagging): -startMoment at the
// start, +endMoment at the end. Units are the model's (kN and feet in
// program A, kN and metres in program C and program B's later analyses).
//
// Statics of the member's left part give the moment and the shears:
//   M(x) = -M1 + V1 x + sum P (x - a)                over the loads at a <= x
//        + sum w ((x - s)+^2 - (x - t)+^2) / 2       over the stretches s..t
//   V(x) = V1 + sum P + sum w ((x - s)+ - (x - t)+)
// where the shear just left of x takes the point loads at a < x and the
// shear just right of it those at a <= x: a load standing exactly on the
// section counts on its right.
//
// The deflection solves E I v'' = M(x) on each side of a split point:
//   left of it, from the start joint (v(0) = v1, v'(0) = r1):
//     E I (v - v1 - r1 x) = -M1 x^2/2 + V1 x^3/6 + sum P (x - a)+^3/6
//                           + sum w ((x - s)+^4 - (x - t)+^4)/24
//   right of it, from the end joint (v(L) = v2, v'(L) = r2, e = L - x):
//     E I (v - v2 + r2 e) = M2 e^2/2 + V2 e^3/6 + sum P (a - x)+^3/6
//                           + sum w ((t - x)+^4 - (s - x)+^4)/24
// (the right-hand moment is M(x) = M2 + V2 e + the loads right of x times
// their lever arms). A member without a hinge splits at its middle, so that
// each half is integrated from its nearer end; the two halves meet exactly
// because the end forces and displacements of a solved case satisfy both.
// A member with a flexural hinge at distance h splits there: the slope jumps
// at the hinge, so the part left of it is only known from the start joint
// and the part right of it only from the end joint, and they meet in the
// hinge's deflection. A hinge at either end leaves one part alone.

#include <array>
#include <cstddef>

#include "common/simd_lanes.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

// What the curve of a member needs of the member itself, the same in every
// load case.
template <class Real>
struct MemberShape {
    int startJoint = 0;
    int endJoint = 0;
    Real length = Real(0);
    Real flexuralRigidity = Real(0);  // E I
    // Where the curve is split: the hinge's distance from the start, or
    // half the length when the member has none.
    Real split = Real(0);
    // 1 / (2 E I), 1 / (6 E I), 1 / (24 E I): the curve's terms per moment,
    // per shear or point load, per uniform load.
    Real perMoment = Real(0);
    Real perShear = Real(0);
    Real perUniformLoad = Real(0);
};

// A shape from its parts, the factors worked out.
template <class Real>
MemberShape<Real> makeMemberShape(int startJoint, int endJoint, Real length, Real flexuralRigidity, Real split) {
    MemberShape<Real> shape;
    shape.startJoint = startJoint;
    shape.endJoint = endJoint;
    shape.length = length;
    shape.flexuralRigidity = flexuralRigidity;
    shape.split = split;
    shape.perMoment = Real(1) / (Real(2) * flexuralRigidity);
    shape.perShear = Real(1) / (Real(6) * flexuralRigidity);
    shape.perUniformLoad = Real(1) / (Real(24) * flexuralRigidity);
    return shape;
}

// Member m's shape: its joints, length and inertia from its record, its
// hinge (the first entry naming it) from the model.
template <class Real>
MemberShape<Real> memberShape(const BridgeModel& model, const MembersFile& members, int member);

// One member's ends in a solved load case.
template <class Real>
struct MemberEnds {
    MemberShape<Real> shape;
    Real startShear = Real(0);  // V1, on the member, up positive
    Real startMoment = Real(0); // M1, on the member, counterclockwise positive
    Real endShear = Real(0);    // V2
    Real endMoment = Real(0);   // M2
    Real startDisplacement = Real(0);  // v1, up positive
    Real startRotation = Real(0);      // r1, counterclockwise positive
    Real endDisplacement = Real(0);    // v2
    Real endRotation = Real(0);        // r2
};

// Member m's ends from the engine's results of the last solved case.
template <class Real>
MemberEnds<Real> memberEnds(const MemberShape<Real>& shape, const EngineResults<Real>& results, int member) {
    MemberEnds<Real> ends;
    ends.shape = shape;
    ends.startShear = results.startShear(member);
    ends.startMoment = results.startMoment(member);
    ends.endShear = results.endShear(member);
    ends.endMoment = results.endMoment(member);
    ends.startDisplacement = results.displacement(2 * shape.startJoint - 1);
    ends.startRotation = results.displacement(2 * shape.startJoint);
    ends.endDisplacement = results.displacement(2 * shape.endJoint - 1);
    ends.endRotation = results.displacement(2 * shape.endJoint);
    return ends;
}

template <class Real>
MemberEnds<Real> memberEnds(const BridgeModel& model, const MembersFile& members,
                            const EngineResults<Real>& results, int member) {
    return memberEnds(memberShape<Real>(model, members, member), results, member);
}

// A concentrated load on a member, up positive, at `at` from its start.
template <class Real>
struct MemberPointLoad {
    Real load = Real(0);
    Real at = Real(0);
};

// A uniform load per length, up positive, over from..to from the start.
template <class Real>
struct MemberUniformLoad {
    Real load = Real(0);
    Real from = Real(0);
    Real to = Real(0);
};

// The loads of one member, as many as a load case can hold, kept without
// allocation so that a loop over positions and members can refill it.
template <class Real>
struct MemberLoads {
    std::array<MemberPointLoad<Real>, kLoadTableRows> points{};
    int pointCount = 0;
    std::array<MemberUniformLoad<Real>, kLoadTableRows> uniforms{};
    int uniformCount = 0;
};

// Uniform load row `row` of a load case as the engine takes it, by the load
// case's source: a listed member carries -1 or -uniformIntensity over its
// whole length (from its record); a table row its own load and stretch.
// `member` receives the member the row loads.
template <class Real>
MemberUniformLoad<Real> uniformLoadOf(const LoadCase<Real>& loadCase, int row, const MembersFile& members,
                                      int& member);

// The loads of `member` in the load case (its concentrated rows, then its
// uniform rows), replacing what `loads` held.
template <class Real>
void gatherMemberLoads(const LoadCase<Real>& loadCase, const MembersFile& members, int member,
                       MemberLoads<Real>& loads);

// --- at x from the member's start (0 <= x <= length) -----------------------
// Inline: the truck positions evaluate them at every point of every
// position.

namespace member_curve_detail {

// (x)+, the positive part: a load acts on a section only from where it stands.
template <class Real>
Real positivePart(Real x) {
    return x > Real(0) ? x : Real(0);
}

template <class Real>
Real fourth(Real x) {
    return x * x * (x * x);
}

// The shear from the left part: V1 and every load left of x; a point load
// exactly at x when `withLoadAtX`.
template <class Real>
Real shearFromLeft(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x, bool withLoadAtX) {
    Real shear = ends.startShear;
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[static_cast<std::size_t>(k)];
        if (p.at < x || (withLoadAtX && p.at == x)) shear = shear + p.load;
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[static_cast<std::size_t>(k)];
        shear = shear + u.load * (positivePart(x - u.from) - positivePart(x - u.to));
    }
    return shear;
}

}  // namespace member_curve_detail

template <class Real>
Real memberMomentAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    using member_curve_detail::positivePart;
    Real moment = -ends.startMoment + ends.startShear * x;
    for (int k = 0; k < loads.pointCount; ++k) {
        const MemberPointLoad<Real>& p = loads.points[static_cast<std::size_t>(k)];
        if (p.at <= x) moment = moment + (x - p.at) * p.load;
    }
    for (int k = 0; k < loads.uniformCount; ++k) {
        const MemberUniformLoad<Real>& u = loads.uniforms[static_cast<std::size_t>(k)];
        const Real from = positivePart(x - u.from);
        const Real to = positivePart(x - u.to);
        moment = moment + u.load * (from * from - to * to) / Real(2);
    }
    return moment;
}

template <class Real>
Real memberShearLeftOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    return member_curve_detail::shearFromLeft(ends, loads, x, false);
}

template <class Real>
Real memberShearRightOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    return member_curve_detail::shearFromLeft(ends, loads, x, true);
}

// The deflection of a member as one cubic of each part (x from the start
// on the left part, e = L - x from the end on the right), beside the terms
// of its loads: the curve of a member, once, for every point along it.
//   left:  v = v1 + r1 x - M1 x^2 / (2 E I) + V1 x^3 / (6 E I) + loads left of x
//   right: v = v2 - r2 e + M2 e^2 / (2 E I) + V2 e^3 / (6 E I) + loads right of x
template <class Real>
struct MemberCurve {
    Real split = Real(0);
    Real length = Real(0);
    std::array<Real, 4> left{};   // coefficients of x^0..x^3
    std::array<Real, 4> right{};  // coefficients of e^0..e^3
    Real perPointLoad = Real(0);    // 1 / (6 E I): a point load's P arm^3 times it
    Real perUniformLoad = Real(0);  // 1 / (24 E I): a uniform load's w arm^4 times it
};

// The results of a solved case as views, for a loop over every member.
template <class Real>
struct EngineResultViews {
    explicit EngineResultViews(const EngineResults<Real>& results)
        : displacement(results.displacement.all()),
          startShear(results.startShear.all()),
          startMoment(results.startMoment.all()),
          endShear(results.endShear.all()),
          endMoment(results.endMoment.all()) {}
    TableView<const Real> displacement;
    TableView<const Real> startShear;
    TableView<const Real> startMoment;
    TableView<const Real> endShear;
    TableView<const Real> endMoment;
};

// Member m's curve in the solved case, straight from the engine's results
// (inlined, so that a loop over the members keeps it in registers).
template <class Real>
[[gnu::always_inline]] inline MemberCurve<Real> memberCurve(const MemberShape<Real>& shape,
                                                            const EngineResultViews<Real>& results, int member) {
    MemberCurve<Real> c;
    c.split = shape.split;
    c.length = shape.length;
    c.left = {results.displacement(2 * shape.startJoint - 1), results.displacement(2 * shape.startJoint),
              -results.startMoment(member) * shape.perMoment, results.startShear(member) * shape.perShear};
    c.right = {results.displacement(2 * shape.endJoint - 1), -results.displacement(2 * shape.endJoint),
               results.endMoment(member) * shape.perMoment, results.endShear(member) * shape.perShear};
    c.perPointLoad = shape.perShear;
    c.perUniformLoad = shape.perUniformLoad;
    return c;
}

template <class Real>
MemberCurve<Real> memberCurve(const MemberShape<Real>& shape, const EngineResults<Real>& results, int member) {
    return memberCurve(shape, EngineResultViews<Real>(results), member);
}

// The same from a member's ends.
template <class Real>
MemberCurve<Real> memberCurve(const MemberEnds<Real>& ends) {
    const MemberShape<Real>& shape = ends.shape;
    MemberCurve<Real> c;
    c.split = shape.split;
    c.length = shape.length;
    c.left = {ends.startDisplacement, ends.startRotation, -ends.startMoment * shape.perMoment,
              ends.startShear * shape.perShear};
    c.right = {ends.endDisplacement, -ends.endRotation, ends.endMoment * shape.perMoment,
               ends.endShear * shape.perShear};
    c.perPointLoad = shape.perShear;
    c.perUniformLoad = shape.perUniformLoad;
    return c;
}

// Where x stands on a member's curve: on the left piece at t = x from the
// start, or on the right piece at t = e = L - x from the end. The same for
// every load case, so a loop over many can work it out once per point.
template <class Real>
struct CurveArm {
    bool fromStart = true;
    Real t = Real(0);
};

template <class Real>
CurveArm<Real> curveArmAt(Real split, Real length, Real x) {
    const bool fromStart = x <= split;
    return {fromStart, fromStart ? x : length - x};
}

// A piece's cubic at its t (coefficients k of t^0..t^3).
template <class Real>
Real pieceCubicAt(const std::array<Real, 4>& k, Real t) {
    return k[0] + t * (k[1] + t * (k[2] + t * k[3]));
}

// pieceCubicAt at the t of each lane, the coefficients in every lane: the
// same operations in the same order, so each lane has the scalar's bits.
template <class Lanes>
void pieceCubicAtLanes(const std::array<Lanes, 4>& k, const Lanes& t, Lanes& v) {
    v = k[0] + t * (k[1] + t * (k[2] + t * k[3]));
}

// The member's own cubic at x: the whole deflection of a member without loads.
template <class Real>
Real curveCubicAt(const MemberCurve<Real>& c, Real x) {
    const CurveArm<Real> arm = curveArmAt(c.split, c.length, x);
    return pieceCubicAt(arm.fromStart ? c.left : c.right, arm.t);
}

template <class Real>
Real curveDeflectionAt(const MemberCurve<Real>& c, const MemberLoads<Real>& loads, Real x) {
    using member_curve_detail::fourth;
    using member_curve_detail::positivePart;
    const bool fromStart = x <= c.split;
    Real v = curveCubicAt(c, x);
    for (int i = 0; i < loads.pointCount; ++i) {
        const MemberPointLoad<Real>& p = loads.points[static_cast<std::size_t>(i)];
        const Real arm = positivePart(fromStart ? x - p.at : p.at - x);
        v = v + p.load * arm * arm * arm * c.perPointLoad;
    }
    for (int i = 0; i < loads.uniformCount; ++i) {
        const MemberUniformLoad<Real>& u = loads.uniforms[static_cast<std::size_t>(i)];
        const Real near = fromStart ? fourth(positivePart(x - u.from)) : fourth(positivePart(u.to - x));
        const Real far = fromStart ? fourth(positivePart(x - u.to)) : fourth(positivePart(u.from - x));
        v = v + u.load * (near - far) * c.perUniformLoad;
    }
    return v;
}

template <class Real>
Real memberDeflectionAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x) {
    return curveDeflectionAt(memberCurve(ends), loads, x);
}

}  // namespace bridge
