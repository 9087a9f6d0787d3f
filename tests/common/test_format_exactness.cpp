// The template formatter and the free form against an exact reference: the
// formatting they replace, which takes the float's exact decimal expansion
// from printf (a float has at most 149 fraction digits) and rounds that
// text digit by digit. Both must agree on every
// value: random floats of every magnitude, and the values where rounding
// is decided by the last bit (decimal halves, binary ties, carries into a
// new digit, a number that just fills or just overflows its field).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/free_form.h"
#include "common/template_format.h"

namespace bridge {
namespace {

// The sanitizer builds run the same checks on a tenth of the random values.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRandomShare = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kRandomShare = 10;
#else
constexpr int kRandomShare = 1;
#endif
#else
constexpr int kRandomShare = 1;
#endif

// ---- The reference: exact digits as text, rounded as text ----------------

struct Field {
    int before = 0;
    bool hasPoint = false;
    int after = 0;

    std::string tmpl() const {
        std::string t(static_cast<std::size_t>(before), '#');
        if (hasPoint) t.append(1, '.').append(static_cast<std::size_t>(after), '#');
        return t;
    }
};

struct DecimalDigits {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Every float is a whole multiple of its last mantissa bit, 2^(x - 24) for
// a value of 2^x times a fraction from 1/2 (2^-149 below normal floats), so
// its exact expansion ends within that many fraction digits. Asking printf
// for just those gives the same digits as "%.150f" without its tail of
// zeros, which is most of printf's work.
int exactFractionDigits(float value) {
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    return std::clamp(24 - binaryExponent, 0, 149);
}

DecimalDigits exactDigits(float value) {
    char text[256];
    std::snprintf(text, sizeof text, "%.*f", exactFractionDigits(value), static_cast<double>(value));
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

// Halves away from zero: the first dropped digit decides.
void roundToDecimals(DecimalDigits& d, int decimals) {
    const std::size_t keep = static_cast<std::size_t>(decimals);
    if (d.fraction.size() <= keep) {
        d.fraction.append(keep - d.fraction.size(), '0');
    } else {
        const bool roundUp = d.fraction[keep] >= '5';
        d.fraction.resize(keep);
        if (roundUp) incrementLastDigit(d);
    }
    const std::size_t first = d.whole.find_first_not_of('0');
    d.whole.erase(0, first == std::string::npos ? d.whole.size() : first);
    if (d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos) d.negative = false;
}

template <typename Number>
std::string referenceField(Number value, const Field& field) {
    DecimalDigits d = exactDigits(value);
    roundToDecimals(d, field.after);
    const int sign = d.negative ? 1 : 0;
    const bool fits = sign + static_cast<int>(d.whole.size()) <= field.before;
    std::string number = d.negative ? "-" : "";
    number += d.whole.empty() && sign < field.before ? "0" : d.whole;
    if (field.hasPoint) number.append(1, '.').append(d.fraction);
    if (!fits) return "%" + number;
    const int width = field.before + (field.hasPoint ? 1 + field.after : 0);
    return std::string(static_cast<std::size_t>(width) - number.size(), ' ') + number;
}

// Seven significant digits from printf, which rounds the exact value to
// nearest and an exact tie to even; then fixed or exponent form.
std::string referenceFreeForm(float value) {
    if (value == 0.0f) return " 0 ";
    const std::string sign = value < 0.0f ? "-" : " ";
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(std::fabs(value)));
    const std::string s(text);
    const std::size_t e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exponent = std::atoi(s.c_str() + e + 1);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());
    const int fixedDigits = exponent >= 0 ? std::max(count, exponent + 1) : -exponent - 1 + count;
    std::string out;
    if (fixedDigits <= 7) {
        if (exponent < 0) {
            out.append(1, '.').append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        } else if (count <= exponent + 1) {
            out = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out = digits.substr(0, static_cast<std::size_t>(exponent + 1));
            out.append(1, '.').append(digits, static_cast<std::size_t>(exponent + 1));
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out.append(1, '.').append(digits, 1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += tail;
    }
    return sign + out + " ";
}

// ---- Comparison ----------------------------------------------------------

std::string describe(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g (bits %08x)", static_cast<double>(value),
                  std::bit_cast<std::uint32_t>(value));
    return text;
}

// Counts the values compared and reports the first few that differ.
class Comparison {
public:
    void field(float value, const Field& f) {
        const std::string tmpl = f.tmpl();
        if (!same(formatTemplate(tmpl, {value}), referenceField(value, f))) {
            report(describe(value) + " in \"" + tmpl + "\"", formatTemplate(tmpl, {value}),
                   referenceField(value, f));
        }
    }
    void field(long value, const Field& f) {
        const std::string tmpl = f.tmpl();
        if (!same(formatTemplate(tmpl, {value}), referenceField(value, f))) {
            report(std::to_string(value) + " in \"" + tmpl + "\"", formatTemplate(tmpl, {value}),
                   referenceField(value, f));
        }
    }
    void freeForm(float value) {
        if (!same(bridge::freeForm(value), referenceFreeForm(value))) {
            report(describe(value) + " in free form", bridge::freeForm(value), referenceFreeForm(value));
        }
    }
    ~Comparison() { EXPECT_EQ(mismatches_, 0) << "of " << compared_ << " values"; }
    long compared() const { return compared_; }

private:
    bool same(const std::string& got, const std::string& exact) {
        ++compared_;
        return got == exact;
    }
    void report(const std::string& what, const std::string& got, const std::string& exact) {
        if (++mismatches_ <= 10) ADD_FAILURE() << what << ": \"" << got << "\", exact \"" << exact << "\"";
    }
    long compared_ = 0;
    long mismatches_ = 0;
};

// ---- Values --------------------------------------------------------------

constexpr float kMaxFloat = std::numeric_limits<float>::max();

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The floats next to x on either side, x itself in the middle.
std::vector<float> neighbours(float x, int each) {
    std::vector<float> out{x};
    float down = x;
    float up = x;
    for (int i = 0; i < each; ++i) {
        down = std::nextafter(down, -kMaxFloat);
        up = std::nextafter(up, kMaxFloat);
        out.push_back(down);
        out.push_back(up);
    }
    return out;
}

// The templates' field shapes: up to ten digit positions before the point
// (none, as in ".##"), up to four decimals, and the whole-number field
// without a point and with one ("##.").
std::vector<Field> fieldsWithDecimals(int after) {
    std::vector<Field> fields;
    for (int before = 0; before <= 10; ++before) {
        if (after > 0 || before > 0) fields.push_back({before, true, after});
        if (after == 0 && before > 0) fields.push_back({before, false, 0});
    }
    return fields;
}

// Random floats of either sign: a quarter with uniformly random bits, so
// every binary exponent comes up, from subnormals to the largest; the rest
// spread evenly over the decades from 1e-6, below which the templates
// print only zeros, to the largest float, which overflows every field.
class RandomFloats {
public:
    float next() {
        if (random_() % 4 == 0) {
            float x;
            do {
                x = fromBits(static_cast<std::uint32_t>(random_()));
            } while (!std::isfinite(x));
            return x;
        }
        const double decade = std::uniform_real_distribution<double>(-6.0, 38.5)(random_);
        const float x = static_cast<float>(std::pow(10.0, decade));
        return random_() % 2 == 0 ? x : -x;
    }
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    std::mt19937_64 random_{20240611};
};

// A decimal half at `decimals` places, (q + 1/2) / 10^d: the float nearest
// to it (computed in double, which resolves every such half below 2^24)
// and its neighbours, where exact judgement decides.
void addDecimalHalves(std::vector<float>& values, double q, int decimals) {
    const double half = (q + 0.5) / std::pow(10.0, decimals);
    for (float v : neighbours(static_cast<float>(half), 2)) {
        values.push_back(v);
        values.push_back(-v);
    }
}

// ---- Template formatter ---------------------------------------------------

TEST(TemplateFormatExactness, AgreesOnRandomFloatsOfEveryMagnitude) {
    RandomFloats random;
    Comparison compare;
    const int count = 2000000 / kRandomShare;
    for (int i = 0; i < count; ++i) {
        const float value = random.next();
        const int after = random.below(5);
        const int before = after == 0 ? 1 + random.below(10) : random.below(11);
        const bool point = after > 0 || random.below(4) == 0;
        compare.field(value, {before, point, after});
    }
    EXPECT_EQ(compare.compared(), count);
}

TEST(TemplateFormatExactness, AgreesOnTiesCarriesAndOverflowEdges) {
    Comparison compare;
    for (int after = 0; after <= 4; ++after) {
        const std::vector<Field> fields = fieldsWithDecimals(after);
        // Rounding: the width only decides the layout, so each of these
        // goes into the widest field and into one other in turn.
        std::vector<float> rounding;
        // Exact binary ties: odd multiples of 2^-(d+1) are halves at d
        // decimals; the largest that a float holds end below 2^24.
        for (std::uint32_t odd = 1; odd < (1u << 14); odd += 2) {
            rounding.push_back(std::ldexp(static_cast<float>(odd), -(after + 1)));
        }
        for (std::uint32_t odd = (1u << 24) - 1; odd > (1u << 24) - 1000; odd -= 2) {
            rounding.push_back(std::ldexp(static_cast<float>(odd), -(after + 1)));
        }
        // Decimal halves that a float cannot hold (2.675, 1.005), in every
        // decade up to 10^11 / 10^d.
        for (int q = 0; q < 1000; ++q) addDecimalHalves(rounding, q, after);
        for (double scale = 1e3; scale < 1e11; scale *= 10) {
            for (int q = 0; q < 100; ++q) addDecimalHalves(rounding, scale + q * 37.0, after);
        }
        for (std::size_t i = 0; i < rounding.size(); ++i) {
            compare.field(rounding[i], fields.back());
            compare.field(rounding[i], fields[i % fields.size()]);
        }
        // Layout: these go into every field.
        std::vector<float> layout;
        // Carries into a new whole digit, 9.995 -> 10.00, and therefore the
        // edges of every field width: 10^n less half a unit of the last
        // decimal, from 10^-1 to 10^38.
        for (int n = -1; n <= 38; ++n) {
            const double edge = std::pow(10.0, n) - 0.5 * std::pow(10.0, -after);
            if (edge > 0) layout.push_back(static_cast<float>(edge));
        }
        // Rounding to zero: a minus sign only when a digit is left.
        layout.push_back(static_cast<float>(0.5 * std::pow(10.0, -after)));
        for (float edge : layout) {
            for (float v : neighbours(edge, 3)) {
                for (const Field& f : fields) {
                    compare.field(v, f);
                    compare.field(-v, f);
                }
            }
        }
    }
}

TEST(TemplateFormatExactness, AgreesOnEveryBinaryExponentAndOnIntegers) {
    Comparison compare;
    std::mt19937 random(7);
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
        // Smallest and largest mantissa of the exponent and a few between.
        std::vector<std::uint32_t> mantissas{0, 1, 0x7FFFFF, 0x400000, 0x7FFFFE};
        for (int i = 0; i < 8; ++i) mantissas.push_back(random() & 0x7FFFFF);
        for (std::uint32_t mantissa : mantissas) {
            for (std::uint32_t sign : {0u, 1u}) {
                const float value = fromBits(sign << 31 | biased << 23 | mantissa);
                for (int after = 0; after <= 4; ++after) compare.field(value, {6, true, after});
                compare.field(value, {3, false, 0});
                compare.field(value, {2, true, 19});  // the widest fraction a field may have
            }
        }
    }
    for (float value : {0.0f, -0.0f, kMaxFloat, -kMaxFloat, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()}) {
        for (int after = 0; after <= 4; ++after) compare.field(value, {5, true, after});
    }
    std::vector<long> integers{0, 1, -1, 9, -9, 10, -10, 99, -99, 100, 32767, -32768,
                               std::numeric_limits<long>::max(), std::numeric_limits<long>::min()};
    for (int i = 0; i < 2000; ++i) integers.push_back(static_cast<long>(random()) - (1L << 31));
    for (long value : integers) {
        for (int after = 0; after <= 2; ++after) {
            for (const Field& f : fieldsWithDecimals(after)) compare.field(value, f);
        }
    }
}

// ---- Free form ------------------------------------------------------------

TEST(FreeFormExactness, AgreesOnRandomFloatsOfEveryMagnitude) {
    RandomFloats random;
    Comparison compare;
    const int count = 2000000 / kRandomShare;
    for (int i = 0; i < count; ++i) compare.freeForm(random.next());
    EXPECT_EQ(compare.compared(), count);
}

TEST(FreeFormExactness, AgreesOnTiesCarriesAndEveryExponent) {
    Comparison compare;
    std::mt19937 random(11);
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
        // Mantissas of one to three bits: short binary fractions, whose
        // eighth significant digit is often an exact 5.
        std::vector<std::uint32_t> mantissas{0, 1, 0x7FFFFF, 0x7FFFFE};
        for (int i = 0; i < 23; ++i) {
            mantissas.push_back(1u << i);
            for (int j = 0; j < i; ++j) mantissas.push_back(1u << i | 1u << j | (random() % 2) << 22);
        }
        for (std::uint32_t mantissa : mantissas) {
            const float value = fromBits(biased << 23 | mantissa);
            compare.freeForm(value);
            compare.freeForm(-value);
        }
    }
    // Exact ties at the seventh digit: 1234568.5, 12345685, and their
    // neighbours.
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t n = 1000000 + random() % 9000000;
        for (float v : neighbours(static_cast<float>(n + 0.5), 1)) compare.freeForm(v);
        for (float v : neighbours(static_cast<float>(10.0 * n + 5.0), 1)) compare.freeForm(v);
    }
    // Carries into the next decade and the change of form, 9999999.5 x 10^n
    // and 10^n, in every decade of floats.
    for (int n = -46; n <= 38; ++n) {
        for (double edge : {9.9999995 * std::pow(10.0, n - 6), std::pow(10.0, n)}) {
            if (edge > kMaxFloat) continue;
            for (float v : neighbours(static_cast<float>(edge), 4)) {
                compare.freeForm(v);
                compare.freeForm(-v);
            }
        }
    }
    for (float value : {0.0f, -0.0f, kMaxFloat, -kMaxFloat, fromBits(1), fromBits(0x80000001u)}) {
        compare.freeForm(value);
    }
}

}  // namespace
}  // namespace bridge
