/*
 * Decodes a PNG held in memory through a cairo read callback and counts the pixels of an image
 * that lie near a colour. A surface from pngImage can go straight to pixelsNear. A test
 * environment registered before main frees the font caches after the tests.
 */
#include "png_pixels.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pixel_test {

namespace {

struct PngSource {
    // A reference, so the string must outlive the read.
    const std::string& bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    // A request past the end fails and leaves the position alone: with 100 bytes and the position
    // at 90, asking for 20 is a read error.
    if (source->at + length > source->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source->bytes.data() + source->at, length, reinterpret_cast<char*>(data));
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The font caches cairo and fontconfig keep for the process, released when
// the tests end (as the tool does) so that a leak checker sees only real
// leaks of the diagrams drawn here.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override {
        // Cairo goes first, because its static data holds fontconfig objects that FcFini expects
        // to be released.
        cairo_debug_reset_static_data();
        FcFini();
    }
};

// Googletest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace

PixelCount pixelsNear(cairo_surface_t* image, unsigned rgb, int tolerance, int fromRow, int toRow, int fromColumn,
                      int toColumn) {
    PixelCount result;
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = std::max(0, fromRow); y < std::min(toRow, cairo_image_surface_get_height(image)); ++y) {
        // The stride counts bytes and may exceed four times the width, so the row is located
        // before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = std::max(0, fromColumn); x < std::min(toColumn, width); ++x) {
            const std::uint32_t p = row[x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
            const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
            // Each channel must pass by itself: for 0xFF0000 and tolerance 16, 0xF01010 differs by
            // -15, 16 and 16 and counts, while 0xF01100 does not.
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance) {
                if (result.count++ == 0) result.firstRow = y;
                result.lastRow = y;
            }
        }
    }
    return result;
}

cairo_surface_t* pngImage(const std::string& bytes) {
    PngSource source{bytes};
    return cairo_image_surface_create_from_png_stream(readPng, &source);
}

}  // namespace pixel_test
