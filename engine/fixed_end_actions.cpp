#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/analysis_engine.h"
#include "engine/hinge_geometry.h"

namespace bridge {

namespace {

// Fixed-end actions of one load, as loads on the joints: V1, M1 on the start
// joint (up, counterclockwise), V2, M2 on the end joint (up, clockwise).
struct EndActions {
    float v1 = 0.0f;
    float m1 = 0.0f;
    float v2 = 0.0f;
    float m2 = 0.0f;
};

float sq(float x) { return std::pow(x, 2.0f); }
float cube(float x) { return std::pow(x, 3.0f); }

// Moment at the start of a fixed-ended member under a unit uniform load from the start to x.
float femStartPartial(float x, float l) {
    return sq(x) * (6.0f * sq(l) - 8.0f * x * l + 3.0f * sq(x)) / (12.0f * sq(l));
}

// Moment at the end of a fixed-ended member for the same load.
float femEndPartial(float x, float l) {
    return cube(x) * (4.0f * l - 3.0f * x) / (12.0f * sq(l));
}

// Moment at the fixed end of a propped cantilever of length c under a unit
// uniform load from its fixed end to x.
float femPropped(float x, float c) {
    return sq(x) * sq(2.0f * c - x) / (8.0f * sq(c));
}

struct UniformLoad {
    int member = 0;
    float w = 0.0f;   // up positive
    float sa = 0.0f;  // loaded stretch, from the member start
    float sb = 0.0f;
};

// --- uniform loads --------------------------------------------------------
// On a hinged member each side is a cantilever propped at the hinge; the prop
// force R is shared between the two cantilevers by their stiffnesses.

EndActions uniformLeftOfHinge(const UniformLoad& u, float xc, const HingeGeometry& g, float h) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float w = u.w;
    EndActions e;
    const float mp = (femPropped(u.sb, a) - femPropped(u.sa, a)) * w;
    const float r = (u.sb - u.sa) * w * xc / a - mp / a;
    e.m1 = g.cubeB * r * h * a + mp;
    e.v1 = (u.sb - u.sa) * (a - xc) * w / a + mp / a + g.cubeB * r * h;
    e.v2 = g.cubeA * r * h;
    e.m2 = e.v2 * b;
    return e;
}

EndActions uniformRightOfHinge(const UniformLoad& u, float xc, float l, const HingeGeometry& g,
                               float h) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float w = u.w;
    EndActions e;
    const float mp = (femPropped(l - u.sa, b) - femPropped(l - u.sb, b)) * w;
    const float r = (u.sb - u.sa) * (l - xc) * w / b - mp / b;
    e.m2 = g.cubeA * r * h * b + mp;
    e.v2 = (u.sb - u.sa) * (xc - a) * w / b + mp / b + g.cubeA * r * h;
    e.v1 = g.cubeB * r * h;
    e.m1 = e.v1 * a;
    return e;
}

EndActions uniformStraddlingHinge(const UniformLoad& u, float l, const HingeGeometry& g,
                                  float h) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float w = u.w;
    EndActions e;
    const float mpl = (femPropped(a, a) - femPropped(u.sa, a)) * w;
    const float mpr = (femPropped(b, b) - femPropped(l - u.sb, b)) * w;
    float r = (a - u.sa) * (a - (a - u.sa) / 2.0f) * w / a - mpl / a;
    r = r + (u.sb - a) * (b - (u.sb - a) / 2.0f) * w / b - mpr / b;
    e.m1 = g.cubeB * r * h * a + mpl;
    e.v1 = sq(a - u.sa) / (2.0f * a) * w + mpl / a + g.cubeB * r * h;
    e.m2 = g.cubeA * r * h * b + mpr;
    e.v2 = sq(u.sb - a) / (2.0f * b) * w + mpr / b + g.cubeA * r * h;
    return e;
}

EndActions uniformOnHingedMember(const UniformLoad& u, float xc, float l, const HingeGeometry& g) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float h = 1.0f / (g.cubeA + g.cubeB);
    // First match wins: a hinge at either end leaves only one cantilever.
    if (a == 0.0f) return uniformRightOfHinge(u, xc, l, g, h);
    if (b == 0.0f) return uniformLeftOfHinge(u, xc, g, h);
    if (u.sb > a && u.sa < a) return uniformStraddlingHinge(u, l, g, h);
    if (u.sb > a && u.sa >= a) return uniformRightOfHinge(u, xc, l, g, h);
    return uniformLeftOfHinge(u, xc, g, h);
}

EndActions uniformOnPlainMember(const UniformLoad& u, float xc, float l) {
    EndActions e;
    e.m1 = (femStartPartial(u.sb, l) - femStartPartial(u.sa, l)) * u.w;
    e.m2 = (femEndPartial(u.sb, l) - femEndPartial(u.sa, l)) * u.w;
    e.v1 = (e.m1 - e.m2) / l + (u.sb - u.sa) * (l - xc) * u.w / l;
    e.v2 = (e.m2 - e.m1) / l + (u.sb - u.sa) * u.w * xc / l;
    return e;
}

// --- concentrated loads -----------------------------------------------------

EndActions pointLeftOfHinge(float p, float s, const HingeGeometry& g, float h) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    EndActions e;
    const float mp = (a - s) * (2.0f * a - s) / (2.0f * sq(a)) * p * s;
    const float r = (3.0f * a - s) / (2.0f * cube(a)) * p * sq(s);
    e.m1 = g.cubeB * r * h * a + mp;
    e.v1 = g.cubeB * h * r + (a - s) * (3.0f * sq(a) - sq(a - s)) / (2.0f * cube(a)) * p;
    e.m2 = g.cubeA * h * r * b;
    e.v2 = g.cubeA * h * r;
    return e;
}

