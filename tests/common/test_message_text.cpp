// Names and items quoted in messages stay readable whatever they hold.
#include <gtest/gtest.h>

#include <string>

#include "common/message_text.h"

namespace bridge {
namespace {

TEST(QuotedName, QuotesAndBackslashesInsideAreEscapedSoTheNameReadsAsOne) {
    struct Case {
        std::string name;
        const char* quoted;
    };
    const Case cases[] = {
        {"report.txt", "\"report.txt\""},
        // A name holding quotes: only the outer ones stand bare.
        {"say \"no\".txt", "\"say \\\"no\\\".txt\""},
        {"a\"", "\"a\\\"\""},
        // A backslash is shown doubled, so that \x1B below cannot be read
        // as one.
        {"C:\\x1B", "\"C:\\\\x1B\""},
        {"line\nbreak\x1b", "\"line\\x0Abreak\\x1B\""},
        {"", "\"\""},
        // A name is never cut.
        {std::string(60, 'n'), "\"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\""},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedName(c.name), c.quoted) << c.name;
}

TEST(QuotedItem, ALongItemIsCutAfterFortyCharactersWithItsQuotesEscaped) {
    // 39 letters, then the quote that is the 40th character: the cut keeps
    // it, escaped, and marks the rest with "...".
    const std::string item = std::string(39, 'x') + "\"tail";
    EXPECT_EQ(quotedItem(item), "\"" + std::string(39, 'x') + "\\\"...\"");
    EXPECT_EQ(quotedItem("LR\""), "\"LR\\\"\"");
}

}  // namespace
}  // namespace bridge
