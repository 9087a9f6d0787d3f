#include "common/json_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/cp437.h"

namespace bridge {

namespace {

// A piece goes to the sink once the buffer holds this much.
constexpr std::size_t kPieceSize = 1 << 16;

// Printable ASCII other than the quote and the backslash: the library
// writes such a text as it is.
bool plainText(std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        plain &= byte >= 0x20 && byte <= 0x7E && c != '"' && c != '\\';
    }
    return plain;
}

// Whether the exact value of a finite, non-zero float, m 2^e with m odd,
// has more than ten significant decimal digits: for e < 0 it is
// m 5^-e 10^e, whose digits are those of the odd m 5^-e, more than ten
// once 5^-e alone passes 10^10 (-e > 14).
bool longExactDecimal(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    std::uint64_t m = bits & 0x7FFFFFu;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000u;
        e = static_cast<int>(biased) - 150;
    }
    const int zeros = __builtin_ctzll(m);
    m >>= zeros;
    e += zeros;
    if (e >= 0) return false;
    if (e < -14) return true;
    for (int i = 0; i < -e; ++i) m *= 5;
    return m >= 10000000000ull;
}

// The shortest digits of `value` (positive) from the C++ library, laid
// out as the JSON library lays out its own: fixed notation for a decimal
// point position n (digits d1 d2 ... dk times 10^(n-k)) from -3 to 6, a
// whole number with ".0", else d.ddde+XX with at least two exponent digits.
char* shortestText(char* out, float value) {
    char scientific[32];
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific).ptr;
    char digits[12];
    int k = 0;
    const char* p = scientific;
    digits[k++] = *p++;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p) digits[k++] = *p;
    }
    ++p;  // the 'e'
    const bool negative = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    const int n = (negative ? -exponent : exponent) + 1;
    const auto copy = [&out](const char* from, int count) {
        std::memcpy(out, from, static_cast<std::size_t>(count));
        out += count;
    };
    if (k <= n && n <= 6) {
        copy(digits, k);
        for (int i = k; i < n; ++i) *out++ = '0';
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    if (0 < n && n <= 6) {
        copy(digits, n);
        *out++ = '.';
        copy(digits + n, k - n);
        return out;
    }
    if (-4 < n && n <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -n; ++i) *out++ = '0';
        copy(digits, k);
        return out;
    }
    *out++ = digits[0];
    if (k > 1) {
        *out++ = '.';
        copy(digits + 1, k - 1);
    }
    *out++ = 'e';
    int x = n - 1;
    *out++ = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    if (x >= 100) {
        *out++ = static_cast<char>('0' + x / 100);
        x %= 100;
    }
    *out++ = static_cast<char>('0' + x / 10);
    *out++ = static_cast<char>('0' + x % 10);
    return out;
}

}  // namespace

// The JSON library's float text (Grisu2) costs some 600 instructions a
// real, most of the writing of millions of ordinates. The C++ library's
// shortest digits give the same text at a fraction of it, except where the
// exact value lies halfway between two shortest candidates: there the C++
// library rounds to even and the JSON library up. A halfway value has at
// most ten significant digits, so every value with a longer exact
// expansion (nearly every computed real) takes the quick way, a whole
// number below 10^6 is written as one, and the others take the JSON
// library's own; bench/real_text_check compares the texts over all 2^32
// floats.
char* realText(char* out, float value) {
    if (!std::isfinite(value)) {
        for (const char c : {'n', 'u', 'l', 'l'}) *out++ = c;
        return out;
    }
    // A zero of either sign is written as the library writes +0.
    if (value == 0.0f) value = 0.0f;
    // A whole number below 10^6 is its own shortest digits, with ".0".
    if (std::fabs(value) < 1.0e6f && static_cast<float>(static_cast<std::int32_t>(value)) == value) {
        out = std::to_chars(out, out + kRealTextRoom, static_cast<std::int32_t>(value)).ptr;
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    if (!longExactDecimal(value)) return nlohmann::detail::to_chars(out, out + kRealTextRoom, value);
    if (value < 0.0f) {
        *out++ = '-';
        value = -value;
    }
    return shortestText(out, value);
}

JsonText::JsonText(Sink sink, int depth) : sink_(std::move(sink)), depth_(static_cast<std::size_t>(depth)) {
    buffer_.reserve(kPieceSize + 4096);
}

void JsonText::newLine(std::size_t depth) {
    buffer_ += '\n';
    buffer_.append(depth, ' ');
}

void JsonText::beforeValue() {
    if (levels_.empty()) return;
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    Level& level = levels_.back();
    if (!level.empty) buffer_ += ',';
    level.empty = false;
    newLine(depth_ + levels_.size());
}

void JsonText::sinkWhenFull() {
    if (buffer_.size() >= kPieceSize) flush();
}

void JsonText::flush() {
    if (buffer_.empty()) return;
    sink_(buffer_);
    buffer_.clear();
}

void JsonText::beginObject() {
    beforeValue();
    buffer_ += '{';
    levels_.push_back(Level{true, true});
}

void JsonText::beginArray() {
    beforeValue();
    buffer_ += '[';
    levels_.push_back(Level{false, true});
}

void JsonText::endObject() { close('}'); }

void JsonText::endArray() { close(']'); }

void JsonText::close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) newLine(depth_ + levels_.size());
    buffer_ += bracket;
    sinkWhenFull();
}

