// Drawing a diagram with cairo: axes with round ticks, the supports as
// triangles on the axis, the curves, a legend.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <cairo-svg.h>

#include "report_tool/diagrams.h"

namespace bridge::report {

namespace {

constexpr double kLeft = 84;
constexpr double kRight = 24;
constexpr double kTop = 48;
constexpr double kBottom = 58;
const char* const kFont = "DejaVu Sans";

void colour(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Text placed by its anchor: xAlign 0 left, 0.5 centre, 1 right; yAlign likewise
// from top to bottom of the ink.
void text(cairo_t* cr, const std::string& s, double x, double y, double xAlign, double yAlign) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_bearing - extents.width * xAlign, y - extents.y_bearing - extents.height * yAlign);
    cairo_show_text(cr, s.c_str());
}

struct Range {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    void take(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
double tickStep(double span, int count) {
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    return (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
}

// The tick step of a range; `widen` takes the range out to whole ticks (the
// values axis), otherwise it stays as the data run (the bridge's length).
// A flat range becomes one around its value.
double tickRange(Range& range, int count, bool widen) {
    if (range.low > range.high) range = {0, 1};
    if (range.high - range.low < 1e-9) {
        const double pad = std::max(1.0, std::fabs(range.low) * 0.1);
        range.low -= pad;
        range.high += pad;
    }
    const double step = tickStep(range.high - range.low, count);
    if (widen) {
        range.low = std::floor(range.low / step + 1e-9) * step;
        range.high = std::ceil(range.high / step - 1e-9) * step;
    }
    return step;
}

double firstTick(double low, double step) { return std::ceil(low / step - 1e-9) * step; }

std::string tickLabel(double value, double step) {
    char buffer[32];
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value) < step * 1e-6 ? 0.0 : value);
    return buffer;
}

}  // namespace

void drawDiagram(cairo_t* cr, const Diagram& diagram, double width, double height) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);

    Range xr;
    Range yr;
    yr.take(0);  // the zero line is always in view
    for (const Series& s : diagram.series) {
        for (const double v : s.x) xr.take(v);
        for (const double v : s.y) yr.take(v);
    }
    for (const double v : diagram.supportX) xr.take(v);
    const double xStep = tickRange(xr, 10, false);
    const double yStep = tickRange(yr, 6, true);
    const double plotW = width - kLeft - kRight;
    const double plotH = height - kTop - kBottom;
    auto px = [&](double x) { return kLeft + (x - xr.low) / (xr.high - xr.low) * plotW; };
    auto py = [&](double y) { return kTop + (yr.high - y) / (yr.high - yr.low) * plotH; };

    // Title, grid, ticks, axis labels.
    colour(cr, 0x000000);
    font(cr, 15, true);
    text(cr, diagram.title, width / 2, 14, 0.5, 0);
    font(cr, 11);
    cairo_set_line_width(cr, 1);
    for (double y = yr.low; y <= yr.high + yStep * 1e-6; y += yStep) {
        colour(cr, 0xE3E3E3);
        cairo_move_to(cr, kLeft, py(y));
        cairo_line_to(cr, kLeft + plotW, py(y));
        cairo_stroke(cr);
        colour(cr, 0x000000);
        text(cr, tickLabel(y, yStep), kLeft - 6, py(y), 1, 0.5);
    }
    for (double x = firstTick(xr.low, xStep); x <= xr.high + xStep * 1e-6; x += xStep) {
        colour(cr, 0xE3E3E3);
        cairo_move_to(cr, px(x), kTop);
        cairo_line_to(cr, px(x), kTop + plotH);
        cairo_stroke(cr);
        colour(cr, 0x000000);
        text(cr, tickLabel(x, xStep), px(x), kTop + plotH + 6, 0.5, 0);
    }
    font(cr, 12);
    text(cr, diagram.xLabel, kLeft + plotW / 2, height - 8, 0.5, 1);
    cairo_save(cr);
    cairo_translate(cr, 16, kTop + plotH / 2);
    cairo_rotate(cr, -M_PI / 2);
    text(cr, diagram.yLabel, 0, 0, 0.5, 0.5);
    cairo_restore(cr);

    colour(cr, 0x000000);
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_stroke(cr);
    colour(cr, 0x707070);
    cairo_move_to(cr, kLeft, py(0));
    cairo_line_to(cr, kLeft + plotW, py(0));
    cairo_stroke(cr);

    // Supports: a triangle on the zero line, a faint line across the plot.
    for (const double x : diagram.supportX) {
        const double sx = px(x);
        colour(cr, 0x9E9E9E);
        const double dashes[] = {4, 4};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, sx, kTop);
        cairo_line_to(cr, sx, kTop + plotH);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        colour(cr, 0x424242);
        cairo_move_to(cr, sx, py(0));
        cairo_line_to(cr, sx - 7, py(0) + 11);
        cairo_line_to(cr, sx + 7, py(0) + 11);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_clip(cr);
    font(cr, 10);
    for (const Series& s : diagram.series) {
        colour(cr, s.colour);
        cairo_set_line_width(cr, 2);
        if (s.style == Series::Style::Line) {
            for (std::size_t i = 0; i < s.x.size(); ++i) {
                if (i == 0) cairo_move_to(cr, px(s.x[i]), py(s.y[i]));
                else cairo_line_to(cr, px(s.x[i]), py(s.y[i]));
            }
            cairo_stroke(cr);
            continue;
        }
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            cairo_set_line_width(cr, 4);
            cairo_move_to(cr, px(s.x[i]), py(0));
            cairo_line_to(cr, px(s.x[i]), py(s.y[i]));
            cairo_stroke(cr);
            char value[32];
            std::snprintf(value, sizeof value, "%.1f", s.y[i]);
            const bool up = s.y[i] >= 0;
            text(cr, value, px(s.x[i]) + 4, py(s.y[i]) + (up ? -3 : 3), 0, up ? 1 : 0);
        }
    }
    cairo_restore(cr);

    // Legend, top right inside the plot.
    font(cr, 11);
    double ly = kTop + 12;
    for (const Series& s : diagram.series) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, s.label.c_str(), &extents);
        const double lx = kLeft + plotW - 12 - extents.x_advance;
        colour(cr, s.colour);
        cairo_set_line_width(cr, s.style == Series::Style::Line ? 2 : 4);
        cairo_move_to(cr, lx - 30, ly);
        cairo_line_to(cr, lx - 6, ly);
        cairo_stroke(cr);
        colour(cr, 0x000000);
        text(cr, s.label, lx, ly, 0, 0.5);
        ly += 16;
    }
    cairo_restore(cr);
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot draw the ") + what + ": " + cairo_status_to_string(status));
    }
}

}  // namespace

std::string diagramSvg(const Diagram& diagram) {
    std::string bytes;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(appendBytes, &bytes, kDiagramWidth, kDiagramHeight);
    cairo_t* cr = cairo_create(surface);
    drawDiagram(cr, diagram, kDiagramWidth, kDiagramHeight);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    check(drawn, "diagram");
    check(finished, "SVG diagram");
    return bytes;
}

std::string diagramPng(const Diagram& diagram) {
    constexpr double kScale = 2;  // sharp on a high-density screen and in print
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(kDiagramWidth * kScale), static_cast<int>(kDiagramHeight * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    drawDiagram(cr, diagram, kDiagramWidth, kDiagramHeight);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    std::string bytes;
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    check(drawn, "diagram");
    check(written, "PNG diagram");
    return bytes;
}

}  // namespace bridge::report
