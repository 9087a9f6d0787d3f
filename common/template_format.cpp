#include "common/template_format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "common/exact_decimal.h"

namespace bridge {

namespace {

// The widest fraction a field may have: 10^19 is the last power of ten a
// 64-bit integer holds, and the report's fields have at most four.
constexpr int kMaxDecimals = 19;

// The shape of one numeric field: digit positions before the point, whether
// there is a point, digit positions after it.
struct NumericField {
    int before = 0;
    bool hasPoint = false;
    int after = 0;

    int width() const { return before + (hasPoint ? 1 + after : 0); }
};

// A number rounded to a field's decimals: sign, whole part, and the
// fraction's digits as one integer below 10^decimals. A float that is not
// finite keeps its printf spelling ("inf", "nan") as its whole part.
struct RoundedNumber {
    bool negative = false;
    Uint128 whole = 0;
    std::uint64_t fraction = 0;
    const char* notFinite = nullptr;
};

// Halves away from zero, judged on the exact value |value| = m 2^e. With
// e >= 0 the value is whole. Otherwise its fraction is f / 2^k (k = -e, f
// the mantissa bits below the point) and the fraction's digits are
// f 10^d / 2^k rounded: the quotient, plus one when the first bit of the
// remainder (the bit worth half) is set. f < 2^24 and 10^d < 2^64, so the
// product is exact in 128 bits, and from k = 128 on it is below the half.
RoundedNumber roundReal(float value, int decimals) {
    RoundedNumber r;
    r.negative = std::signbit(value);
    if (!std::isfinite(value)) {
        r.notFinite = std::isnan(value) ? "nan" : "inf";
        return r;
    }
    const BinaryFloat b = binaryParts(value);
    if (b.exponent >= 0) {
        r.whole = Uint128{b.mantissa} << b.exponent;
    } else {
        const int k = -b.exponent;
        const std::uint32_t whole = k < 32 ? b.mantissa >> k : 0;
        const std::uint32_t fractionBits = k < 32 ? b.mantissa - (whole << k) : b.mantissa;
        const Uint128 scale = powerOfTen(decimals);
        const Uint128 scaled = Uint128{fractionBits} * scale;
        Uint128 fraction = 0;
        if (k < 128) fraction = (scaled >> k) + ((scaled >> (k - 1)) & 1);
        r.whole = whole;
        if (fraction == scale) {
            // The fraction carries into the whole part: 9.995 -> 10.00.
            r.whole += 1;
            fraction = 0;
        }
        r.fraction = static_cast<std::uint64_t>(fraction);
    }
    // A value that rounds to zero is printed without a sign.
    if (r.whole == 0 && r.fraction == 0) r.negative = false;
    return r;
}

RoundedNumber roundInteger(long value) {
    RoundedNumber r;
    r.negative = value < 0;
    // The magnitude in unsigned arithmetic, which also holds that of LONG_MIN.
    const unsigned long magnitude = static_cast<unsigned long>(value);
    r.whole = r.negative ? 0 - magnitude : magnitude;
    return r;
}

// Lays the rounded number into the field: right-aligned, the sign in a
// digit position, a 0 before the point when a position is left for it; a
// number that does not fit is printed in full after "%".
void layOut(const RoundedNumber& r, const NumericField& field, std::string& out) {
    // Sign, 39 whole digits, point and fraction.
    char text[2 + 39 + 1 + kMaxDecimals];
    char* const end = text + sizeof text;
    char* start = end;
    if (field.hasPoint) {
        start = writeDigitsPadded(r.fraction, field.after, start);
        *--start = '.';
    }
    const char* wholeEnd = start;
    if (r.notFinite != nullptr) {
        for (int i = 2; i >= 0; --i) *--start = r.notFinite[i];
    } else {
        start = writeDigits(r.whole, start);
    }
    const int wholeDigits = static_cast<int>(wholeEnd - start);
    const int sign = r.negative ? 1 : 0;
    if (wholeDigits == 0 && sign < field.before) *--start = '0';
    if (r.negative) *--start = '-';
    const std::size_t length = static_cast<std::size_t>(end - start);
    if (sign + wholeDigits > field.before) {
        out += '%';
    } else {
        out.append(static_cast<std::size_t>(field.width()) - length, ' ');
    }
    out.append(start, length);
}

void formatNumber(const FieldValue& value, const NumericField& field, std::string& out) {
    if (field.after > kMaxDecimals) throw std::logic_error("template: a field of more than 19 decimals");
    RoundedNumber r;
    if (const float* real = std::get_if<float>(&value)) {
        r = roundReal(*real, field.after);
    } else if (const long* integer = std::get_if<long>(&value)) {
        r = roundInteger(*integer);
    } else {
        throw std::logic_error("template: a text value for a numeric field");
    }
    layOut(r, field, out);
}

// Text is left-aligned, padded with blanks and cut to the field width.
void formatText(const FieldValue& value, std::size_t width, std::string& out) {
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) throw std::logic_error("template: a number for a text field");
    const std::size_t shown = text->size() < width ? text->size() : width;
    out.append(*text, 0, shown);
    out.append(width - shown, ' ');
}

bool startsNumericField(const std::string& tmpl, std::size_t pos) {
    if (tmpl[pos] == '#') return true;
    return tmpl[pos] == '.' && pos + 1 < tmpl.size() && tmpl[pos + 1] == '#';
}

// A numeric field runs over '#' and at most one '.'.
NumericField scanNumericField(const std::string& tmpl, std::size_t& pos) {
    NumericField field;
    for (; pos < tmpl.size(); ++pos) {
        if (tmpl[pos] == '#') {
            ++(field.hasPoint ? field.after : field.before);
        } else if (tmpl[pos] == '.' && !field.hasPoint) {
            field.hasPoint = true;
        } else {
            break;
        }
    }
    return field;
}

// A backslash, blanks, a backslash: returns the field width, or 0 when the
// backslash at `pos` does not open a text field.
std::size_t textFieldWidth(const std::string& tmpl, std::size_t pos) {
    if (tmpl[pos] != '\\') return 0;
    std::size_t end = pos + 1;
    while (end < tmpl.size() && tmpl[end] == ' ') ++end;
    if (end >= tmpl.size() || tmpl[end] != '\\') return 0;
    return end - pos + 1;
}

// Copies the text at `pos` up to the next character that may open a field;
// returns where it stopped.
std::size_t appendLiteral(const std::string& tmpl, std::size_t pos, std::string& out) {
    std::size_t stop = pos + 1;
    while (stop < tmpl.size() && tmpl[stop] != '#' && tmpl[stop] != '.' && tmpl[stop] != '\\') ++stop;
    out.append(tmpl, pos, stop - pos);
    return stop;
}

const FieldValue& nextValue(const std::vector<FieldValue>& values, std::size_t& used) {
    if (used >= values.size()) throw std::logic_error("template: more fields than values");
    return values[used++];
}

}  // namespace

std::string formatTemplate(const std::string& tmpl, const std::vector<FieldValue>& values) {
    std::string out;
    // A row that fits its fields is as long as its template.
    out.reserve(tmpl.size());
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < tmpl.size()) {
        if (startsNumericField(tmpl, pos)) {
            const NumericField field = scanNumericField(tmpl, pos);
            formatNumber(nextValue(values, used), field, out);
        } else if (const std::size_t width = textFieldWidth(tmpl, pos); width > 0) {
            formatText(nextValue(values, used), width, out);
            pos += width;
        } else {
            pos = appendLiteral(tmpl, pos, out);
        }
    }
    if (used != values.size()) throw std::logic_error("template: more values than fields");
    return out;
}

}  // namespace bridge
