#pragma once
// The fonts of the diagrams, shared by their layout and their drawing so that
// text measured in one takes the same room in the other.

#include <cairo.h>

namespace bridge::report {

constexpr double kTitleFontSize = 15;
constexpr double kSignFontSize = 11;
constexpr double kLegendFontSize = 11;
constexpr double kLabelFontSize = 10;
constexpr double kTickFontSize = 11;
constexpr double kAxisFontSize = 12;

inline void selectDiagramFont(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Unhinted metrics: a text is as wide on a PNG as in the SVG and the PDF.
inline void useDiagramFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace bridge::report
