#include "engine/analysis_engine.h"

namespace bridge {

void AnalysisEngine::computeEndForces() {
    // 1. End forces of every member from its end displacements and fixed-end actions.
    for (int m = 1; m <= model_.memberCount; ++m) computeMemberEndForces(m);
    // 2-3. Reactions as the sums of the end shears at each joint.
    sumJointReactions();
    // 4. Spring supports report the spring force instead.
    applySpringReactions();
}

void AnalysisEngine::computeMemberEndForces(int member) {
    formMemberStiffness(member);  // a hinged member gets its hinged matrix
    const Table1<float>& d = results_.displacement;
    const int j = formedMember_.startJoint;
    const int k = formedMember_.endJoint;
    memberDisplacements_(1) = d(2 * j - 1);
    memberDisplacements_(2) = d(2 * j);
    memberDisplacements_(3) = d(2 * k - 1);
    memberDisplacements_(4) = d(2 * k);
    for (int i = 1; i <= 4; ++i) {
        float sum = 0.0f;
        for (int c = 1; c <= 4; ++c) sum = sum + memberStiffness_(i, c) * memberDisplacements_(c);
        memberForcesAtEnds_(i) = sum;
    }
    // Column 4 of the fixed-end actions is clockwise positive, hence the plus sign.
    results_.startShear(member) = memberForcesAtEnds_(1) - fixedEndActions_(member, 1);
    results_.startMoment(member) = memberForcesAtEnds_(2) - fixedEndActions_(member, 2);
    results_.endShear(member) = memberForcesAtEnds_(3) - fixedEndActions_(member, 3);
    results_.endMoment(member) = memberForcesAtEnds_(4) + fixedEndActions_(member, 4);
}

void AnalysisEngine::sumJointReactions() {
    results_.jointReaction.fill(0.0f);
    for (int m = 1; m <= model_.memberCount; ++m) {
        const MemberRecord& record = members_.read(m);
        results_.jointReaction(record.startJoint) += results_.startShear(m);
        results_.jointReaction(record.endJoint) += results_.endShear(m);
    }
}

void AnalysisEngine::applySpringReactions() {
    if (model_.springCount == 0) return;
    for (int j = 1; j <= model_.jointCount; ++j) {
        const int r = 2 * j - 1;
        // Only a positive constant is a spring (as in applySupports); a listed
        // support with a constant of 0 or less is rigid and keeps its real reaction.
        if (model_.springStiffness(r) > 0.0f) {
            results_.jointReaction(j) = -model_.springStiffness(r) * results_.displacement(r);
            // From here on the spring-supported joint counts as a support for the rest of the run.
            model_.supportFlag(j) = 1;
        }
    }
}

}  // namespace bridge
