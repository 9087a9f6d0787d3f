#include "common/free_form.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/exact_decimal.h"

namespace bridge {

namespace {

constexpr int kSignificantDigits = 7;
constexpr std::uint32_t kLowestSeven = 1000000;
constexpr std::uint32_t kAboveSeven = 10000000;

// A real rounded to 7 significant digits: digits x 10^(exponent - 6), the
// digits a whole number from 1000000 to 9999999.
struct SignificantDigits {
    std::uint32_t digits = 0;
    int exponent = 0;
};

// The whole part of a scaled real and how the dropped remainder compares
// with a half: -1 below (or nothing dropped), 0 exactly, 1 above.
struct Scaled {
    Uint128 whole = 0;
    int halfComparison = -1;
};

int compare(Uint128 a, Uint128 b) { return a < b ? -1 : (a == b ? 0 : 1); }

// The scale that brings the smallest float, 1.4E-45, up to seven digits.
constexpr int kMaxScale = 51;

constexpr std::array<Uint128, kMaxScale + 1> kPowersOfFive = [] {
    std::array<Uint128, kMaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
}();

// m 2^e 10^scale, exactly. A scale of 0 or more multiplies by 5^scale and
// shifts by e + scale: at the scale of a float's own seven digits, or one
// less, m 5^scale fits 128 bits for every float (it needs all of them just
// below 1E-38, where m is large and the scale 45). A negative scale
// divides a whole float (10^7 and more) by 10^-scale, at most 10^32.
Scaled scaleExactly(const BinaryFloat& b, int scale) {
    Scaled s;
    if (scale >= 0) {
        const Uint128 product = Uint128{b.mantissa} * kPowersOfFive[static_cast<std::size_t>(scale)];
        const int shift = b.exponent + scale;
        if (shift >= 0) {
            s.whole = product << shift;
        } else {
            const int drop = -shift;
            s.whole = product >> drop;
            const Uint128 remainder = product - (s.whole << drop);
            s.halfComparison = compare(remainder, Uint128{1} << (drop - 1));
        }
    } else {
        const Uint128 value = Uint128{b.mantissa} << b.exponent;
        const Uint128 divisor = powerOfTen(-scale);
        s.whole = value / divisor;
        s.halfComparison = compare(2 * (value - s.whole * divisor), divisor);
    }
    return s;
}

// Rounds to nearest, an exact tie to the even digit, on the exact binary
// value; a carry moves into the next decade (9999999.5 becomes 1000000 x
// 10^1). A value from 2^n to below 2^(n+1) has its first digit at
// 10^floor(n log10 2) or at 10^floor((n+1) log10 2), one decade higher:
// try the higher, and take the lower when it leaves fewer than 7 digits.
SignificantDigits roundToSignificant(float magnitude) {
    const BinaryFloat b = binaryParts(magnitude);
    const int binaryExponent = std::bit_width(b.mantissa) - 1 + b.exponent;
    // floor(x log10 2) for the exponents of floats, 78913 / 2^18 ~ log10 2.
    int decade = ((binaryExponent + 1) * 78913) >> 18;
    Scaled s = scaleExactly(b, kSignificantDigits - 1 - decade);
    if (s.whole < kLowestSeven) {
        --decade;
        s = scaleExactly(b, kSignificantDigits - 1 - decade);
    }
    std::uint32_t digits = static_cast<std::uint32_t>(s.whole);
    if (s.halfComparison > 0 || (s.halfComparison == 0 && (digits & 1) != 0)) ++digits;
    if (digits == kAboveSeven) {
        digits = kLowestSeven;
        ++decade;
    }
    return {digits, decade};
}

// The 7 digits as text, trailing zeros removed.
struct DigitText {
    char text[kSignificantDigits];
    int count = 0;
};

DigitText digitText(std::uint32_t digits) {
    DigitText d;
    writeDigitsPadded(digits, kSignificantDigits, d.text + kSignificantDigits);
    d.count = kSignificantDigits;
    while (d.text[d.count - 1] == '0') --d.count;
    return d;
}

// Every digit the fixed form prints, zeros after the point included.
int fixedFormDigits(const DigitText& d, int exponent) {
    if (exponent >= 0) return d.count > exponent + 1 ? d.count : exponent + 1;
    return -exponent - 1 + d.count;
}

// Fixed form without a 0 before the point: "200", "12.5", ".0001".
void appendFixedForm(const DigitText& d, int exponent, std::string& out) {
    if (exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(d.text, static_cast<std::size_t>(d.count));
        return;
    }
    const int wholeDigits = exponent + 1;
    if (d.count <= wholeDigits) {
        out.append(d.text, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(wholeDigits - d.count), '0');
        return;
    }
    out.append(d.text, static_cast<std::size_t>(wholeDigits));
    out += '.';
    out.append(d.text + wholeDigits, static_cast<std::size_t>(d.count - wholeDigits));
}

// Exponent form: "1.234568E+07", "1E-08".
void appendExponentForm(const DigitText& d, int exponent, std::string& out) {
    out += d.text[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.text + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += static_cast<char>('0' + magnitude / 10);
    out += static_cast<char>('0' + magnitude % 10);
}

}  // namespace

std::string freeForm(float value) {
    if (value == 0.0f) return " 0 ";
    std::string out(1, value < 0.0f ? '-' : ' ');
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "nan" : "inf";
    } else {
        const SignificantDigits r = roundToSignificant(std::fabs(value));
        const DigitText d = digitText(r.digits);
        if (fixedFormDigits(d, r.exponent) <= kSignificantDigits) {
            appendFixedForm(d, r.exponent, out);
        } else {
            appendExponentForm(d, r.exponent, out);
        }
    }
    out += ' ';
    return out;
}

std::string freeForm(long value) {
    char text[24];
    char* const end = text + sizeof text;
    const unsigned long magnitude = static_cast<unsigned long>(value);
    char* start = writeDigits(value < 0 ? 0 - magnitude : magnitude, end - 1);
    if (start == end - 1) *--start = '0';
    *--start = value < 0 ? '-' : ' ';
    end[-1] = ' ';
    return std::string(start, end);
}

}  // namespace bridge
