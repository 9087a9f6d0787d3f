#pragma once
// Reading a line back through the report template that wrote it. In a
// template '#' is a digit position and '.' the decimal point of a numeric
// field, a pair of backslashes with n blanks between them a text field n + 2
// wide, and every other character is printed unchanged. A value too wide for
// its field was printed in full after a "%", which shifts the rest of the
// line; reading follows the line, so that shift is taken in its stride.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge::report {

class RowTemplate {
public:
    explicit RowTemplate(std::string_view text);

    // The values of the fields as printed (blanks around them removed, an
    // overflow keeps its "%"), or nothing when the line was not written
    // through this template. Blanks that end the template may be missing
    // from the line (an editor may have trimmed them, or the writer stopped
    // before an unused field).
    std::optional<std::vector<std::string>> match(std::string_view line) const;

private:
    struct Segment {
        enum class Kind { Literal, Number, Text } kind;
        std::string literal;    // Literal
        std::size_t width = 0;  // Number, Text
        int decimals = 0;       // Number
    };
    std::vector<Segment> segments_;
};

// A number written without a template (a blank or a minus sign, the digits,
// one blank) starting at text[pos]: the number (with its sign) and the
// position after its trailing blank.
struct FreeNumber {
    std::string value;
    std::size_t end = 0;
};
std::optional<FreeNumber> readFreeNumber(std::string_view text, std::size_t pos);

// A line made of `prefix` and one free-form number and nothing else.
std::optional<std::string> matchFreeNumberLine(std::string_view line, std::string_view prefix);

// `text` starting at column `column` (from 1).
std::string atColumn(int column, std::string_view text);

}  // namespace bridge::report
