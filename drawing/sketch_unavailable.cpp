// A build without cairo: the programs run as ever, but draw no sketch.
#include <stdexcept>

#include "drawing/sketch_model.h"

namespace bridge::drawing {

bool canDrawSketches() { return false; }

std::string sketchSvg(const SketchModel&) { throw std::runtime_error("this build draws no sketches (no cairo)"); }

std::string sketchPng(const SketchModel&) { throw std::runtime_error("this build draws no sketches (no cairo)"); }

void releaseSketchFonts() {}

}  // namespace bridge::drawing
