#include "common/free_form.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bridge {

namespace {

constexpr int kSignificantDigits = 7;

// A real rounded to 7 significant digits: value = 0.digits x 10^(exponent+1),
// i.e. the first digit stands at 10^exponent; trailing zeros removed.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

// printf rounds the exact binary value to nearest, an exact tie to the even
// digit, and carries into the exponent (9999999.5 becomes 1.000000e+07).
SignificantDigits roundToSignificant(float magnitude) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, static_cast<double>(magnitude));
    const std::string s(text);
    const std::size_t e = s.find('e');
    SignificantDigits r;
    r.digits = s.substr(0, 1) + s.substr(2, e - 2);
    r.exponent = std::atoi(s.c_str() + e + 1);
    r.digits.erase(r.digits.find_last_not_of('0') + 1);
    return r;
}

// Every digit the fixed form prints, zeros after the point included.
int fixedFormDigits(const SignificantDigits& r) {
    const int count = static_cast<int>(r.digits.size());
    if (r.exponent >= 0) return count > r.exponent + 1 ? count : r.exponent + 1;
    return -r.exponent - 1 + count;
}

// Fixed form without a 0 before the point: "200", "12.5", ".0001".
std::string fixedForm(const SignificantDigits& r) {
    const int count = static_cast<int>(r.digits.size());
    if (r.exponent < 0) return "." + std::string(static_cast<std::size_t>(-r.exponent - 1), '0') + r.digits;
    const std::size_t wholeDigits = static_cast<std::size_t>(r.exponent + 1);
    if (count <= r.exponent + 1) return r.digits + std::string(wholeDigits - r.digits.size(), '0');
    return r.digits.substr(0, wholeDigits) + "." + r.digits.substr(wholeDigits);
}

// Exponent form: "1.234568E+07", "1E-08".
std::string exponentForm(const SignificantDigits& r) {
    std::string out = r.digits.substr(0, 1);
    if (r.digits.size() > 1) out += "." + r.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", r.exponent < 0 ? '-' : '+', std::abs(r.exponent));
    return out + exponent;
}

}  // namespace

std::string freeForm(float value) {
    if (value == 0.0f) return " 0 ";
    const std::string sign = value < 0.0f ? "-" : " ";
    const SignificantDigits r = roundToSignificant(value < 0.0f ? -value : value);
    const bool fixed = fixedFormDigits(r) <= kSignificantDigits;
    return sign + (fixed ? fixedForm(r) : exponentForm(r)) + " ";
}

std::string freeForm(long value) {
    const std::string sign = value < 0 ? "-" : " ";
    std::string digits = std::to_string(value);
    if (value < 0) digits.erase(0, 1);
    return sign + digits + " ";
}

}  // namespace bridge
