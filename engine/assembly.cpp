#include "engine/analysis_engine.h"

namespace bridge {

namespace {

struct MemberDofs {
    int global[5];  // global DOF of member DOF 1..4; element 0 unused
};

MemberDofs memberDofs(const MemberRecord& record) {
    const int j = record.startJoint;
    const int k = record.endJoint;
    return MemberDofs{{0, 2 * j - 1, 2 * j, 2 * k - 1, 2 * k}};
}

// Adds the block rows firstRow..firstRow+1 x columns firstCol..firstCol+1 of
// the member matrix into the upper band; pairs left of the diagonal are skipped.
template <class Real>
void addBlock(Table2<Real>& stiffness, const Table2<Real>& member, const MemberDofs& dofs,
              int firstRow, int firstCol) {
    for (int i = firstRow; i <= firstRow + 1; ++i) {
        for (int j = firstCol; j <= firstCol + 1; ++j) {
            const int r = dofs.global[i];
            const int c = dofs.global[j];
            const int column = c - r + 1;
            if (column > 0) stiffness(r, column) = stiffness(r, column) + member(i, j);
        }
    }
}

}  // namespace

template <class Real>
void AnalysisEngine<Real>::assembleStiffness() {
    stiffness.fill(Real(0));
    for (int m = 1; m <= model_.memberCount; ++m) {
        formMemberStiffness(m);
        keepMemberTerms(m);  // every load case's end forces read it again
        const MemberDofs dofs = memberDofs(formedMember_);
        addBlock(stiffness, memberStiffness_, dofs, 1, 1);  // start rows, start columns
        addBlock(stiffness, memberStiffness_, dofs, 1, 3);  // start rows, end columns
        addBlock(stiffness, memberStiffness_, dofs, 3, 1);  // end rows, start columns
        addBlock(stiffness, memberStiffness_, dofs, 3, 3);  // end rows, end columns
    }
    memberTermsKept_ = true;
}

template void AnalysisEngine<float>::assembleStiffness();
template void AnalysisEngine<double>::assembleStiffness();

}  // namespace bridge
