#pragma once
// The hinge of a member and the two cantilevers that meet at it: one from
// the member start to the hinge, one from the hinge to the member end.

#include <cmath>

#include "model/bridge_model.h"

namespace bridge {

// The first hinge entry naming the member, 0 when it has none: only the
// first entry naming a member counts; later ones are ignored.
inline int firstHingeOf(const BridgeModel& model, int member) {
    for (int k = 1; k <= model.hingeCount; ++k) {
        if (model.hingeMember(k) == member) return k;
    }
    return 0;
}

template <class Real>
struct HingeGeometry {
    Real hingeDistance = Real(0);  // a: member start to hinge
    Real hingeRest = Real(0);      // b: hinge to member end
    Real cubeA = Real(0);          // a^3
    Real cubeB = Real(0);          // b^3
};

template <class Real>
HingeGeometry<Real> hingeGeometry(Real ratio, Real length) {
    HingeGeometry<Real> g;
    g.hingeDistance = ratio * length;
    g.hingeRest = length - g.hingeDistance;
    g.cubeA = std::pow(g.hingeDistance, Real(3));
    g.cubeB = std::pow(g.hingeRest, Real(3));
    return g;
}

}  // namespace bridge
