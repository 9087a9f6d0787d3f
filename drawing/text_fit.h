#pragma once
// Fitting a text into a width in the font selected on a cairo context:
// shortened with "…" where it does not fit, or wrapped at blanks onto a
// few lines, the last shortened.

#include <string>
#include <vector>

#include <cairo.h>

namespace bridge::drawing {

// The width of a UTF-8 text in the current font.
double textWidth(cairo_t* cr, const std::string& text);

// The text, or as much of its start as fits with "…" after it.
std::string shortened(cairo_t* cr, const std::string& text, double maxWidth);

// The text on at most `maxLines` lines of at most `maxWidth`, broken at
// blanks; the last line shortened when the text does not fit.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double maxWidth, std::size_t maxLines);

}  // namespace bridge::drawing
