#pragma once
// What every drawing of the suite shares, with cairo: the fonts and their
// metrics, text placed by its anchor or its ink, the beam's symbols (rigid
// support, spring, hinge) and a drawing turned into SVG or PNG bytes. The
// report tool's diagrams and the programs' sketch of the model draw their
// beams with the same symbols, so a support looks the same in both.

#include <functional>
#include <string>

#include <cairo.h>

namespace bridge::drawing {

// The colours of the beam's symbols, for whoever checks a drawing.
constexpr unsigned kSupportColour = 0x455A64;  // blue-grey: no blend of the text's black
constexpr unsigned kBeamColour = 0x212121;
constexpr double kHingeRadius = 4;

void selectDiagramFont(cairo_t* cr, double size, bool bold = false);
// Unhinted metrics: a text is as wide on a PNG as in the SVG and the PDF.
void useDiagramFontOptions(cairo_t* cr);

// The source colour 0xRRGGBB.
void colour(cairo_t* cr, unsigned rgb, double alpha = 1.0);
// Text placed by its anchor: xAlign 0 left, 0.5 centre, 1 right, of the
// advance; the baseline at y.
void textAt(cairo_t* cr, const std::string& s, double x, double baseline, double xAlign);
// Text placed by its ink: yAlign 0 top, 0.5 middle, 1 bottom.
void inkText(cairo_t* cr, const std::string& s, double x, double y, double xAlign, double yAlign);
// A scratch context to measure text on, with the drawings' metrics.
struct TextMeasure {
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    cairo_surface_t* surface;
    cairo_t* cr;
};

// The support symbols hang from a point (x, y) on the beam line, `height`
// deep: a filled triangle on a ground line, a zigzag on a ground line.
void rigidSupport(cairo_t* cr, double x, double y, double height);
void springSupport(cairo_t* cr, double x, double y, double height);
// An open circle on the beam line: paper inside, the beam's colour around.
void hinge(cairo_t* cr, double x, double y, double radius = kHingeRadius);

// A drawing of width x height points, made by `draw`, as a self-contained
// SVG document, or as PNG bytes at `scale` pixels a point. Throws
// std::runtime_error naming `what` when cairo fails.
using Draw = std::function<void(cairo_t*)>;
std::string svgBytes(double width, double height, const Draw& draw, const std::string& what);
std::string pngBytes(double width, double height, double scale, const Draw& draw, const std::string& what);

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals
// over `span`.
double tickStep(double span, int count);

// A cairo write function that appends to the std::string `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length);

}  // namespace bridge::drawing
