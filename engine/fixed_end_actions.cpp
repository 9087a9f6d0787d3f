/*
 * Turns the loads on a load case's members into fixed-end actions and then into joint loads. The
 * uniform and point load passes look up each load's member length and first hinge, let a closed
 * formula for a plain or hinged member return four end actions, and add these to the member's row
 * of a table. The table and its column layout are passed in, so these passes work on one load case
 * or on one lane of several. The last pass adds the finished rows of the engine's own table to the
 * load vector. The table is added to and not reset here, so it must start at zero, and the end
 * forces read the same values after the solve.
 */
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/analysis_engine.h"
#include "engine/hinge_geometry.h"
#include "engine/member_curve.h"

namespace bridge {

namespace {

// Fixed-end actions of one load, as loads on the joints: V1, M1 on the start
// joint (up, counterclockwise), V2, M2 on the end joint (up, clockwise).
template <class Real>
struct EndActions {
    Real v1 = Real(0);
    Real m1 = Real(0);
    Real v2 = Real(0);
    Real m2 = Real(0);
};

template <class Real>
Real sq(Real x) {
    // The exponent is a Real so that pow stays in Real: with an integer exponent, pow on a float
    // works in double and could round differently.
    return std::pow(x, Real(2));
}
template <class Real>
Real cube(Real x) {
    return std::pow(x, Real(3));
}

// Moment at the start of a fixed-ended member under a unit uniform load from the start to x.
template <class Real>
Real femStartPartial(Real x, Real l) {
    // At x = l the bracket comes to l squared, which leaves the full-load value l²/12; at x = 0
    // the moment is 0. A stretch sa..sb is the value for sb less the value for sa.
    return sq(x) * (Real(6) * sq(l) - Real(8) * x * l + Real(3) * sq(x)) / (Real(12) * sq(l));
}

// Moment at the end of a fixed-ended member for the same load.
template <class Real>
Real femEndPartial(Real x, Real l) {
    return cube(x) * (Real(4) * l - Real(3) * x) / (Real(12) * sq(l));
}

// Moment at the fixed end of a propped cantilever of length c under a unit
// uniform load from its fixed end to x.
template <class Real>
Real femPropped(Real x, Real c) {
    // At x = c this gives c²/8, the moment of a fully loaded propped cantilever.
    return sq(x) * sq(Real(2) * c - x) / (Real(8) * sq(c));
}

template <class Real>
struct UniformLoad {
    int member = 0;
    Real w = Real(0);   // up positive
    Real sa = Real(0);  // loaded stretch, from the member start
    Real sb = Real(0);
};

// --- uniform loads --------------------------------------------------------
// On a hinged member each side is a cantilever propped at the hinge; the prop
// force R is shared between the two cantilevers by their stiffnesses.

template <class Real>
EndActions<Real> uniformLeftOfHinge(const UniformLoad<Real>& u, Real xc, const HingeGeometry<Real>& g, Real h) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    const Real w = u.w;
    EndActions<Real> e;
    // The hinge is first taken as a rigid prop: mp is the moment this leaves at the member start.
    const Real mp = (femPropped(u.sb, a) - femPropped(u.sa, a)) * w;
    // Moments about the start give the prop force: load times xc, less mp, over a. With w = 1 over
    // 0..2 and a = 2, mp is 0.5 and r = 2 * 1 / 2 - 0.5 / 2 = 0.75.
    const Real r = (u.sb - u.sa) * w * xc / a - mp / a;
    e.m1 = g.cubeB * r * h * a + mp;
    // The load's direct share plus the part of r that this side carries. If cubeA equals cubeB,
    // the example gives v1 = 1 + 0.25 + 0.375 = 1.625 and v2 = 0.375, together the load of 2.
    e.v1 = (u.sb - u.sa) * (a - xc) * w / a + mp / a + g.cubeB * r * h;
    e.v2 = g.cubeA * r * h;
    e.m2 = e.v2 * b;
    return e;
}

// Mirror image of uniformLeftOfHinge, with distances taken from the member end. The far edge of
// the stretch is then l - sa, which is why sa and sb change places in mp. The unloaded start side
// gets its share of r alone, and that force times a as its moment.
template <class Real>
EndActions<Real> uniformRightOfHinge(const UniformLoad<Real>& u, Real xc, Real l, const HingeGeometry<Real>& g,
                               Real h) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    const Real w = u.w;
    EndActions<Real> e;
    const Real mp = (femPropped(l - u.sa, b) - femPropped(l - u.sb, b)) * w;
    const Real r = (u.sb - u.sa) * (l - xc) * w / b - mp / b;
    e.m2 = g.cubeA * r * h * b + mp;
    e.v2 = (u.sb - u.sa) * (xc - a) * w / b + mp / b + g.cubeA * r * h;
    e.v1 = g.cubeB * r * h;
    e.m1 = e.v1 * a;
    return e;
}

