// Where a diagram's parts go: the title (wrapped, never clipped), the sign
// convention, the legend above the plot, the plot, the x values under it,
// the beam with its supports and hinges under the x values, and the labels
// of each curve's extremes placed clear of each other.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "report_tool/diagram_style.h"
#include "report_tool/diagrams.h"
#include "drawing/text_fit.h"

namespace bridge::report {

namespace {

constexpr double kSide = 24;       // left and right of the title and legend
constexpr double kPlotLeft = 84;   // room for the values and the axis name
constexpr double kPlotRight = 24;
constexpr double kTitleTop = 10;
constexpr double kTitleLineHeight = 19;
constexpr double kSignLineHeight = 15;
constexpr double kLegendRowHeight = 18;
constexpr double kLegendPad = 6;
constexpr double kSwatchWidth = 26;
constexpr double kSymbolHeight = 13;
constexpr double kLabelPad = 2.5;

struct Range {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    void take(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

using drawing::textWidth;
using drawing::tickStep;
using drawing::wrapped;

// The tick step of a range; `widen` takes the range out to whole ticks (the
// values axis), otherwise it stays as given (the bridge's length). A flat
// range becomes one around its value.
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

void layOutTitle(cairo_t* cr, const Diagram& diagram, double width, DiagramLayout& layout) {
    selectDiagramFont(cr, kTitleFontSize, true);
    layout.titleLines = wrapped(cr, diagram.title, width - 2 * kSide, 2);
    layout.titleTop = kTitleTop;
    layout.titleLineHeight = kTitleLineHeight;
    layout.signTop = kTitleTop + kTitleLineHeight * static_cast<double>(layout.titleLines.size()) + 2;
}

void layOutLegend(cairo_t* cr, const Diagram& diagram, double width, DiagramLayout& layout) {
    std::vector<LegendEntry> entries;
    for (const Series& s : diagram.series) {
        const LegendEntry::Mark mark = s.style == Series::Style::Line    ? LegendEntry::Mark::Line
                                       : s.style == Series::Style::Stems ? LegendEntry::Mark::Stem
                                                                         : LegendEntry::Mark::Marker;
        entries.push_back({mark, s.label, s.colour, {}, 0, s.dashed});
    }
    const auto has = [&](BeamSupport::Kind kind) {
        return std::any_of(diagram.supports.begin(), diagram.supports.end(),
                           [kind](const BeamSupport& s) { return s.kind == kind; });
    };
    if (has(BeamSupport::Kind::Rigid)) entries.push_back({LegendEntry::Mark::RigidSupport, "rigid support", kSupportColour, {}, 0});
    if (has(BeamSupport::Kind::Spring)) entries.push_back({LegendEntry::Mark::Spring, "spring support", kSupportColour, {}, 0});
    if (!diagram.hingeX.empty()) entries.push_back({LegendEntry::Mark::Hinge, "hinge", kBeamColour, {}, 0});

    // Rows of entries, each row centred.
    selectDiagramFont(cr, kLegendFontSize);
    const double top = layout.signTop + kSignLineHeight + 4;
    const double maxRow = width - 2 * kSide - 2 * kLegendPad;
    std::vector<std::vector<std::size_t>> rows(1);
    std::vector<double> rowWidths(1, 0);
    std::vector<double> entryWidths;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double w = kSwatchWidth + 6 + textWidth(cr, entries[i].label);
        entryWidths.push_back(w);
        const double gap = rows.back().empty() ? 0 : 18;
        if (!rows.back().empty() && rowWidths.back() + gap + w > maxRow) {
            rows.emplace_back();
            rowWidths.push_back(0);
        }
        rowWidths.back() += (rows.back().empty() ? 0 : 18) + w;
        rows.back().push_back(i);
    }
    const double widest = *std::max_element(rowWidths.begin(), rowWidths.end());
    layout.legend = {(width - widest) / 2 - kLegendPad, top, widest + 2 * kLegendPad,
                     kLegendRowHeight * static_cast<double>(rows.size()) + 2 * kLegendPad - 4};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = (width - rowWidths[r]) / 2;
        const double rowTop = top + kLegendPad + kLegendRowHeight * static_cast<double>(r);
        for (const std::size_t i : rows[r]) {
            entries[i].swatch = {x, rowTop, kSwatchWidth, kLegendRowHeight - 4};
            entries[i].textX = x + kSwatchWidth + 6;
            x += entryWidths[i] + 18;
        }
    }
    layout.legendEntries = std::move(entries);
}

void layOutAxes(const Diagram& diagram, double width, double height, DiagramLayout& layout) {
    layout.xLabelBaseline = height - 8;
    layout.symbolHeight = kSymbolHeight;
    layout.beamY = layout.xLabelBaseline - 13 - 6 - kSymbolHeight;
    layout.tickLabelBottom = layout.beamY - 8;
    layout.tickLabelTop = layout.tickLabelBottom - 11;
    const double plotTop = layout.legend.bottom() + 10;
    layout.plot = {kPlotLeft, plotTop, width - kPlotLeft - kPlotRight, layout.tickLabelTop - 5 - plotTop};

    Range xr;
    xr.take(diagram.xFirst);
    xr.take(diagram.xLast);
    Range yr;
    yr.take(0);  // the zero line is always in view
    for (const Series& s : diagram.series) {
        for (const double v : s.y) yr.take(v);
    }
    // Room for the labels of the extremes beyond the curves' ends.
    const double span = yr.high - yr.low;
    if (yr.high > 0) yr.high += span * 0.08;
    if (yr.low < 0) yr.low -= span * 0.08;
    layout.xStep = tickRange(xr, 10, false);
    layout.yStep = tickRange(yr, 6, true);
    layout.xLow = xr.low;
    layout.xHigh = xr.high;
    layout.yLow = yr.low;
    layout.yHigh = yr.high;
    layout.positiveDown = diagram.positiveDown;
}

// The text of an extreme (or a stem's value): the value as printed, or
// worked out to the report's two decimals, and where it stands.
std::string valueText(const Series& s, std::size_t i) {
    return i < s.printedY.size() && !s.printedY[i].empty() ? s.printedY[i] : labelNumber(s.y[i], 2);
}

std::string placeText(const Series& s, std::size_t i) {
    return (i < s.printedX.size() && !s.printedX[i].empty() ? s.printedX[i] : labelNumber(s.x[i], 2)) + " m";
}

struct Wanted {
    std::string text;
    unsigned colour;
    std::size_t series;
    std::size_t point;
};

// First extreme kept, as the report's own searches do.
std::vector<Wanted> wantedLabels(const Diagram& diagram) {
    std::vector<Wanted> wanted;
    for (std::size_t k = 0; k < diagram.series.size(); ++k) {
        const Series& s = diagram.series[k];
        if (s.y.empty()) continue;
        std::size_t high = 0;
        std::size_t low = 0;
        for (std::size_t i = 1; i < s.y.size(); ++i) {
            if (s.y[i] > s.y[high]) high = i;
            if (s.y[i] < s.y[low]) low = i;
        }
        if (s.labels != Series::Labels::Lowest) wanted.push_back({valueText(s, high) + " at " + placeText(s, high), s.colour, k, high});
        if (s.labels != Series::Labels::Highest) wanted.push_back({valueText(s, low) + " at " + placeText(s, low), s.colour, k, low});
        if (s.style == Series::Style::Stems) {
            for (std::size_t i = 0; i < s.y.size(); ++i) {
                if (i != high && i != low) wanted.push_back({valueText(s, i), s.colour, k, i});
            }
        }
    }
    return wanted;
}

// Whether the segment from (x0, y0) to (x1, y1) passes through the box
// (clipped against its four sides in turn).
bool crosses(const Box& box, double x0, double y0, double x1, double y1) {
    double from = 0;
    double to = 1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x0 - box.x, box.right() - x0, y0 - box.y, box.bottom() - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) from = std::max(from, t);
        else to = std::min(to, t);
        if (from > to) return false;
    }
    return true;
}

