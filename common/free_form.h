#pragma once
// Numbers written without a template: a leading blank (a minus sign when
// negative), the digits, one trailing blank. A real shows at most 7
// significant digits, no trailing zeros, no 0 before the decimal point, and
// the exponent form (mantissa, "E", sign, two-digit exponent) when the fixed
// form would need more digits.

#include <string>

namespace bridge {

std::string freeForm(float value);
std::string freeForm(long value);
inline std::string freeForm(int value) { return freeForm(static_cast<long>(value)); }

}  // namespace bridge
