// Drawing a diagram with cairo from its layout: the title, the sign
// convention and the legend over the plot; the grid, the curves and the
// labels of their extremes in it; the x values and then the beam, with its
// supports and hinges, under it.
#include <cmath>
#include <cstdio>

#include "drawing/drawing.h"
#include "report_tool/diagram_style.h"
#include "report_tool/diagrams.h"

namespace bridge::report {

namespace {

using drawing::colour;
using drawing::hinge;
using drawing::inkText;
using drawing::rigidSupport;
using drawing::springSupport;
using drawing::textAt;

// Decimals follow from the step, so the labels of one axis all have the same number of them: a
// step of 5 gives none, 0.5 gives one and 0.05 gives two.
std::string tickLabel(double value, double step) {
    char buffer[32];
    // For 0.05 the negated logarithm is about 1.3, rounded up to 2. The 1e-9 keeps an exact power
    // of ten from gaining a decimal when its logarithm comes out a hair above a whole number.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // Ticks are reached by repeated adding, so the one at zero can arrive as a tiny remainder,
    // perhaps negative, which would print with a minus sign. Anything under a millionth of a step
    // prints as plain zero.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value) < step * 1e-6 ? 0.0 : value);
    return buffer;
}

void drawHeading(cairo_t* cr, const Diagram& diagram, const DiagramLayout& layout, double width) {
    colour(cr, 0x000000);
    selectDiagramFont(cr, kTitleFontSize, true);
    for (std::size_t i = 0; i < layout.titleLines.size(); ++i) {
        // Text is placed by its baseline, so the font size is added to the line's top: with a top
        // of 10, a line height of 19 and a size of 15, the baselines fall at 25 and 44.
        const double baseline = layout.titleTop + layout.titleLineHeight * static_cast<double>(i) + kTitleFontSize;
        textAt(cr, layout.titleLines[i], width / 2, baseline, 0.5);
    }
    colour(cr, 0x333333);
    selectDiagramFont(cr, kSignFontSize);
    textAt(cr, diagram.signConvention, width / 2, layout.signTop + kSignFontSize, 0.5);
}

// A dashed line's dashes and gaps.
constexpr double kDashes[] = {7, 4};

// A diamond round (x, y), outlined in the current colour on paper.
void marker(cairo_t* cr, unsigned rgb, double x, double y, double size) {
    cairo_move_to(cr, x, y - size);
    cairo_line_to(cr, x + size, y);
    cairo_line_to(cr, x, y + size);
    cairo_line_to(cr, x - size, y);
    cairo_close_path(cr);
    colour(cr, 0xFFFFFF);
    // The path is kept after filling so that the stroke below outlines the same diamond. The paper
    // fill hides any line running under the marker.
    cairo_fill_preserve(cr);
    colour(cr, rgb);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

// Positions all come from the layout, which has already sized the box round its rows; here each
// entry only gets its mark, centred on the swatch's height, and its label.
void drawLegend(cairo_t* cr, const DiagramLayout& layout) {
    const Box& box = layout.legend;
    colour(cr, 0xFFFFFF);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill_preserve(cr);
    colour(cr, 0xB0B0B0);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    selectDiagramFont(cr, kLegendFontSize);
    for (const LegendEntry& entry : layout.legendEntries) {
        const Box& s = entry.swatch;
        const double middle = s.y + s.height / 2;
        switch (entry.mark) {
            case LegendEntry::Mark::Line:
            case LegendEntry::Mark::Stem:
                colour(cr, entry.colour);
                // The same widths as in drawCurves, 2 for a line and 4 for a stem, so that the
                // swatch looks like what it stands for.
                cairo_set_line_width(cr, entry.mark == LegendEntry::Mark::Line ? 2 : 4);
                if (entry.dashed) cairo_set_dash(cr, kDashes, 2, 0);
                cairo_move_to(cr, s.x + 1, middle);
                cairo_line_to(cr, s.right() - 1, middle);
                cairo_stroke(cr);
                // The dash pattern stays in the cairo context until changed; left on, it would
                // break up the strokes of later entries.
                cairo_set_dash(cr, nullptr, 0, 0);
                break;
            case LegendEntry::Mark::Marker:
                marker(cr, entry.colour, s.x + s.width / 2, middle, kMarkerSize);
                break;
            case LegendEntry::Mark::RigidSupport:
                rigidSupport(cr, s.x + s.width / 2, s.y + 1, s.height - 2);
                break;
            case LegendEntry::Mark::Spring:
                springSupport(cr, s.x + s.width / 2, s.y + 1, s.height - 2);
                break;
            case LegendEntry::Mark::Hinge:
                colour(cr, kBeamColour);
                cairo_set_line_width(cr, 2.5);
                cairo_move_to(cr, s.x + 1, middle);
                cairo_line_to(cr, s.right() - 1, middle);
                cairo_stroke(cr);
                hinge(cr, s.x + s.width / 2, middle);
                break;
        }
        colour(cr, 0x000000);
        inkText(cr, entry.label, entry.textX, middle, 0, 0.5);
    }
}

void drawGrid(cairo_t* cr, const Diagram& diagram, const DiagramLayout& layout) {
    const Box& plot = layout.plot;
    selectDiagramFont(cr, kTickFontSize);
    cairo_set_line_width(cr, 1);
    // The layout has widened the y range to whole ticks, so counting starts right at yLow. The
    // millionth of a step allows for rounding in the sum, which could otherwise drop the top line.
    // The step must be positive for the loop to end.
    for (double y = layout.yLow; y <= layout.yHigh + layout.yStep * 1e-6; y += layout.yStep) {
        colour(cr, 0xE3E3E3);
        cairo_move_to(cr, plot.x, layout.py(y));
        cairo_line_to(cr, plot.right(), layout.py(y));
        cairo_stroke(cr);
        colour(cr, 0x000000);
        inkText(cr, tickLabel(y, layout.yStep), plot.x - 6, layout.py(y), 1, 0.5);
    }
    // The x range is not widened to ticks, so the first one is the first multiple of the step
    // inside it: from 3 with a step of 5, it is 5. The 1e-9 keeps a tick that falls on xLow
    // itself.
    const double firstX = std::ceil(layout.xLow / layout.xStep - 1e-9) * layout.xStep;
    for (double x = firstX; x <= layout.xHigh + layout.xStep * 1e-6; x += layout.xStep) {
        colour(cr, 0xE3E3E3);
        cairo_move_to(cr, layout.px(x), plot.y);
        cairo_line_to(cr, layout.px(x), plot.bottom());
        cairo_stroke(cr);
        colour(cr, 0x000000);
        cairo_move_to(cr, layout.px(x), plot.bottom());
        cairo_line_to(cr, layout.px(x), plot.bottom() + 4);
        cairo_stroke(cr);
        inkText(cr, tickLabel(x, layout.xStep), layout.px(x), layout.tickLabelTop, 0.5, 0);
    }
    selectDiagramFont(cr, kAxisFontSize);
    textAt(cr, diagram.xLabel, plot.x + plot.width / 2, layout.xLabelBaseline, 0.5);
    // Moves the origin to the label's centre and turns it a quarter anticlockwise, so the name
    // reads upwards beside the tick values. The restore puts back the plain coordinates that the
    // rest of this function draws in.
    cairo_save(cr);
    cairo_translate(cr, 16, plot.y + plot.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    inkText(cr, diagram.yLabel, 0, 0, 0.5, 0.5);
    cairo_restore(cr);

    // The supports' places across the plot, faint, above the beam's symbols.
    const double dashes[] = {4, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    colour(cr, 0x9E9E9E);
    for (const BeamSupport& support : diagram.supports) {
        cairo_move_to(cr, layout.px(support.x), plot.y);
        cairo_line_to(cr, layout.px(support.x), plot.bottom());
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);

    // The frame and the zero line come after the grid and the support lines so that neither is
    // drawn over. Zero is within the y range in every layout, because layOutAxes takes it in
    // before the values.
    colour(cr, 0x000000);
    cairo_rectangle(cr, plot.x, plot.y, plot.width, plot.height);
    cairo_stroke(cr);
    colour(cr, 0x707070);
    cairo_move_to(cr, plot.x, layout.py(0));
    cairo_line_to(cr, plot.right(), layout.py(0));
    cairo_stroke(cr);
}

// Draws the series in their order, later ones over earlier ones. Each x needs a y at the same
// index, as the loops count by x alone.
void drawCurves(cairo_t* cr, const Diagram& diagram, const DiagramLayout& layout) {
    cairo_save(cr);
    // Clipping cuts strokes and markers at the plot's edge, so a marker on the first x shows only
    // its inner half. A clip can only be narrowed, so the save and restore round it are what let
    // later drawing leave the plot.
    cairo_rectangle(cr, layout.plot.x, layout.plot.y, layout.plot.width, layout.plot.height);
    cairo_clip(cr);
    for (const Series& s : diagram.series) {
        colour(cr, s.colour);
        if (s.style == Series::Style::Line) {
            cairo_set_line_width(cr, 2);
            // Dashes run along the whole path, which is why the points are joined into one path
            // and stroked once, not segment by segment.
            if (s.dashed) cairo_set_dash(cr, kDashes, 2, 0);
            for (std::size_t i = 0; i < s.x.size(); ++i) {
                if (i == 0) cairo_move_to(cr, layout.px(s.x[i]), layout.py(s.y[i]));
                else cairo_line_to(cr, layout.px(s.x[i]), layout.py(s.y[i]));
            }
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            continue;
        }
        if (s.style == Series::Style::Markers) {
            for (std::size_t i = 0; i < s.x.size(); ++i) marker(cr, s.colour, layout.px(s.x[i]), layout.py(s.y[i]), kMarkerSize);
            continue;
        }
        cairo_set_line_width(cr, 4);
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            // A stem starts at the zero line, not at the plot's edge, so negative values run the
            // other way; py also turns both round when positive values are drawn down.
            cairo_move_to(cr, layout.px(s.x[i]), layout.py(0));
            cairo_line_to(cr, layout.px(s.x[i]), layout.py(s.y[i]));
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// Two passes: all the dots first, then all the labels, so that no dot lands on a label's text.
void drawExtremes(cairo_t* cr, const DiagramLayout& layout) {
    selectDiagramFont(cr, kLabelFontSize);
    for (const ExtremeLabel& label : layout.extremes) {
        colour(cr, label.colour);
        // cairo_arc draws a line from the current point to the arc's start if there is one; a new
        // sub-path prevents that.
        cairo_new_sub_path(cr);
        cairo_arc(cr, label.pointX, label.pointY, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (const ExtremeLabel& label : layout.extremes) {
        const Box& box = label.box;
        // Slightly see-through, because the layout may have to put a label over a curve when no
        // clear place is left, and the curve then still shows faintly.
        colour(cr, 0xFFFFFF, 0.88);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
        colour(cr, label.colour);
        inkText(cr, label.text, box.x + box.width / 2, box.y + box.height / 2, 0.5, 0.5);
    }
}

// Uses the plot's own px for x, so each support stands right under its dashed line in the plot.
// The hinges come last, to lie on top of the beam's line.
void drawBeam(cairo_t* cr, const Diagram& diagram, const DiagramLayout& layout) {
    colour(cr, kBeamColour);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, layout.px(diagram.xFirst), layout.beamY);
    cairo_line_to(cr, layout.px(diagram.xLast), layout.beamY);
    cairo_stroke(cr);
    for (const BeamSupport& support : diagram.supports) {
        if (support.kind == BeamSupport::Kind::Rigid) rigidSupport(cr, layout.px(support.x), layout.beamY, layout.symbolHeight);
        else springSupport(cr, layout.px(support.x), layout.beamY, layout.symbolHeight);
    }
    for (const double x : diagram.hingeX) hinge(cr, layout.px(x), layout.beamY);
}

}  // namespace

// Lays everything out first, then paints back to front: paper, heading, grid, curves, labels,
// legend, beam. The parts only read the layout, so a change of position belongs in layoutDiagram.
// The save and restore give the caller back its own colour, font and line settings.
void drawDiagram(cairo_t* cr, const Diagram& diagram, double width, double height) {
    const DiagramLayout layout = layoutDiagram(diagram, width, height);
    cairo_save(cr);
    useDiagramFontOptions(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    drawHeading(cr, diagram, layout, width);
    drawGrid(cr, diagram, layout);
    drawCurves(cr, diagram, layout);
    drawExtremes(cr, layout);
    drawLegend(cr, layout);
    drawBeam(cr, diagram, layout);
    cairo_restore(cr);
}

// Draws at the same size as diagramPng and through the same function, so title wrapping and label
// places agree between the two formats.
std::string diagramSvg(const Diagram& diagram) {
    return drawing::svgBytes(
        kDiagramWidth, kDiagramHeight, [&diagram](cairo_t* cr) { drawDiagram(cr, diagram, kDiagramWidth, kDiagramHeight); },
        "diagram");
}

std::string diagramPng(const Diagram& diagram) {
    // Doubled: sharp on a high-density screen and in print.
    return drawing::pngBytes(
        kDiagramWidth, kDiagramHeight, kPngScale,
        [&diagram](cairo_t* cr) { drawDiagram(cr, diagram, kDiagramWidth, kDiagramHeight); }, "diagram");
}

}  // namespace bridge::report
