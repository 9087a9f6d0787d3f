#include "engine/analysis_engine.h"

namespace bridge {

template <class Real>
void AnalysisEngine<Real>::computeEndForces() {
    // 1. End forces of every member from its end displacements and fixed-end actions.
    for (int m = 1; m <= model_.memberCount; ++m) computeMemberEndForces(m);
    // 2-3. Reactions as the sums of the end shears at each joint.
    sumJointReactions();
    // 4. Spring supports report the spring force instead.
    applySpringReactions();
}

template <class Real>
void AnalysisEngine<Real>::computeMemberEndForces(int member) {
    formMemberStiffness(member);  // a hinged member gets its hinged matrix
    const Table1<Real>& d = results_.displacement;
    const int j = formedMember_.startJoint;
    const int k = formedMember_.endJoint;
    memberDisplacements_(1) = d(2 * j - 1);
    memberDisplacements_(2) = d(2 * j);
    memberDisplacements_(3) = d(2 * k - 1);
    memberDisplacements_(4) = d(2 * k);
    for (int i = 1; i <= 4; ++i) {
        Real sum = Real(0);
        for (int c = 1; c <= 4; ++c) sum = sum + memberStiffness_(i, c) * memberDisplacements_(c);
        memberForcesAtEnds_(i) = sum;
    }
    // Column 4 of the fixed-end actions is clockwise positive, hence the plus sign.
    results_.startShear(member) = memberForcesAtEnds_(1) - fixedEndActions_(member, 1);
    results_.startMoment(member) = memberForcesAtEnds_(2) - fixedEndActions_(member, 2);
    results_.endShear(member) = memberForcesAtEnds_(3) - fixedEndActions_(member, 3);
    results_.endMoment(member) = memberForcesAtEnds_(4) + fixedEndActions_(member, 4);
}

template <class Real>
void AnalysisEngine<Real>::sumJointReactions() {
    results_.jointReaction.fill(Real(0));
    for (int m = 1; m <= model_.memberCount; ++m) {
        const MemberRecord& record = members_.read(m);
        results_.jointReaction(record.startJoint) += results_.startShear(m);
        results_.jointReaction(record.endJoint) += results_.endShear(m);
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
template void AnalysisEngine<float>::computeMemberEndForces(int);
template void AnalysisEngine<float>::sumJointReactions();
template void AnalysisEngine<float>::applySpringReactions();
template void AnalysisEngine<double>::computeMemberEndForces(int);
template void AnalysisEngine<double>::sumJointReactions();
template void AnalysisEngine<double>::applySpringReactions();

}  // namespace bridge