// The load is cut at the hinge: sa..a loads the left cantilever and a..sb the right one. Each part
// has its own propped moment, mpl or mpr, while the two prop forces add up in r before it is
// shared.
template <class Real>
EndActions<Real> uniformStraddlingHinge(const UniformLoad<Real>& u, Real l, const HingeGeometry<Real>& g,
                                  Real h) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    const Real w = u.w;
    EndActions<Real> e;
    const Real mpl = (femPropped(a, a) - femPropped(u.sa, a)) * w;
    const Real mpr = (femPropped(b, b) - femPropped(l - u.sb, b)) * w;
    // The left part's centroid lies a - (a - sa) / 2 from the start; the next line measures the
    // right part's centroid from the member end in the same way.
    Real r = (a - u.sa) * (a - (a - u.sa) / Real(2)) * w / a - mpl / a;
    r = r + (u.sb - a) * (b - (u.sb - a) / Real(2)) * w / b - mpr / b;
    e.m1 = g.cubeB * r * h * a + mpl;
    e.v1 = sq(a - u.sa) / (Real(2) * a) * w + mpl / a + g.cubeB * r * h;
    e.m2 = g.cubeA * r * h * b + mpr;
    e.v2 = sq(u.sb - a) / (Real(2) * b) * w + mpr / b + g.cubeA * r * h;
    return e;
}

template <class Real>
EndActions<Real> uniformOnHingedMember(const UniformLoad<Real>& u, Real xc, Real l, const HingeGeometry<Real>& g) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    // Makes shares of the cubes: cubeB * h for the start side and cubeA * h for the end side,
    // which add up to 1. They cross over because a cantilever's tip stiffness falls with the cube
    // of its length, so the shorter side takes more.
    const Real h = Real(1) / (g.cubeA + g.cubeB);
    // First match wins: a hinge at either end leaves only one cantilever.
    if (a == Real(0)) return uniformRightOfHinge(u, xc, l, g, h);
    // The formulas for the other side and for a straddling load divide by b, so this case must be
    // settled before the stretch is compared with the hinge.
    if (b == Real(0)) return uniformLeftOfHinge(u, xc, g, h);
    if (u.sb > a && u.sa < a) return uniformStraddlingHinge(u, l, g, h);
    if (u.sb > a && u.sa >= a) return uniformRightOfHinge(u, xc, l, g, h);
    // What remains is sb <= a, so a stretch that ends exactly at the hinge counts as left of it,
    // and one that starts there as right of it.
    return uniformLeftOfHinge(u, xc, g, h);
}

// For l = 6 and w = -1 over the whole length, m1 and m2 are both -3 and v1 and v2 both -3. The
// term with m1 - m2 corrects the simple-beam shears for unequal end moments.
template <class Real>
EndActions<Real> uniformOnPlainMember(const UniformLoad<Real>& u, Real xc, Real l) {
    EndActions<Real> e;
    e.m1 = (femStartPartial(u.sb, l) - femStartPartial(u.sa, l)) * u.w;
    e.m2 = (femEndPartial(u.sb, l) - femEndPartial(u.sa, l)) * u.w;
    e.v1 = (e.m1 - e.m2) / l + (u.sb - u.sa) * (l - xc) * u.w / l;
    e.v2 = (e.m2 - e.m1) / l + (u.sb - u.sa) * u.w * xc / l;
    return e;
}

// --- concentrated loads -----------------------------------------------------

template <class Real>
EndActions<Real> pointLeftOfHinge(Real p, Real s, const HingeGeometry<Real>& g, Real h) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    EndActions<Real> e;
    // The same two steps as for uniform loads: propped moment, then prop force. For a = 2, s = 1
    // and p = -16, mp is -6 and r is -5.
    const Real mp = (a - s) * (Real(2) * a - s) / (Real(2) * sq(a)) * p * s;
    const Real r = (Real(3) * a - s) / (Real(2) * cube(a)) * p * sq(s);
    e.m1 = g.cubeB * r * h * a + mp;
    // The order of the factors varies from line to line here. It is part of the result, since
    // regrouping them can change the last bits.
    e.v1 = g.cubeB * h * r + (a - s) * (Real(3) * sq(a) - sq(a - s)) / (Real(2) * cube(a)) * p;
    e.m2 = g.cubeA * h * r * b;
    e.v2 = g.cubeA * h * r;
    return e;
}

