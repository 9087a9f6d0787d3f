#include <cmath>

#include "engine/analysis_engine.h"
#include "engine/hinge_geometry.h"

namespace bridge {

int AnalysisEngine::firstHingeOf(int member) const {
    // Only the first entry naming the member counts; later ones are ignored.
    for (int k = 1; k <= model_.hingeCount; ++k) {
        if (model_.hingeMember(k) == member) return k;
    }
    return 0;
}

namespace {

void writePlainMemberTerms(Table2<float>& s, float e, float inertia, float length) {
    const float c1 = e * inertia / length;
    const float c2 = 2.0f * c1;           // 2EI/L
    const float c3 = 2.0f * c2;           // 4EI/L
    const float c4 = 6.0f * c1 / length;  // 6EI/L^2
    const float c5 = 2.0f * c4 / length;  // 12EI/L^3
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
void writeHingedMemberTerms(Table2<float>& s, float e, float inertia, const HingeGeometry& g) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float k = 3.0f / (g.cubeA + g.cubeB) * e * inertia;
    s(1, 1) = k;
    s(1, 2) = k * a;
    s(1, 3) = -k;
    s(1, 4) = k * b;
    s(2, 2) = k * std::pow(a, 2.0f);
    s(2, 3) = -k * a;
    s(2, 4) = k * a * b;
    s(3, 3) = k;
    s(3, 4) = -k * b;
    s(4, 4) = k * std::pow(b, 2.0f);
}

void mirrorUpperTriangle(Table2<float>& s) {
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) s(j, i) = s(i, j);
    }
}

}  // namespace

void AnalysisEngine::formMemberStiffness(int member) {
    formedMember_ = members_.read(member);
    const float e = model_.elasticModulus;
    memberStiffness_.fill(0.0f);
    const int hinge = firstHingeOf(member);
    if (hinge == 0) {
        writePlainMemberTerms(memberStiffness_, e, formedMember_.inertia, formedMember_.length);
    } else {
        writeHingedMemberTerms(memberStiffness_, e, formedMember_.inertia,
                               hingeGeometry(model_.hingeRatio(hinge), formedMember_.length));
    }
    mirrorUpperTriangle(memberStiffness_);
}

}  // namespace bridge
