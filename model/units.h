#pragma once
// The input data file is SI. Program A keeps the model in kN and feet; these
// factors convert on reading and back on printing.

namespace bridge {

inline constexpr float kFeetPerMetre = 3.28084f;        // coordinates, lengths, springs (divide)
inline constexpr float kFt4PerM4 = 115.86178f;          // moments of inertia
inline constexpr float kModulusMpaToKnFt2 = 92.9f;      // modulus of elasticity

}  // namespace bridge
