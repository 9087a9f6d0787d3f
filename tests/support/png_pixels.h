#pragma once
// Pictures checked pixel by pixel: a PNG read back into a cairo image, and
// the pixels of a colour in a rectangle of it. Linking this also releases
// cairo's and fontconfig's font caches when the tests end, so that a leak
// checker sees only real leaks of what the tests drew.

#include <cairo.h>

#include <cstddef>
#include <string>

namespace pixel_test {

// Pixels of a colour (within a tolerance on each channel) in rows
// [fromRow, toRow) and columns [fromColumn, toColumn) of an image.
struct PixelCount {
    std::size_t count = 0;
    int firstRow = -1;
    int lastRow = -1;
};

PixelCount pixelsNear(cairo_surface_t* image, unsigned rgb, int tolerance, int fromRow, int toRow, int fromColumn = 0,
                      int toColumn = 1 << 30);

// A PNG held in memory as a cairo image (the caller destroys it).
cairo_surface_t* pngImage(const std::string& bytes);

}  // namespace pixel_test
