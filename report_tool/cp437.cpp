/*
 * Turns code page 437 text into UTF-8. Bytes below 128 pass through unchanged; the rest are looked
 * up in a table that iconv fills on the first lookup and later calls share.
 */
#include "report_tool/cp437.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace bridge::report {

namespace {

// The C library's converter holds the code page; the 128 characters are
// converted once and kept.
std::array<std::string, 128> buildHighHalf() {
    iconv_t converter = iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("the C library cannot convert code page 437 (iconv CP437 missing)");
    }
    std::array<std::string, 128> table;
    for (int byte = 128; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            // The converter is a plain C handle, so it must be closed by hand before the throw.
            iconv_close(converter);
            throw std::runtime_error("code page 437 byte " + std::to_string(byte) + " has no Unicode character");
        }
        // iconv has moved outPtr past the last byte written, so the range holds exactly one
        // character: byte 130 fills entry 2 with the two bytes of é.
        table[static_cast<std::size_t>(byte - 128)] = std::string(out, outPtr);
    }
    iconv_close(converter);
    return table;
}

}  // namespace

const std::string& cp437ToUtf8(unsigned char byte) {
    static const std::array<std::string, 128> highHalf = buildHighHalf();
    if (byte < 128) throw std::logic_error("cp437ToUtf8 takes bytes from 128 up");
    return highHalf[static_cast<std::size_t>(byte - 128)];
}

std::string cp437TextToUtf8(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, byte 130 reads as -126 and would pass for ASCII without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 128) {
            text += c;
        } else {
            text += cp437ToUtf8(byte);
        }
    }
    return text;
}

}  // namespace bridge::report
