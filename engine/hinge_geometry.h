#pragma once
// The two cantilevers that meet at a flexural hinge: one from the member
// start to the hinge, one from the hinge to the member end.

#include <cmath>

namespace bridge {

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