template <class Real>
EndActions<Real> pointRightOfHinge(Real p, Real s, Real l, const HingeGeometry<Real>& g, Real h) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    const Real u = l - s;  // distance from the member end
    EndActions<Real> e;
    const Real mp = (b - u) * (Real(2) * b - u) / (Real(2) * sq(b)) * p * u;
    const Real r = (Real(3) * b - u) / (Real(2) * cube(b)) * p * sq(u);
    e.m2 = g.cubeA * h * r * b + mp;
    e.v2 = g.cubeA * h * r + (b - u) * (Real(3) * sq(b) - sq(b - u)) / (Real(2) * cube(b)) * p;
    e.m1 = g.cubeB * r * h * a;
    e.v1 = g.cubeB * h * r;
    return e;
}

template <class Real>
EndActions<Real> pointOnHingedMember(Real p, Real s, Real l, const HingeGeometry<Real>& g) {
    const Real h = Real(1) / (g.cubeA + g.cubeB);
    if (g.hingeDistance == Real(0)) return pointRightOfHinge(p, s, l, g, h);
    if (g.hingeRest == Real(0)) return pointLeftOfHinge(p, s, g, h);
    // A load right on the hinge may take either branch: mp is then 0 and r is p in both formulas.
    if (s <= g.hingeDistance) return pointLeftOfHinge(p, s, g, h);
    return pointRightOfHinge(p, s, l, g, h);
}

// l3 is cube(l).
template <class Real>
EndActions<Real> pointOnPlainMember(Real p, Real s, Real l, Real l3) {
    // Distance from the member end. For l = 10, s = 4 and p = -10, t is 6, v1 = -6.48 and v2 =
    // -3.52, which add up to p, with m1 = -14.4 and m2 = -9.6.
    const Real t = l - s;
    EndActions<Real> e;
    e.v1 = p * sq(t) * (Real(3) * s + t) / l3;
    e.m1 = p * s * sq(t) / sq(l);
    e.v2 = p * sq(s) * (Real(3) * t + s) / l3;
    e.m2 = p * sq(s) * t / sq(l);
    return e;
}

}  // namespace

template <class Real>
void AnalysisEngine<Real>::addMemberLoads() {
    // Pass 2 reads the kept lengths and pass 3 the kept DOF numbers, so both must exist even if no
    // assembly has run yet.
    if (!memberTermsKept_) keepEveryMemberTerms();
    const FixedEndColumns<Real> into{fixedEndActions_, 1, 1};
    addUniformLoads(loadCase, into);       // pass 1
    addConcentratedLoads(loadCase, into);  // pass 2
    // Must come last, since it reads the totals of both passes. A second call without clearing
    // would count the loads twice.
    addEquivalentJointLoads();             // pass 3
}

template <class Real>
void AnalysisEngine<Real>::accumulateFixedEndActions(const FixedEndColumns<Real>& into, int member, Real v1,
                                                     Real m1, Real v2, Real m2) {
    // With stride 8 and lane 3, actions 1 to 4 go to columns 3, 11, 19 and 27; with stride 1 and
    // lane 1 they go to columns 1 to 4.
    into.table(member, into.column(1)) += v1;
    into.table(member, into.column(2)) += m1;
    into.table(member, into.column(3)) += v2;
    into.table(member, into.column(4)) += m2;
}

template <class Real>
void AnalysisEngine<Real>::addUniformLoads(const LoadCase<Real>& lc, const FixedEndColumns<Real>& into) {
    for (int i = 1; i <= lc.uniformLoadCount; ++i) {
        UniformLoad<Real> u;
        // Also fills in u.member, which the length and hinge lookups below depend on.
        const MemberUniformLoad<Real> row = uniformLoadOf(lc, i, members_, u.member);
        u.w = row.load;
        u.sa = row.from;
        u.sb = row.to;
        const Real l = members_.read(u.member).length;
        const Real xc = (u.sa + u.sb) / Real(2);  // centroid of the loaded stretch
        const int hinge = firstHingeOf(u.member);
        const EndActions<Real> e =
            hinge == 0 ? uniformOnPlainMember(u, xc, l)
                       : uniformOnHingedMember(u, xc, l, hingeGeometry(Real(model_.hingeRatio(hinge)), l));
        accumulateFixedEndActions(into, u.member, e.v1, e.m1, e.v2, e.m2);
    }
}

