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
constexpr std::size_t kBufferSize = kPieceSize + 4096;

// A line break and an indent of up to kIndentRun blanks are written as one
// copy of the whole of kLineBreak, of which the break and the indent are
// kept: a comma and the break take kBreakRoom beyond the indent.
constexpr std::size_t kIndentRun = 31;
constexpr std::size_t kBreakRoom = 2 + kIndentRun;
constexpr std::array<char, 1 + kIndentRun> kLineBreak = [] {
    std::array<char, 1 + kIndentRun> text{};
    text[0] = '\n';
    for (std::size_t i = 1; i < text.size(); ++i) text[i] = ' ';
    return text;
}();

// Printable ASCII other than the quote and the backslash: the library
// writes such a text as it is.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte <= 0x7E; ++byte) plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

bool plainText(std::string_view text) {
    for (const char c : text) {
        if (!kPlainByte[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

// `text`, plain, between quotes at `out`; returns the end.
char* plainQuoted(char* out, std::string_view text) {
    *out++ = '"';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '"';
    return out;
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

JsonText::JsonText(Sink sink, int depth)
    : sink_(std::move(sink)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      at_(buffer_.get()),
      end_(buffer_.get() + kBufferSize),
      depth_(static_cast<std::size_t>(depth)) {}

char* JsonText::room(std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - at_)) makeRoom(size);
    return at_;
}

void JsonText::makeRoom(std::size_t size) {
    flush();
    if (size <= static_cast<std::size_t>(end_ - at_)) return;
    buffer_ = std::make_unique_for_overwrite<char[]>(size);
    at_ = buffer_.get();
    end_ = at_ + size;
}

void JsonText::put(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(end_ - at_)) {
        flush();
        if (text.size() > static_cast<std::size_t>(end_ - at_)) {
            sink_(text);
            return;
        }
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
}

char* JsonText::newLine(char* out, std::size_t depth) {
    if (depth <= kIndentRun) {
        // The whole run, of which the break and `depth` blanks are kept.
        std::memcpy(out, kLineBreak.data(), kLineBreak.size());
        return out + 1 + depth;
    }
    *out++ = '\n';
    std::memset(out, ' ', depth);
    return out + depth;
}

char* JsonText::beforeValue(std::size_t size) {
    const std::size_t depth = depth_ + levels_.size();
    char* out = room(kBreakRoom + depth + size);
    if (levels_.empty()) return out;
    if (afterKey_) {
        afterKey_ = false;
        return out;
    }
    Level& level = levels_.back();
    if (!level.empty) *out++ = ',';
    level.empty = false;
    return newLine(out, depth);
}

void JsonText::sinkWhenFull() {
    if (static_cast<std::size_t>(at_ - buffer_.get()) >= kPieceSize) flush();
}

void JsonText::flush() {
    if (at_ == buffer_.get()) return;
    sink_(std::string_view(buffer_.get(), static_cast<std::size_t>(at_ - buffer_.get())));
    at_ = buffer_.get();
}

void JsonText::beginObject() {
    at_ = beforeValue(1);
    *at_++ = '{';
    levels_.push_back(Level{true, true});
}

void JsonText::beginArray() {
    at_ = beforeValue(1);
    *at_++ = '[';
    levels_.push_back(Level{false, true});
}

void JsonText::endObject() { close('}'); }

void JsonText::endArray() { close(']'); }

void JsonText::close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    const std::size_t depth = depth_ + levels_.size();
    char* out = room(kBreakRoom + depth + 1);
    if (!empty) out = newLine(out, depth);
    *out++ = bracket;
    at_ = out;
    sinkWhenFull();
}

void JsonText::key(std::string_view name) {
    Level& level = levels_.back();
    const std::size_t depth = depth_ + levels_.size();
    const bool plain = plainText(name);
    char* out = room(kBreakRoom + depth + (plain ? name.size() + 4 : 0));
    if (!level.empty) *out++ = ',';
    level.empty = false;
    out = newLine(out, depth);
    if (plain) {
        out = plainQuoted(out, name);
        *out++ = ':';
        *out++ = ' ';
        at_ = out;
    } else {
        at_ = out;
        escaped(name, true);
        put(": ");
    }
    afterKey_ = true;
}

void JsonText::quoted(std::string_view text) {
    if (plainText(text)) {
        at_ = plainQuoted(room(text.size() + 2), text);
    } else {
        escaped(text, false);
    }
}

void JsonText::escaped(std::string_view text, bool asKey) {
    // The library's own escapes; a text value that is no UTF-8 is first
    // read as the report's code page (a key is the program's own).
    const std::string own = asKey || isUtf8(text) ? std::string(text) : utf8Text(text);
    put(ResultsJson(own).dump());
}

void JsonText::real(float value) {
    at_ = realText(beforeValue(kRealTextRoom), value);
    sinkWhenFull();
}

void JsonText::integer(std::int64_t value) {
    constexpr std::size_t kRoom = 24;
    char* out = beforeValue(kRoom);
    at_ = std::to_chars(out, out + kRoom, value).ptr;
}

void JsonText::boolean(bool value) {
    at_ = beforeValue(0);
    put(value ? "true" : "false");
}

void JsonText::null() {
    at_ = beforeValue(0);
    put("null");
}

void JsonText::text(std::string_view value) {
    at_ = beforeValue(0);
    quoted(value);
    sinkWhenFull();
}

void JsonText::raw(std::string_view text) {
    at_ = beforeValue(0);
    append(text);
}

void JsonText::append(std::string_view text) {
    if (text.size() >= kPieceSize) {
        flush();
        sink_(text);
        return;
    }
    put(text);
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
        constexpr std::size_t kRoom = 24;
        char* out = beforeValue(kRoom);
        at_ = std::to_chars(out, out + kRoom, value.get<std::uint64_t>()).ptr;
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
