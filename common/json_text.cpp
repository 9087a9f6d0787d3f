#include "common/json_text.h"

#include <charconv>
#include <cmath>

#include "common/cp437.h"

namespace bridge {

namespace {

// A piece goes to the sink once the buffer holds this much.
constexpr std::size_t kPieceSize = 1 << 16;

// Printable ASCII other than the quote and the backslash: the library
// writes such a text as it is.
bool plainText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

char* realText(char* out, float value) {
    if (!std::isfinite(value)) {
        for (const char c : {'n', 'u', 'l', 'l'}) *out++ = c;
        return out;
    }
    // A zero of either sign is written as the library writes +0.
    if (value == 0.0f) value = 0.0f;
    return nlohmann::detail::to_chars(out, out + kRealTextRoom, value);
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

void JsonText::endObject() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) newLine(depth_ + levels_.size());
    buffer_ += '}';
    sinkWhenFull();
}

void JsonText::endArray() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) newLine(depth_ + levels_.size());
    buffer_ += ']';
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
        for (const auto& [name, element] : value.items()) {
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