template <class Real>
void AnalysisEngine<Real>::addConcentratedLoads(const LoadCase<Real>& lc, const FixedEndColumns<Real>& into) {
    for (int i = 1; i <= lc.concLoadCount; ++i) {
        const int m = memberNumber(lc.concLoadTable(i, 1));
        const Real p = lc.concLoadTable(i, 2);
        const Real s = lc.concLoadTable(i, 3);
        // Held as the record's own float, because lengthCubed compares its bits with the kept
        // length.
        const float length = members_.read(m).length;
        const Real l = length;
        const int hinge = firstHingeOf(m);
        const EndActions<Real> e =
            hinge == 0 ? pointOnPlainMember(p, s, l, lengthCubed(m, length))
                       : pointOnHingedMember(p, s, l, hingeGeometry(Real(model_.hingeRatio(hinge)), l));
        accumulateFixedEndActions(into, m, e.v1, e.m1, e.v2, e.m2);
    }
}

template <class Real>
void AnalysisEngine<Real>::addEquivalentJointLoads() {
    // Column 4 is clockwise positive, hence the subtraction at the end rotation.
    const int memberCount = model_.memberCount;
    const TableView<Real> loads = loadVector.all();
    const TableRowsView<const int> memberDofs = keptDofs_.rows(1, memberCount);
    const TableRowsView<const Real> fixedEndActions = fixedEndActions_.rows(1, memberCount);
    for (int m = 1; m <= memberCount; ++m) {
        // A member from joint 2 to joint 3 has DOFs 3, 4, 5 and 6. Members that meet at a joint
        // add to the same entries, on top of any direct joint loads.
        const TableView<const int> dofs = memberDofs.row(m);
        const TableView<const Real> fixedEnd = fixedEndActions.row(m);
        loads(dofs(1)) += fixedEnd(1);
        loads(dofs(2)) += fixedEnd(2);
        loads(dofs(3)) += fixedEnd(3);
        loads(dofs(4)) -= fixedEnd(4);
    }
}

template <class Real>
void AnalysisEngine<Real>::keepFixedEndTerms(int member, float length) {
    // Length and cube must be written as a pair: lengthCubed returns the cube on the strength of
    // the length alone.
    keptLength_(member) = length;
    keptLengthCube_(member) = cube(Real(length));
}

// cube(length), kept with the stiffness for the length the record had then;
// a record changed since has its own worked out again.
template <class Real>
Real AnalysisEngine<Real>::lengthCubed(int member, float length) const {
    // Comparing bits accepts exactly the value that was cubed, so the kept cube equals what the
    // line below would work out, even for a NaN length.
    if (std::bit_cast<std::uint32_t>(keptLength_(member)) == std::bit_cast<std::uint32_t>(length)) {
        return keptLengthCube_(member);
    }
    return cube(Real(length));
}

// The definitions are visible in this source file alone, so a member added here needs a line for
// float and one for double, or callers elsewhere will not link.
template void AnalysisEngine<float>::addMemberLoads();
template void AnalysisEngine<double>::addMemberLoads();
template void AnalysisEngine<float>::addUniformLoads(const LoadCase<float>&, const FixedEndColumns<float>&);
template void AnalysisEngine<float>::addConcentratedLoads(const LoadCase<float>&, const FixedEndColumns<float>&);
template void AnalysisEngine<float>::addEquivalentJointLoads();
template void AnalysisEngine<float>::keepFixedEndTerms(int, float);
template float AnalysisEngine<float>::lengthCubed(int, float) const;
template void AnalysisEngine<double>::keepFixedEndTerms(int, float);
template double AnalysisEngine<double>::lengthCubed(int, float) const;
template void AnalysisEngine<float>::accumulateFixedEndActions(const FixedEndColumns<float>&, int, float, float,
                                                               float, float);
template void AnalysisEngine<double>::addUniformLoads(const LoadCase<double>&, const FixedEndColumns<double>&);
template void AnalysisEngine<double>::addConcentratedLoads(const LoadCase<double>&, const FixedEndColumns<double>&);
template void AnalysisEngine<double>::addEquivalentJointLoads();
template void AnalysisEngine<double>::accumulateFixedEndActions(const FixedEndColumns<double>&, int, double,
                                                                double, double, double);

}  // namespace bridge
