#include "common/template_format.h"

#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace bridge {

namespace {

// The shape of one numeric field: digit positions before the point, whether
// there is a point, digit positions after it.
struct NumericField {
    int before = 0;
    bool hasPoint = false;
    int after = 0;

    int width() const { return before + (hasPoint ? 1 + after : 0); }
};

// A number as exact decimal digits: sign, whole part without leading zeros
// (empty for zero), fraction digits.
struct DecimalDigits {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// A float converted to double keeps its exact binary value, and every float
// has at most 149 fraction digits, so this expansion is exact.
DecimalDigits exactDigits(float value) {
    char text[256];
    std::snprintf(text, sizeof text, "%.150f", static_cast<double>(value));
    std::string s(text);
    DecimalDigits d;
    if (!s.empty() && s[0] == '-') {
        d.negative = true;
        s.erase(0, 1);
    }
    const std::size_t point = s.find('.');
    d.whole = s.substr(0, point);
    d.fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
    return d;
}

DecimalDigits exactDigits(long value) {
    DecimalDigits d;
    d.negative = value < 0;
    std::string s = std::to_string(value);
    if (d.negative) s.erase(0, 1);
    d.whole = s;
    return d;
}

void stripLeadingZeros(std::string& whole) {
    const std::size_t first = whole.find_first_not_of('0');
    whole.erase(0, first == std::string::npos ? whole.size() : first);
}

// Adds one unit in the last place of whole + fraction, carrying leftwards.
void incrementLastDigit(DecimalDigits& d) {
    std::string all = d.whole + d.fraction;
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
        all = std::string(1, '1').append(all);
    } else {
        ++all[i - 1];
    }
    const std::size_t wholeSize = all.size() - d.fraction.size();
    d.whole = all.substr(0, wholeSize);
    d.fraction = all.substr(wholeSize);
}

// Rounds to `decimals` fraction digits, halves away from zero, judged on the
// exact digits; a result of zero loses its minus sign.
void roundToDecimals(DecimalDigits& d, int decimals) {
    const std::size_t keep = static_cast<std::size_t>(decimals);
    if (d.fraction.size() <= keep) {
        d.fraction.append(keep - d.fraction.size(), '0');
    } else {
        const bool roundUp = d.fraction[keep] >= '5';
        d.fraction.resize(keep);
        if (roundUp) incrementLastDigit(d);
    }
    stripLeadingZeros(d.whole);
    const bool zero = d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
    if (zero) d.negative = false;
}

// Lays rounded digits into the field: right-aligned, the sign in a digit
// position, a 0 before the point when a position is left for it; a number
// that does not fit is printed in full after "%".
std::string layOut(const DecimalDigits& d, const NumericField& field) {
    const int sign = d.negative ? 1 : 0;
    const int wholeDigits = static_cast<int>(d.whole.size());
    const bool fits = sign + wholeDigits <= field.before;
    std::string number;
    if (d.negative) number += '-';
    if (d.whole.empty() && sign < field.before) {
        number += '0';
    } else {
        number += d.whole;
    }
    if (field.hasPoint) number += "." + d.fraction;
    if (!fits) return "%" + number;
    return std::string(static_cast<std::size_t>(field.width()) - number.size(), ' ') + number;
}

std::string formatNumber(const FieldValue& value, const NumericField& field) {
    DecimalDigits d;
    if (const float* real = std::get_if<float>(&value)) {
        d = exactDigits(*real);
    } else if (const long* integer = std::get_if<long>(&value)) {
        d = exactDigits(*integer);
    } else {
        throw std::logic_error("template: a text value for a numeric field");
    }
    roundToDecimals(d, field.after);
    return layOut(d, field);
}

// Text is left-aligned, padded with blanks and cut to the field width.
std::string formatText(const FieldValue& value, std::size_t width) {
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) throw std::logic_error("template: a number for a text field");
    std::string out = text->substr(0, width);
    out.append(width - out.size(), ' ');
    return out;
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

const FieldValue& nextValue(const std::vector<FieldValue>& values, std::size_t& used) {
    if (used >= values.size()) throw std::logic_error("template: more fields than values");
    return values[used++];
}

}  // namespace

std::string formatTemplate(const std::string& tmpl, const std::vector<FieldValue>& values) {
    std::string out;
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < tmpl.size()) {
        if (startsNumericField(tmpl, pos)) {
            const NumericField field = scanNumericField(tmpl, pos);
            out += formatNumber(nextValue(values, used), field);
        } else if (const std::size_t width = textFieldWidth(tmpl, pos); width > 0) {
            out += formatText(nextValue(values, used), width);
            pos += width;
        } else {
            out += tmpl[pos++];
        }
    }
    if (used != values.size()) throw std::logic_error("template: more values than fields");
    return out;
}

}  // namespace bridge
