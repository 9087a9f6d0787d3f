#pragma once
// Every unit conversion factor of the programs. The input data file and the
// report are SI (m, m^4, MPa, kN). Program A and program B's lane loading
// keep the model in kN and feet: these factors convert it on reading and
// back on printing, and program B converts it to kN and metres for its
// later analyses. Program C keeps kN and metres: its styles set the length
// and inertia factors to 1.

namespace bridge {

// Feet per metre: coordinates, lengths and spacings are multiplied by it,
// spring constants (kN/m) divided. In the real type of the value converted:
// a computation in double takes the decimal value itself, not the float one
// widened.
template <class Real>
inline constexpr Real kFeetPerMetreIn = Real(3.28084);
inline constexpr float kFeetPerMetre = kFeetPerMetreIn<float>;
// Moments of inertia, ft^4 per m^4.
inline constexpr float kFt4PerM4 = 115.86178f;
// The modulus of elasticity: kN/ft^2 per MPa on reading (program A), kN/m^2
// per kN/ft^2 back to metres (program B), kN/m^2 per MPa (program C). The
// round trip through feet multiplies it by 92.9 x 10.7639, slightly less
// than 1000.
inline constexpr float kModulusMpaToKnFt2 = 92.9f;
inline constexpr float kModulusKnFt2ToMetric = 10.7639f;
inline constexpr float kModulusMpaToKnM2 = 1000.0f;

}  // namespace bridge
