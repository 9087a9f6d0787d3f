#pragma once
// Integer and real conventions of the whole system: integers are 16-bit
// signed, reals are IEEE single precision.

#include <cstdint>

namespace bridge {

using Int16 = std::int16_t;

inline constexpr long kInt16Min = -32768;
inline constexpr long kInt16Max = 32767;

inline bool fitsInt16(long v) { return v >= kInt16Min && v <= kInt16Max; }

// A real assigned to an integer: nearest whole number, halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long roundHalfEven(float value);

// The integer part in the BASIC sense: the largest whole number not above
// the value (INT(-0.5) = -1).
long integerPart(float value);

}  // namespace bridge
