#pragma once
// The sketch of the model (drawing/sketch_model.h) laid out and drawn with
// cairo.

#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "drawing/sketch_model.h"

namespace bridge::drawing {

// Where the sketch's parts stand, in points, from the top down.
struct SketchLayout {
    double width = 0;
    double height = 0;
    double left = 0;    // x of the first joint
    double right = 0;   // x of the last joint
    double xFirst = 0;  // m
    double xLast = 0;

    double px(double x) const { return xLast > xFirst ? left + (x - xFirst) * (right - left) / (xLast - xFirst) : left; }

    struct Label {
        std::string text;
        double x = 0;  // centre
        double y = 0;  // baseline
        double width = 0;
    };
    Label title;  // cut with "…" when too long
    Label subtitle;
    Label source;

    double symmetryTop = 0;  // its name; the dash-dot line runs down from under it
    double pointLoadTop = 0;  // the point loads' arrows start here
    struct LoadRow {
        double lineY = 0;  // the loads' top line; their arrows run 14 points down
        std::vector<SketchModel::PartialLoad> loads;
    };
    std::vector<LoadRow> partialLoadRows;
    double uniformLoadTop = 0;

    double beamY = 0;          // the beam's axis
    double beamHalfWidth = 0;  // of its heaviest member
    std::vector<double> memberHalfWidth;  // each member's, from its inertia against the others'
    double symbolTop = 0;      // the support symbols hang from here
    double symbolHeight = 0;
    double hingeRadius = 0;
    std::vector<double> hingeX;

    std::vector<Label> jointNumbers;  // those shown
    double axisY = 0;                 // the x axis
    std::vector<double> ticks;        // m
    double spanY = 0;                 // the spans' dimension lines
    std::vector<std::pair<double, double>> spanEnds;
    double bandTop = 0;               // the inertia band
    double bandHeight = 0;
    struct BandCell {
        double x0 = 0;
        double x1 = 0;
        unsigned colour = 0;  // its shade between the smallest inertia's and the largest's
    };
    std::vector<BandCell> bandCells;  // each run of joints of one inertia
    double smallestInertia = 0;       // m^4
    double largestInertia = 0;
    std::vector<Label> bandLabels;    // their inertias, where they fit
    std::vector<Label> labels;        // every other text shown, in the small font

    struct TruckRow {
        Label caption;
        double top = 0;
        double baseline = 0;        // the axles' arrows end on it
        std::vector<double> axleX;  // as the axles stand from left to right
        bool toTheBridgesScale = true;
    };
    std::vector<TruckRow> trucks;

    double legendTop = 0;
    struct LegendEntry {
        enum class Mark { none, rigidSupport, spring, hinge, symmetry, deadLoad, axleLoad, shade } mark = Mark::none;
        std::string text;
        double x = 0;      // its mark
        double textX = 0;
        double top = 0;
        unsigned shade = 0;  // of a shade's swatch
    };
    std::vector<LegendEntry> legend;
    double notesTop = 0;
    std::vector<std::string> notes;  // wrapped to the width
};

SketchLayout layoutSketch(const SketchModel& model);
void drawSketch(cairo_t* cr, const SketchModel& model, const SketchLayout& layout);

constexpr double kSketchWidth = 1000;
constexpr double kSketchScale = 2;  // PNG pixels a point

// Colours beside the beam's (drawing.h), for whoever checks a sketch.
constexpr unsigned kDeadLoadColour = 0xB03A2E;
constexpr unsigned kTruckColour = 0x1F5FA8;
constexpr unsigned kSymmetryColour = 0x7D3C98;

}  // namespace bridge::drawing
