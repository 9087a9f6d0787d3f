#include "common/simd_lanes.h"
#include "engine/analysis_engine.h"

namespace bridge {

template <class Real>
void AnalysisEngine<Real>::computeEndForces() {
    if (!memberTermsKept_) keepEveryMemberTerms();
    // End forces of every member from its end displacements and fixed-end actions.
    computeMemberEndForces(1, model_.memberCount);
    // Reactions as the sums of the end shears at each joint.
    sumJointReactions();
    // Spring supports report the spring force instead.
    applySpringReactions();
}

template <class Real>
void AnalysisEngine<Real>::computeEndForcesOfMembers(int first, int last) {
    if (!memberTermsKept_) keepEveryMemberTerms();
    computeMemberEndForces(first, last);
}

template <class Real>
void AnalysisEngine<Real>::computeMemberEndForces(int first, int last) {
    const int memberCount = model_.memberCount;
    // The kept DOF numbers were checked against the displacements when kept.
    const TableView<const Real> d = results_.displacement.all();
    const TableView<Real> startShear = results_.startShear.stretch(1, memberCount);
    const TableView<Real> startMoment = results_.startMoment.stretch(1, memberCount);
    const TableView<Real> endShear = results_.endShear.stretch(1, memberCount);
    const TableView<Real> endMoment = results_.endMoment.stretch(1, memberCount);
    const TableRowsView<const Real> kept = keptStiffness_.rows(1, memberCount);
    const TableRowsView<const int> memberDofs = keptDofs_.rows(1, memberCount);
    const TableRowsView<const Real> fixedEndActions = fixedEndActions_.rows(1, memberCount);
    for (int m = first; m <= last; ++m) {
        // The matrix kept with the stiffness: a hinged member's is its hinged matrix.
        const TableView<const Real> k = kept.row(m);
        const TableView<const int> dofs = memberDofs.row(m);
        const TableView<const Real> fixedEnd = fixedEndActions.row(m);
        const Real d1 = d(dofs(1));
        const Real d2 = d(dofs(2));
        const Real d3 = d(dofs(3));
        const Real d4 = d(dofs(4));
        // Force i is the sum over c = 1..4 of K(i, c) d(c), from 0, in that
        // order. K is symmetric, so row c of the kept matrix is its column
        // c: lane i of row c times d(c) is the c-th term of force i, and the
        // four sums grow side by side.
        SimdLanes<Real> row1, row2, row3, row4;
        loadSimdLanes(row1, k, 1);
        loadSimdLanes(row2, k, 5);
        loadSimdLanes(row3, k, 9);
        loadSimdLanes(row4, k, 13);
        const SimdLanes<Real> f = SimdLanes<Real>{} + row1 * d1 + row2 * d2 + row3 * d3 + row4 * d4;
        // Column 4 of the fixed-end actions is clockwise positive, hence the plus sign.
        startShear(m) = f[0] - fixedEnd(1);
        startMoment(m) = f[1] - fixedEnd(2);
        endShear(m) = f[2] - fixedEnd(3);
        endMoment(m) = f[3] + fixedEnd(4);
    }
}

template <class Real>
void AnalysisEngine<Real>::sumJointReactions() {
    const int memberCount = model_.memberCount;
    results_.jointReaction.fill(Real(0));
    // The kept joint numbers were checked against the reactions when kept.
    const TableView<Real> reaction = results_.jointReaction.all();
    const TableView<const Real> startShear = results_.startShear.stretch(1, memberCount);
    const TableView<const Real> endShear = results_.endShear.stretch(1, memberCount);
    const TableRowsView<const int> memberJoints = keptJoints_.rows(1, memberCount);
    for (int m = 1; m <= memberCount; ++m) {
        const TableView<const int> joints = memberJoints.row(m);
        reaction(joints(1)) += startShear(m);
        reaction(joints(2)) += endShear(m);
    }
}

template <class Real>
void AnalysisEngine<Real>::applySpringReactions() {
    if (model_.springCount == 0) return;
    for (int j = 1; j <= model_.jointCount; ++j) {
        const int r = 2 * j - 1;
        const Real spring = model_.springStiffness(r);
        // Only a positive constant is a spring (as in applySupports); a listed
        // support with a constant of 0 or less is rigid and keeps its real reaction.
        if (spring > Real(0)) {
            results_.jointReaction(j) = -spring * results_.displacement(r);
            // From here on the spring-supported joint counts as a support for the rest of the run.
            model_.supportFlag(j) = 1;
        }
    }
}

template void AnalysisEngine<float>::computeEndForces();
template void AnalysisEngine<double>::computeEndForces();
template void AnalysisEngine<float>::computeEndForcesOfMembers(int, int);
template void AnalysisEngine<double>::computeEndForcesOfMembers(int, int);
template void AnalysisEngine<float>::computeMemberEndForces(int, int);
template void AnalysisEngine<float>::sumJointReactions();
template void AnalysisEngine<float>::applySpringReactions();
template void AnalysisEngine<double>::computeMemberEndForces(int, int);
template void AnalysisEngine<double>::sumJointReactions();
template void AnalysisEngine<double>::applySpringReactions();

}  // namespace bridge