// Whether a label there would hide part of a curve (or a stem).
bool coversCurve(const Diagram& diagram, const DiagramLayout& layout, const Box& box) {
    for (const Series& s : diagram.series) {
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            const double x = layout.px(s.x[i]);
            const double y = layout.py(s.y[i]);
            if (s.style == Series::Style::Stems) {
                if (crosses(box, x, layout.py(0), x, y)) return true;
            } else if (s.style == Series::Style::Markers) {
                if (box.overlaps({x - kMarkerSize, y - kMarkerSize, 2 * kMarkerSize, 2 * kMarkerSize})) return true;
            } else if (i > 0 && crosses(box, layout.px(s.x[i - 1]), layout.py(s.y[i - 1]), x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

void placeExtremes(cairo_t* cr, const Diagram& diagram, DiagramLayout& layout) {
    selectDiagramFont(cr, kLabelFontSize);
    const Box area{layout.plot.x + 2, layout.plot.y + 2, layout.plot.width - 4, layout.plot.height - 4};
    for (const Wanted& want : wantedLabels(diagram)) {
        const Series& s = diagram.series[want.series];
        const double x = layout.px(s.x[want.point]);
        const double y = layout.py(s.y[want.point]);
        const bool duplicate = std::any_of(layout.extremes.begin(), layout.extremes.end(), [&](const ExtremeLabel& e) {
            return e.text == want.text && std::fabs(e.pointX - x) < 1 && std::fabs(e.pointY - y) < 1;
        });
        if (duplicate) continue;
        const double w = textWidth(cr, want.text) + 2 * kLabelPad;
        const double h = kLabelFontSize + 2 * kLabelPad;
        // Away from the zero line first: above a point drawn above it.
        const double zero = layout.py(0);
        const bool above = y < zero - 0.5 || (std::fabs(y - zero) <= 0.5 && s.y[want.point] >= 0 && !layout.positiveDown);
        const double gap = 5;
        std::vector<Box> candidates;
        for (const double reach : {1.0, 2.6}) {
            for (const bool up : {above, !above}) {
                const double top = up ? y - gap * reach - h : y + gap * reach;
                for (const double left : {x - w / 2, x + gap, x - gap - w}) candidates.push_back({left, top, w, h});
            }
        }
        // Beside the point, level with it, when above and below are taken.
        candidates.push_back({x + 2 * gap, y - h / 2, w, h});
        candidates.push_back({x - 2 * gap - w, y - h / 2, w, h});
        // The first place clear of the other labels and of the curves; clear
        // of the labels only, where every place hides a curve.
        const Box marker{x - 3.5, y - 3.5, 7, 7};
        const Box* chosen = nullptr;
        const Box* clearOfLabels = nullptr;
        for (const Box& box : candidates) {
            if (!inside(box, area) || box.overlaps(marker)) continue;
            const bool free = std::none_of(layout.extremes.begin(), layout.extremes.end(),
                                           [&](const ExtremeLabel& e) { return e.box.overlaps(box); });
            if (!free) continue;
            if (clearOfLabels == nullptr) clearOfLabels = &box;
            if (!coversCurve(diagram, layout, box)) {
                chosen = &box;
                break;
            }
        }
        if (chosen == nullptr) chosen = clearOfLabels;
        Box box = chosen != nullptr ? *chosen : candidates.front();
        box.x = std::clamp(box.x, area.x, area.right() - box.width);
        box.y = std::clamp(box.y, area.y, area.bottom() - box.height);
        layout.extremes.push_back({want.text, want.colour, x, y, box});
    }
}

}  // namespace

std::string labelNumber(double value, int decimals) {
    // A value that rounds to zero shows no sign: "-0.00" reads as a fault.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

bool Box::overlaps(const Box& other) const {
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
}

double DiagramLayout::px(double x) const { return plot.x + (x - xLow) / (xHigh - xLow) * plot.width; }

double DiagramLayout::py(double y) const {
    const double fromTop = positiveDown ? (y - yLow) / (yHigh - yLow) : (yHigh - y) / (yHigh - yLow);
    return plot.y + fromTop * plot.height;
}

DiagramLayout layoutDiagram(const Diagram& diagram, double width, double height) {
    drawing::TextMeasure measure;
    DiagramLayout layout;
    layOutTitle(measure.cr, diagram, width, layout);
    layOutLegend(measure.cr, diagram, width, layout);
    layOutAxes(diagram, width, height, layout);
    placeExtremes(measure.cr, diagram, layout);
    return layout;
}

}  // namespace bridge::report
