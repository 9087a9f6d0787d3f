#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "common/cp437.h"

namespace bridge {
namespace {

// The C library's own converter, where it has code page 437: the table
// written out in common/ must agree with it byte for byte.
std::string iconvCp437(unsigned char byte) {
    iconv_t converter = iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool converted = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    return converted ? std::string(out, outPtr) : std::string();
}

TEST(Cp437, EveryHighByteIsTheCharacterTheCLibraryGivesIt) {
    if (iconvCp437(0x80).empty()) GTEST_SKIP() << "this C library has no CP437 converter";
    for (int byte = 128; byte < 256; ++byte) {
        EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(byte)), iconvCp437(static_cast<unsigned char>(byte)))
            << "byte " << byte;
    }
}

TEST(Cp437, KnownCharactersOfTheReport) {
    EXPECT_EQ(cp437ToUtf8(0xC4), "\u2500");  // the box rule the echo draws with
    EXPECT_EQ(cp437ToUtf8(0x8E), "\u00C4");  // A with diaeresis
    EXPECT_EQ(cp437ToUtf8(0xF8), "\u00B0");  // degree sign
    EXPECT_EQ(cp437TextToUtf8("M\xC4PLE"), "M\u2500PLE");
}

TEST(Utf8Text, KeptWhenUtf8ElseReadAsCodePage437) {
    struct Case {
        const char* bytes;
        bool utf8;
        const char* text;
    };
    const Case cases[] = {
        {"PLAIN ASCII", true, "PLAIN ASCII"},
        {"M\xC3\x84PLE", true, "M\xC3\x84PLE"},           // Ä written in UTF-8
        {"\xE2\x94\x80\xF0\x9F\x8C\x89", true, "\xE2\x94\x80\xF0\x9F\x8C\x89"},  // 3 and 4 bytes
        {"M\xC4PLE", false, "M\xE2\x94\x80PLE"},           // Latin-1 Ä is CP437 box rule
        {"\xC3", false, "\xE2\x94\x9C"},                   // a lead byte cut off
        {"\x80", false, "\xC3\x87"},                       // a continuation without its lead
        {"\xC0\x80", false, "\xE2\x94\x94\xC3\x87"},       // overlong NUL
        {"\xED\xA0\x80", false, "\xCF\x86\xC3\xA1\xC3\x87"},  // a surrogate
        {"\xF4\x90\x80\x80", false, "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(utf8Text(c.bytes), c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace bridge
