/*
 * Measures text in the cairo context's current font and cuts or breaks it to a width, so the font
 * must be selected before the call. Wrapping fills lines word by word and leaves an overlong word,
 * and whatever remains for the last line, to the shortening.
 */
#include "drawing/text_fit.h"

#include <algorithm>

namespace bridge::drawing {

namespace {

const char* const kEllipsis = "\u2026";

// Where the UTF-8 character before `end` begins.
std::size_t previousCharacter(const std::string& text, std::size_t end) {
    // Needs end > 0. Stepping back over continuation bytes keeps a cut from splitting a character:
    // in "a…", four bytes, end 4 gives 1.
    std::size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

std::string trimmedRight(std::string text) {
    // For blanks only, npos + 1 wraps to 0 and everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

std::string shortened(cairo_t* cr, const std::string& text, double maxWidth) {
    if (textWidth(cr, text) <= maxWidth) return text;
    std::size_t end = text.size();
    while (end > 0) {
        end = previousCharacter(text, end);
        const std::string candidate = trimmedRight(text.substr(0, end)) + kEllipsis;
        if (textWidth(cr, candidate) <= maxWidth) return candidate;
    }
    // Returned even where the ellipsis alone is wider than maxWidth.
    return kEllipsis;
}

std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double maxWidth, std::size_t maxLines) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        i = end;
    }
    std::vector<std::string> lines;
    std::size_t next = 0;
    // One line is held back for the rest: with maxLines 3 this loop makes at most two.
    while (next < words.size() && lines.size() + 1 < maxLines) {
        std::string line = words[next++];
        while (next < words.size() && textWidth(cr, line + " " + words[next]) <= maxWidth) line += " " + words[next++];
        if (textWidth(cr, line) > maxWidth) line = shortened(cr, line, maxWidth);  // one word too long
        lines.push_back(line);
    }
    // Ensures at least one line, even for a blank text or maxLines 0.
    if (next < words.size() || lines.empty()) {
        std::string rest;
        for (; next < words.size(); ++next) rest += (rest.empty() ? "" : " ") + words[next];
        lines.push_back(shortened(cr, rest, maxWidth));
    }
    return lines;
}

}  // namespace bridge::drawing
