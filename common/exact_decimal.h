#pragma once
// Exact decimal digits of floats by integer arithmetic on their binary
// parts. Every float is m * 2^e with m below 2^24, so a float scaled by the
// few powers of ten a report needs fits a 128-bit integer exactly: digits
// and the remainder that decides a rounding come from the float's exact
// value, never from a rounded approximation of it.

#include <cstdint>

namespace bridge {

using Uint128 = unsigned __int128;

// A finite float's magnitude as mantissa * 2^exponent.
struct BinaryFloat {
    std::uint32_t mantissa = 0;
    int exponent = 0;
};

BinaryFloat binaryParts(float value);

// 10^n for n from 0 to 38, the last that fits.
Uint128 powerOfTen(int n);

// Writes the decimal digits of n, without leading zeros (none for 0), so
// that they end just before `end`; returns where they start. Up to 39 digits.
char* writeDigits(Uint128 n, char* end);

// Writes exactly `count` digits of n (n < 10^count), leading zeros included.
char* writeDigitsPadded(std::uint64_t n, int count, char* end);

}  // namespace bridge