void JsonText::key(std::string_view name) {
    Level& level = levels_.back();
    if (!level.empty) buffer_ += ',';
    level.empty = false;
    newLine(depth_ + levels_.size());
    quoted(name, true);
    buffer_ += ": ";
    afterKey_ = true;
}

void JsonText::quoted(std::string_view text, bool asKey) {
    if (plainText(text)) {
        buffer_ += '"';
        buffer_ += text;
        buffer_ += '"';
        return;
    }
    // The library's own escapes; a text value that is no UTF-8 is first
    // read as the report's code page (a key is the program's own).
    const std::string own = asKey || isUtf8(text) ? std::string(text) : utf8Text(text);
    buffer_ += ResultsJson(own).dump();
}

void JsonText::real(float value) {
    beforeValue();
    char text[kRealTextRoom];
    buffer_.append(text, realText(text, value));
    sinkWhenFull();
}

void JsonText::integer(std::int64_t value) {
    beforeValue();
    char text[24];
    buffer_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void JsonText::boolean(bool value) {
    beforeValue();
    buffer_ += value ? "true" : "false";
}

void JsonText::null() {
    beforeValue();
    buffer_ += "null";
}

void JsonText::text(std::string_view value) {
    beforeValue();
    quoted(value, false);
    sinkWhenFull();
}

void JsonText::raw(std::string_view text) {
    beforeValue();
    append(text);
}

void JsonText::append(std::string_view text) {
    if (text.size() >= kPieceSize) {
        flush();
        sink_(text);
        return;
    }
    buffer_ += text;
    sinkWhenFull();
}

void JsonText::value(const ResultsJson& value, const Placeholder& placeholder) {
    switch (value.type()) {
    case ResultsJson::value_t::object:
        beginObject();
        // The members themselves: the library's items() makes a text per member.
        for (const auto& [name, element] : value.get_ref<const ResultsJson::object_t&>()) {
            key(name);
            this->value(element, placeholder);
        }
        endObject();
        return;
    case ResultsJson::value_t::array:
        beginArray();
        for (const ResultsJson& element : value) this->value(element, placeholder);
        endArray();
        return;
    case ResultsJson::value_t::string:
        text(value.get_ref<const std::string&>());
        return;
    case ResultsJson::value_t::boolean:
        boolean(value.get<bool>());
        return;
    case ResultsJson::value_t::number_integer:
        integer(value.get<std::int64_t>());
        return;
    case ResultsJson::value_t::number_unsigned: {
        beforeValue();
        char text[24];
        buffer_.append(text, std::to_chars(text, text + sizeof text, value.get<std::uint64_t>()).ptr);
        return;
    }
    case ResultsJson::value_t::number_float:
        real(value.get<float>());
        return;
    case ResultsJson::value_t::binary:
        if (placeholder) {
            placeholder(value.get_binary(), *this);
        } else {
            raw(value.dump());
        }
        return;
    case ResultsJson::value_t::null:
    case ResultsJson::value_t::discarded:
        null();
        return;
    }
}

}  // namespace bridge
