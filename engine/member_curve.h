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

#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

// One member's ends in a solved load case, and what its curve needs of the
// member.
template <class Real>
struct MemberEnds {
    Real length = Real(0);
    Real flexuralRigidity = Real(0);  // E I
    // Where the curve is split: the hinge's distance from the start, or
    // half the length when the member has none.
    Real split = Real(0);
    Real startShear = Real(0);  // V1, on the member, up positive
    Real startMoment = Real(0); // M1, on the member, counterclockwise positive
    Real endShear = Real(0);    // V2
    Real endMoment = Real(0);   // M2
    Real startDisplacement = Real(0);  // v1, up positive
    Real startRotation = Real(0);      // r1, counterclockwise positive
    Real endDisplacement = Real(0);    // v2
    Real endRotation = Real(0);        // r2
};

// Member m's ends from the engine's results of the last solved case; its
// length and inertia from its record, its hinge (the first entry naming it)
// from the model.
template <class Real>
MemberEnds<Real> memberEnds(const BridgeModel& model, const MembersFile& members,
                            const EngineResults<Real>& results, int member);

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

// At x from the member's start (0 <= x <= length).
template <class Real>
Real memberMomentAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x);
template <class Real>
Real memberShearLeftOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x);
template <class Real>
Real memberShearRightOf(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x);
template <class Real>
Real memberDeflectionAt(const MemberEnds<Real>& ends, const MemberLoads<Real>& loads, Real x);

}  // namespace bridge
