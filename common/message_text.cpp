#include "common/message_text.h"

#include <cstdio>

namespace bridge {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A cut never splits a UTF-8 sequence: it backs off to the sequence's first
// byte.
std::size_t cutPoint(const std::string& text, std::size_t length) {
    std::size_t cut = length;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
    return cut;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) of "text" + string
// temporaries here.
std::string quoted(const std::string& text, const char* tail) {
    std::string out(1, '"');
    out.append(escaped(text));
    out.append(tail);
    return out;
}

}  // namespace

std::string quotedItem(const std::string& text) {
    if (text.size() <= kQuotedItemLength) return quoted(text, "\"");
    return quoted(text.substr(0, cutPoint(text, kQuotedItemLength)), "...\"");
}

std::string quotedName(const std::string& text) { return quoted(text, "\""); }

}  // namespace bridge
