#include "common/json_text.h"

#include <array>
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

// The least odd m whose m 5^j has more than ten digits (m 5^j >= 10^10),
// for j = 0 to 14.
constexpr std::array<std::uint64_t, 15> kLeastLongOddPart = [] {
    std::array<std::uint64_t, 15> least{};
    std::uint64_t power = 1;
    for (std::uint64_t& m : least) {
        m = (10000000000ull + power - 1) / power;
        power *= 5;
    }
    return least;
}();

// Whether the exact value of a finite, non-zero float, m 2^e with m odd,
// has more than ten significant decimal digits: for e < 0 it is
// m 5^-e 10^e, whose digits are those of the odd m 5^-e, more than ten
// once 5^-e alone passes 10^10 (-e > 14).
bool longExactDecimal(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    std::uint32_t m = bits & 0x7FFFFFu;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000u;
        e = static_cast<int>(biased) - 150;
    }
    const int zeros = __builtin_ctz(m);
    m >>= zeros;
    e += zeros;
    if (e >= 0) return false;
    if (e < -14) return true;
    return m >= kLeastLongOddPart[static_cast<std::size_t>(-e)];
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
    // The JSON library writes fixed notation for shortest digits from 1e-4
    // to below 1e6: those of the floats from 1e-4f to below 1e6f, as the
    // rounding to the nearest float keeps their order and the float nearest
    // a power of ten has that power for its shortest digits. The C++
    // library's shortest fixed and scientific forms carry the same digits,
    // laid out as the JSON library lays out its own.
    const float magnitude = std::fabs(value);
    const std::chars_format format =
        magnitude >= 1.0e-4f && magnitude < 1.0e6f ? std::chars_format::fixed : std::chars_format::scientific;
    return std::to_chars(out, out + kRealTextRoom, value, format).ptr;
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
