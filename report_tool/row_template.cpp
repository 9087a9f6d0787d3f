/*
 * Matches printed lines against templates in the style of BASIC's PRINT USING and returns the
 * field values as text, exactly as printed. The RowTemplate constructor cuts a template into
 * literal, number and text segments once, and match then walks a line through them with a single
 * position, giving up at the first segment that does not fit. Numbers printed without a template
 * are read by readFreeNumber, on which matchFreeNumberLine builds.
 */
#include "report_tool/row_template.h"

#include <stdexcept>

namespace bridge::report {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A printed number: optional minus, digits, optional point and digits.
// Returns the length read from text[pos], 0 when there is no number.
std::size_t numberLength(std::string_view text, std::size_t pos) {
    // Points may stand at either end: "5." and ".5" both give 2, while "-" and "." hold no digit
    // and give 0.
    std::size_t i = pos;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::size_t digits = i - digitsStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        digits += i - fractionStart;
    }
    return digits == 0 ? 0 : i - pos;
}

// Counts from the point to the end, so "12.50" gives 2 and a sign or "%" in front does not matter.
int decimalsOf(std::string_view number) {
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

}  // namespace

RowTemplate::RowTemplate(std::string_view text) {
    std::size_t i = 0;
    auto literal = [&](char c) {
        // Neighbouring literal characters join one segment. match relies on this when it tests
        // whether the last segment is all blanks.
        if (segments_.empty() || segments_.back().kind != Segment::Kind::Literal) {
            segments_.push_back({Segment::Kind::Literal, {}, 0, 0});
        }
        segments_.back().literal += c;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A point opens a field only when "#" follows, so the full stop of a sentence stays
        // literal.
        const bool fieldStart = c == '#' || (c == '.' && i + 1 < text.size() && text[i + 1] == '#');
        if (fieldStart) {
            Segment field{Segment::Kind::Number, {}, 0, 0};
            std::size_t k = i;
            while (k < text.size() && text[k] == '#') ++k;
            if (k < text.size() && text[k] == '.' && k + 1 < text.size() && text[k + 1] == '#') {
                const std::size_t point = k++;
                while (k < text.size() && text[k] == '#') ++k;
                field.decimals = static_cast<int>(k - point - 1);
            }
            // The width includes the point: "###.##" is 6 wide with 2 decimals.
            field.width = k - i;
            segments_.push_back(field);
            i = k;
        } else if (c == '\\') {
            const std::size_t close = text.find('\\', i + 1);
            if (close == std::string_view::npos) throw std::logic_error("unclosed text field in template");
            // Both backslashes count towards the width, so a pair with three blanks between them
            // is a field of 5.
            segments_.push_back({Segment::Kind::Text, {}, close - i + 1, 0});
            i = close + 1;
        } else {
            literal(c);
            ++i;
        }
    }
}

std::optional<std::vector<std::string>> RowTemplate::match(std::string_view line) const {
    std::vector<std::string> values;
    std::size_t pos = 0;
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const Segment& segment = segments_[s];
        if (segment.kind == Segment::Kind::Literal) {
            // pos never passes the end of the line, as each step checks the length before
            // advancing; substr would throw otherwise.
            const std::string_view rest = line.substr(pos);
            if (rest.substr(0, segment.literal.size()) == segment.literal) {
                pos += segment.literal.size();
                continue;
            }
            // The line may end inside blanks that close the template.
            const bool lastSegment = s + 1 == segments_.size();
            const bool blanksOnly = segment.literal.find_first_not_of(' ') == std::string::npos;
            if (lastSegment && blanksOnly && segment.literal.substr(0, rest.size()) == rest) {
                return values;
            }
            return std::nullopt;
        }
        if (segment.kind == Segment::Kind::Text) {
            if (pos + segment.width > line.size()) return std::nullopt;
            std::string value(line.substr(pos, segment.width));
            // For an all-blank field the search returns npos, and npos + 1 wraps to 0, so the
            // whole value is erased.
            value.erase(value.find_last_not_of(' ') + 1);
            values.push_back(value);
            pos += segment.width;
            continue;
        }
        // Numeric field.
        if (pos < line.size() && line[pos] == '%') {
            const std::size_t length = numberLength(line, pos + 1);
            if (length == 0) return std::nullopt;
            std::string value(line.substr(pos, length + 1));
            if (decimalsOf(value) != segment.decimals) return std::nullopt;
            values.push_back(value);
            pos += length + 1;
            continue;
        }
        if (pos + segment.width > line.size()) return std::nullopt;
        const std::string_view field = line.substr(pos, segment.width);
        const std::size_t start = field.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        const std::string_view number = field.substr(start);
        // The number must reach the field's right edge with the template's decimals: in "##.##", "
        // 3.50" matches, but "3.50 " and "  3.5" do not.
        if (numberLength(number, 0) != number.size() || decimalsOf(number) != segment.decimals) {
            return std::nullopt;
        }
        values.emplace_back(number);
        pos += segment.width;
    }
    // Text left over after the last segment means another kind of line.
    if (pos != line.size()) return std::nullopt;
    return values;
}

std::optional<FreeNumber> readFreeNumber(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || (text[pos] != ' ' && text[pos] != '-')) return std::nullopt;
    // The blank stands in place of a plus sign; a minus sign is kept.
    const std::size_t start = text[pos] == ' ' ? pos + 1 : pos;
    std::size_t i = pos + 1;
    bool digits = false;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) {
        digits = digits || isDigit(text[i]);
        ++i;
    }
    if (!digits) return std::nullopt;
    // The exponent is taken only whole, as E, sign and two digits.
    if (i + 3 < text.size() && text[i] == 'E' && (text[i + 1] == '+' || text[i + 1] == '-') &&
        isDigit(text[i + 2]) && isDigit(text[i + 3])) {
        i += 4;
    }
    // The closing blank is required and skipped: " 12.5 " read from 0 gives "12.5" and end 6.
    if (i >= text.size() || text[i] != ' ') return std::nullopt;
    return FreeNumber{std::string(text.substr(start, i - start)), i + 1};
}

std::optional<std::string> matchFreeNumberLine(std::string_view line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
    const auto number = readFreeNumber(line, prefix.size());
    // The number's closing blank must also be the last character of the line.
    if (!number || number->end != line.size()) return std::nullopt;
    return number->value;
}

std::string atColumn(int column, std::string_view text) {
    // Columns count from 1, so column 5 puts 4 blanks in front. A column below 1 is not allowed,
    // since the count is unsigned.
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

}  // namespace bridge::report
