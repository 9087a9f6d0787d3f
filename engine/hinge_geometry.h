#pragma once
// The two cantilevers that meet at a flexural hinge: one from the member
// start to the hinge, one from the hinge to the member end.

#include <cmath>

namespace bridge {

struct HingeGeometry {
    float hingeDistance = 0.0f;  // a: member start to hinge
    float hingeRest = 0.0f;      // b: hinge to member end
    float cubeA = 0.0f;          // a^3
    float cubeB = 0.0f;          // b^3
};

inline HingeGeometry hingeGeometry(float ratio, float length) {
    HingeGeometry g;
    g.hingeDistance = ratio * length;
    g.hingeRest = length - g.hingeDistance;
    g.cubeA = std::pow(g.hingeDistance, 3.0f);
    g.cubeB = std::pow(g.hingeRest, 3.0f);
    return g;
}

}  // namespace bridge
