/*
 * Draws text and beam symbols straight onto a caller's cairo context, and runs a drawing callback
 * on an SVG or PNG surface whose output is collected in a string. The helpers leave their colour,
 * line width or font set on the context, so a caller sets its own again before drawing on. Cairo
 * keeps its first error in the context's status, so one check after the whole drawing is enough.
 */
#include "drawing/drawing.h"

#include <cmath>
#include <stdexcept>

#include <cairo-svg.h>

namespace bridge::drawing {

namespace {

void check(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot draw the " + what + ": " + cairo_status_to_string(status));
    }
}

}  // namespace

void selectDiagramFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void useDiagramFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void colour(cairo_t* cr, unsigned rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void textAt(cairo_t* cr, const std::string& s, double x, double baseline, double xAlign) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * xAlign, baseline);
    cairo_show_text(cr, s.c_str());
}

void inkText(cairo_t* cr, const std::string& s, double x, double y, double xAlign, double yAlign) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // The bearings lead from the text's origin to the ink's top left corner. With y_bearing -7,
    // height 9 and yAlign 0.5, y = 100 puts the baseline at 102.5.
    cairo_move_to(cr, x - extents.x_bearing - extents.width * xAlign, y - extents.y_bearing - extents.height * yAlign);
    cairo_show_text(cr, s.c_str());
}

TextMeasure::TextMeasure()
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr(cairo_create(surface)) {
    useDiagramFontOptions(cr);
}

TextMeasure::~TextMeasure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void rigidSupport(cairo_t* cr, double x, double y, double height) {
    colour(cr, kSupportColour);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - height * 0.6, y + height * 0.85);
    cairo_line_to(cr, x + height * 0.6, y + height * 0.85);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, x - height * 0.75, y + height);
    cairo_line_to(cr, x + height * 0.75, y + height);
    cairo_stroke(cr);
}

void springSupport(cairo_t* cr, double x, double y, double height) {
    colour(cr, kSupportColour);
    cairo_set_line_width(cr, 1.1);
    const double half = height * 0.45;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + height * 0.08);
    // The five corners lie at 0.16, 0.30, 0.44, 0.58 and 0.72 of the height, the first one on the
    // left; the line then returns to the axis at 0.86.
    for (int k = 0; k < 5; ++k) {
        cairo_line_to(cr, x + (k % 2 == 0 ? -half : half), y + height * (0.16 + 0.14 * k));
    }
    cairo_line_to(cr, x, y + height * 0.86);
    cairo_line_to(cr, x, y + height * 0.92);
    cairo_stroke(cr);
    cairo_move_to(cr, x - height * 0.75, y + height);
    cairo_line_to(cr, x + height * 0.75, y + height);
    cairo_stroke(cr);
}

void hinge(cairo_t* cr, double x, double y, double radius) {
    // Without a new sub-path the arc would be joined by a line to a current point the caller left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    colour(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    colour(cr, kBeamColour);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

double tickStep(double span, int count) {
    // The step is rounded up, so there are at most `count` intervals: span 37 and count 10 give
    // raw 3.7, power 1 and step 5. Both must be above 0 for the logarithm.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    return (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string svgBytes(double width, double height, const Draw& draw, const std::string& what) {
    std::string bytes;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &bytes, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so `bytes` is complete only after this. Both
    // handles are released before check can throw.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    check(drawn, what);
    check(finished, "SVG " + what);
    return bytes;
}

std::string pngBytes(double width, double height, double scale, const Draw& draw, const std::string& what) {
    // An RGB24 surface has no transparency and starts black, so `draw` must paint its own paper.
    // The scale set on the context lets it work in points, as for SVG.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    std::string bytes;
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    check(drawn, what);
    check(written, "PNG " + what);
    return bytes;
}

}  // namespace bridge::drawing