EndActions pointRightOfHinge(float p, float s, float l, const HingeGeometry& g, float h) {
    const float a = g.hingeDistance;
    const float b = g.hingeRest;
    const float u = l - s;  // distance from the member end
    EndActions e;
    const float mp = (b - u) * (2.0f * b - u) / (2.0f * sq(b)) * p * u;
    const float r = (3.0f * b - u) / (2.0f * cube(b)) * p * sq(u);
    e.m2 = g.cubeA * h * r * b + mp;
    e.v2 = g.cubeA * h * r + (b - u) * (3.0f * sq(b) - sq(b - u)) / (2.0f * cube(b)) * p;
    e.m1 = g.cubeB * r * h * a;
    e.v1 = g.cubeB * h * r;
    return e;
}

EndActions pointOnHingedMember(float p, float s, float l, const HingeGeometry& g) {
    const float h = 1.0f / (g.cubeA + g.cubeB);
    if (g.hingeDistance == 0.0f) return pointRightOfHinge(p, s, l, g, h);
    if (g.hingeRest == 0.0f) return pointLeftOfHinge(p, s, g, h);
    if (s <= g.hingeDistance) return pointLeftOfHinge(p, s, g, h);
    return pointRightOfHinge(p, s, l, g, h);
}

EndActions pointOnPlainMember(float p, float s, float l) {
    const float t = l - s;
    EndActions e;
    e.v1 = p * sq(t) * (3.0f * s + t) / cube(l);
    e.m1 = p * s * sq(t) / sq(l);
    e.v2 = p * sq(s) * (3.0f * t + s) / cube(l);
    e.m2 = p * sq(s) * t / sq(l);
    return e;
}

int memberNumber(float stored) { return static_cast<int>(roundHalfEven(stored)); }

}  // namespace

void AnalysisEngine::addMemberLoads() {
    addUniformLoads();          // pass 1
    addConcentratedLoads();     // pass 2
    addEquivalentJointLoads();  // pass 3
}

void AnalysisEngine::accumulateFixedEndActions(int member, float v1, float m1, float v2,
                                               float m2) {
    fixedEndActions_(member, 1) += v1;
    fixedEndActions_(member, 2) += m1;
    fixedEndActions_(member, 3) += v2;
    fixedEndActions_(member, 4) += m2;
}

void AnalysisEngine::addUniformLoads() {
    const LoadCase& lc = loadCase;
    for (int i = 1; i <= lc.uniformLoadCount; ++i) {
        UniformLoad u;
        switch (lc.uniformLoadSource) {
            case kUnitLoadOnListedMembers:
                u.member = lc.loadedMembers(i);
                u.w = -1.0f;
                break;
            case kUniformLoadTableRows:
                u.member = memberNumber(lc.uniformLoadTable(i, 1));
                u.w = lc.uniformLoadTable(i, 2);
                u.sa = lc.uniformLoadTable(i, 3);
                u.sb = lc.uniformLoadTable(i, 4);
                break;
            case kIntensityOnListedMembers:
                u.member = lc.loadedMembers(i);
                u.w = -lc.uniformIntensity;
                break;
            default:
                throw std::logic_error("uniform load source " +
                                       std::to_string(lc.uniformLoadSource));
        }
        const float l = members_.read(u.member).length;
        if (lc.uniformLoadSource != kUniformLoadTableRows) {
            u.sa = 0.0f;
            u.sb = l;
        }
        const float xc = (u.sa + u.sb) / 2.0f;  // centroid of the loaded stretch
        const int hinge = firstHingeOf(u.member);
        const EndActions e =
            hinge == 0 ? uniformOnPlainMember(u, xc, l)
                       : uniformOnHingedMember(u, xc, l, hingeGeometry(model_.hingeRatio(hinge), l));
        accumulateFixedEndActions(u.member, e.v1, e.m1, e.v2, e.m2);
    }
}

void AnalysisEngine::addConcentratedLoads() {
    const LoadCase& lc = loadCase;
    for (int i = 1; i <= lc.concLoadCount; ++i) {
        const int m = memberNumber(lc.concLoadTable(i, 1));
        const float p = lc.concLoadTable(i, 2);
        const float s = lc.concLoadTable(i, 3);
        const float l = members_.read(m).length;
        const int hinge = firstHingeOf(m);
        const EndActions e =
            hinge == 0 ? pointOnPlainMember(p, s, l)
                       : pointOnHingedMember(p, s, l, hingeGeometry(model_.hingeRatio(hinge), l));
        accumulateFixedEndActions(m, e.v1, e.m1, e.v2, e.m2);
    }
}

void AnalysisEngine::addEquivalentJointLoads() {
    // Column 4 is clockwise positive, hence the subtraction at the end rotation.
    for (int m = 1; m <= model_.memberCount; ++m) {
        const MemberRecord& record = members_.read(m);
        const int j = record.startJoint;
        const int k = record.endJoint;
        loadVector(2 * j - 1) += fixedEndActions_(m, 1);
        loadVector(2 * j) += fixedEndActions_(m, 2);
        loadVector(2 * k - 1) += fixedEndActions_(m, 3);
        loadVector(2 * k) -= fixedEndActions_(m, 4);
    }
}

}  // namespace bridge
