#pragma once
// The report's results as diagrams: per truck the moment and shear
// envelopes, the lane loading moments at the joints, the moment diagram and
// reactions of the dead load (and of a settlement), and the secondary
// moments of the prestressing. Each spans the bridge from its first joint to
// its last, with the beam drawn under the axis: rigid supports, springs and
// hinges, each its own symbol. The numbers are those the report prints.

#include <string>
#include <vector>

#include <cairo.h>

#include "drawing/drawing.h"

#include "report_tool/report_model.h"

namespace bridge::report {

struct Series {
    // A curve, stems from the zero line (reactions), or markers at single
    // points (where a second envelope differs from the first).
    enum class Style { Line, Stems, Markers } style = Style::Line;
    std::string label;
    unsigned colour = 0;  // 0xRRGGBB
    std::vector<double> x;
    std::vector<double> y;
    // The values as the report prints them, beside x and y, for the labels
    // of the extremes; empty where the values are worked out here (the dead
    // load's moment between the joints).
    std::vector<std::string> printedX;
    std::vector<std::string> printedY;
    // Which extremes get a label: both, or only the highest (a series of
    // maxima drawn as markers) or the lowest.
    enum class Labels { Both, Highest, Lowest } labels = Labels::Both;
    // A line drawn dashed, so that one it runs along stays in view.
    bool dashed = false;
};

struct BeamSupport {
    enum class Kind { Rigid, Spring } kind = Kind::Rigid;
    double x = 0;  // m
};

struct Diagram {
    std::string name;   // file name stem
    std::string table;  // the table it draws: the web page puts it after it
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::string signConvention;  // the line under the title
    bool positiveDown = false;   // positive values drawn below the zero line
    std::vector<Series> series;
    double xFirst = 0;  // the bridge's first and last joint, m
    double xLast = 0;
    std::vector<BeamSupport> supports;
    std::vector<double> hingeX;  // m
};

struct DiagramOptions {
    // Sagging (positive) moments drawn downward, as many engineers draw them.
    bool saggingDown = false;
};

std::vector<Diagram> buildDiagrams(const ParsedReport& report, const DiagramOptions& options = {});

// Where a diagram's parts stand, in the units it is drawn in.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool overlaps(const Box& other) const;
};

struct LegendEntry {
    enum class Mark { Line, Stem, Marker, RigidSupport, Spring, Hinge } mark = Mark::Line;
    std::string label;
    unsigned colour = 0;
    Box swatch;  // where its mark is drawn
    double textX = 0;
    bool dashed = false;  // a dashed line's
};

// A number as the labels show it: `decimals` decimals, without the sign of
// a value that rounds to zero.
std::string labelNumber(double value, int decimals);

// The largest or smallest value of a series, with its value and place.
struct ExtremeLabel {
    std::string text;  // "1265.7 at 35.0 m"
    unsigned colour = 0;
    double pointX = 0;  // the point it labels
    double pointY = 0;
    Box box;            // the text's background
};

struct DiagramLayout {
    std::vector<std::string> titleLines;  // wrapped, the last shortened with "…" if need be
    double titleTop = 0;
    double titleLineHeight = 0;
    double signTop = 0;                   // the sign convention's line
    Box legend;                           // above the plot, never over the curves
    std::vector<LegendEntry> legendEntries;
    Box plot;                             // the frame of the curves
    double tickLabelTop = 0;              // the x values, under the frame
    double tickLabelBottom = 0;
    double beamY = 0;                     // the beam line; the supports hang under it
    double symbolHeight = 0;              // of a support symbol under the beam line
    double xLabelBaseline = 0;
    // The drawn ranges and their tick steps.
    double xLow = 0;
    double xHigh = 1;
    double yLow = 0;
    double yHigh = 1;
    double xStep = 1;
    double yStep = 1;
    bool positiveDown = false;
    std::vector<ExtremeLabel> extremes;

    double px(double x) const;
    double py(double y) const;
};

// Lays the diagram out in the rectangle (0, 0, width, height).
DiagramLayout layoutDiagram(const Diagram& diagram, double width, double height);

// Draws the diagram into the rectangle (0, 0, width, height) of `cr`.
void drawDiagram(cairo_t* cr, const Diagram& diagram, double width, double height);

// The diagram as a self-contained SVG document and as PNG bytes.
std::string diagramSvg(const Diagram& diagram);
std::string diagramPng(const Diagram& diagram);

// The size diagrams are drawn at, in points (SVG) and pixels (PNG, doubled).
constexpr double kDiagramWidth = 800;
constexpr double kDiagramHeight = 450;
constexpr double kPngScale = 2;

// The colours of the beam's symbols, for whoever checks a drawing.
using drawing::kBeamColour;
using drawing::kSupportColour;

}  // namespace bridge::report
