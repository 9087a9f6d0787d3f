/*
 * Forms a member's 4 by 4 stiffness, with or without a hinge, and stores it per member with its
 * joints and degrees of freedom. formMemberStiffness leaves the record and matrix in formedMember_
 * and memberStiffness_, and keepMemberTerms copies from there, so it must follow the forming of
 * that same member. keepEveryMemberTerms runs the pair over the whole model.
 */
#include <algorithm>
#include <cmath>

#include "engine/analysis_engine.h"
#include "engine/hinge_geometry.h"

namespace bridge {

template <class Real>
int AnalysisEngine<Real>::firstHingeOf(int member) const {
    // The bridge:: prefix is needed: inside the class the plain name finds this one-argument
    // method and hides the free function.
    return bridge::firstHingeOf(model_, member);
}

namespace {

template <class Real>
void writePlainMemberTerms(Table2<Real>& s, Real e, Real inertia, Real length) {
    // With EI = 100 and L = 10: c1 = 10, c2 = 20, c3 = 40, c4 = 6 and c5 = 1.2.
    const Real c1 = e * inertia / length;
    const Real c2 = Real(2) * c1;           // 2EI/L
    const Real c3 = Real(2) * c2;           // 4EI/L
    const Real c4 = Real(6) * c1 / length;  // 6EI/L^2
    const Real c5 = Real(2) * c4 / length;  // 12EI/L^3
    s(1, 1) = c5;
    s(1, 2) = c4;
    s(1, 3) = -c5;
    s(1, 4) = c4;
    s(2, 2) = c3;
    s(2, 3) = -c4;
    s(2, 4) = c2;
    s(3, 3) = c5;
    s(3, 4) = -c4;
    s(4, 4) = c3;
}

// The hinge carries shear P = k (d1 + a d2 - d3 + b d4) and no moment, so the
// member-end actions are P, P a, -P, P b.
template <class Real>
void writeHingedMemberTerms(Table2<Real>& s, Real e, Real inertia, const HingeGeometry<Real>& g) {
    const Real a = g.hingeDistance;
    const Real b = g.hingeRest;
    // The matrix is k times the products of (1, a, -1, b) with itself, so a hinge at the start (a
    // = 0) leaves row 2 zero: no rotational stiffness there.
    const Real k = Real(3) / (g.cubeA + g.cubeB) * e * inertia;
    s(1, 1) = k;
    s(1, 2) = k * a;
    s(1, 3) = -k;
    s(1, 4) = k * b;
    s(2, 2) = k * std::pow(a, Real(2));
    s(2, 3) = -k * a;
    s(2, 4) = k * a * b;
    s(3, 3) = k;
    s(3, 4) = -k * b;
    s(4, 4) = k * std::pow(b, Real(2));
}

template <class Real>
void mirrorUpperTriangle(Table2<Real>& s) {
    // Rows must run upward: row 1 fills s(2, 1) before row 2 copies it back to s(1, 2). Running
    // downward would copy the unfilled lower half over the upper one.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) s(j, i) = s(i, j);
    }
}

}  // namespace

template <class Real>
void AnalysisEngine<Real>::formMemberStiffness(int member) {
    formedMember_ = members_.read(member);
    const Real e = model_.elasticModulus;
    const Real inertia = formedMember_.inertia;
    const Real length = formedMember_.length;
    memberStiffness_.fill(Real(0));
    const int hinge = firstHingeOf(member);
    if (hinge == 0) {
        writePlainMemberTerms(memberStiffness_, e, inertia, length);
    } else {
        const Real ratio = model_.hingeRatio(hinge);
        writeHingedMemberTerms(memberStiffness_, e, inertia, hingeGeometry(ratio, length));
    }
    mirrorUpperTriangle(memberStiffness_);
}

// The end joints and DOFs are checked here against the tables the load
// cases index with them, so that the loops over members test no index.
template <class Real>
void AnalysisEngine<Real>::keepMemberTerms(int member) {
    const TableView<Real> kept = keptStiffness_.row(member);
    for (int i = 1; i <= 4; ++i) {
        // Row by row into one flat row of 16: term (2, 3) lands at 7.
        for (int j = 1; j <= 4; ++j) kept(4 * (i - 1) + j) = memberStiffness_(i, j);
    }
    const int j = formedMember_.startJoint;
    const int k = formedMember_.endJoint;
    const int jointCount = results_.jointReaction.size();
    // A joint's number indexes both tables, so the shorter one sets the limit; joint 5 needs at
    // least 10 entries.
    const int dofCount = std::min(results_.displacement.size(), loadVector.size());
    for (const int joint : {j, k}) {
        if (joint < 1 || joint > jointCount || 2 * joint > dofCount) {
            throwTableIndexError(joint, jointCount);
        }
    }
    const TableView<int> joints = keptJoints_.row(member);
    joints(1) = j;
    joints(2) = k;
    const TableView<int> dofs = keptDofs_.row(member);
    dofs(1) = 2 * j - 1;
    dofs(2) = 2 * j;
    dofs(3) = 2 * k - 1;
    dofs(4) = 2 * k;
    keepFixedEndTerms(member, formedMember_.length);
}

// For load cases solved before any assembly (a factor set up by other means).
template <class Real>
void AnalysisEngine<Real>::keepEveryMemberTerms() {
    for (int m = 1; m <= model_.memberCount; ++m) {
        formMemberStiffness(m);
        keepMemberTerms(m);
    }
    // Set only after the loop, so an exception from a bad joint leaves the flag as it was.
    memberTermsKept_ = true;
}

template int AnalysisEngine<float>::firstHingeOf(int) const;
template int AnalysisEngine<double>::firstHingeOf(int) const;
template void AnalysisEngine<float>::formMemberStiffness(int);
template void AnalysisEngine<double>::formMemberStiffness(int);
template void AnalysisEngine<float>::keepMemberTerms(int);
template void AnalysisEngine<double>::keepMemberTerms(int);
template void AnalysisEngine<float>::keepEveryMemberTerms();
template void AnalysisEngine<double>::keepEveryMemberTerms();

}  // namespace bridge
