#pragma once
// A number as an engineer writes it beside a drawing or in a sentence: six
// significant digits at most, of them at most three decimals, and no
// trailing zeros (60, 4.27, 0.35, -0.01, 400000); a very large or very
// small one with four significant digits and an exponent (3.5e+07, 2e-05);
// never -0.

#include <string>

namespace bridge {

std::string plainNumber(double value);

}  // namespace bridge
