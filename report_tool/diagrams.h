#pragma once
// The report's results as diagrams: per truck the moment and shear
// envelopes, the lane loading moments at the joints, and the moment diagram
// and reactions of the dead load (and of a settlement), with the supports
// marked. The numbers are those the report prints.

#include <string>
#include <vector>

#include <cairo.h>

#include "report_tool/report_model.h"

namespace bridge::report {

struct Series {
    enum class Style { Line, Stems } style = Style::Line;
    std::string label;
    unsigned colour = 0;  // 0xRRGGBB
    std::vector<double> x;
    std::vector<double> y;
};

struct Diagram {
    std::string name;   // file name stem
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<Series> series;
    std::vector<double> supportX;  // m
};

std::vector<Diagram> buildDiagrams(const ParsedReport& report);

// Draws the diagram into the rectangle (0, 0, width, height) of `cr`.
void drawDiagram(cairo_t* cr, const Diagram& diagram, double width, double height);

// The diagram as a self-contained SVG document and as PNG bytes.
std::string diagramSvg(const Diagram& diagram);
std::string diagramPng(const Diagram& diagram);

// The size diagrams are drawn at, in points (SVG) and pixels (PNG, doubled).
constexpr double kDiagramWidth = 800;
constexpr double kDiagramHeight = 450;

}  // namespace bridge::report
