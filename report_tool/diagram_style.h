#pragma once
// The fonts of the diagrams, shared by their layout and their drawing so that
// text measured in one takes the same room in the other.

#include "drawing/drawing.h"

namespace bridge::report {

constexpr double kTitleFontSize = 15;
constexpr double kSignFontSize = 11;
constexpr double kLegendFontSize = 11;
constexpr double kLabelFontSize = 10;
constexpr double kTickFontSize = 11;
constexpr double kAxisFontSize = 12;
// Half the width of a marker (a diamond at a single point).
constexpr double kMarkerSize = 4.5;

// The fonts every drawing of the suite uses.
using drawing::selectDiagramFont;
using drawing::useDiagramFontOptions;

}  // namespace bridge::report
