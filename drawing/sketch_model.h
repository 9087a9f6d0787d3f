#pragma once
// A sketch of the model an input data file describes, drawn to scale: the
// beam from its first joint to its last, its line weight following the
// moment of inertia, with the joints and their numbers, rigid supports and
// springs (each its own symbol, springs with their constants), hinges as
// open circles, the joint of symmetry, the spans' lengths and an x axis in
// metres; a band with the inertia of each group of joints; the dead loads
// as arrows with their values; then each truck with its axle loads and
// spacings. A model of thousands of joints stays readable: labels that
// would overlap are left out, those of the ends and the supports first
// kept.

#include <string>
#include <vector>

namespace bridge::drawing {

// Everything the sketch shows, in kN and metres; loads downward positive.
struct SketchModel {
    std::string title;     // the input's two title lines
    std::string subtitle;
    std::string source;    // the file and the program that reads it
    std::vector<double> jointX;   // joint j at index j - 1
    std::vector<double> inertia;  // m^4 at each joint, as the analysis takes it (mirrored)

    struct Support {
        int joint = 0;
        bool spring = false;
        double constant = 0;  // kN/m, springs only
    };
    std::vector<Support> supports;

    struct Hinge {
        int member = 0;
        double ratio = 0;  // from the member's start, a fraction of its length
    };
    std::vector<Hinge> hinges;
    int symmetryJoint = 0;  // 0: the structure is not symmetrical

    bool deadLoad = false;     // the dead load below is analysed
    double uniformLoad = 0;    // kN/m on every member
    struct PointLoad {
        double x = 0;     // m
        double load = 0;  // kN
    };
    std::vector<PointLoad> pointLoads;  // joint loads and concentrated member loads
    struct PartialLoad {
        double start = 0;  // m
        double end = 0;
        double intensity = 0;  // kN/m
    };
    std::vector<PartialLoad> partialLoads;

    struct Truck {
        std::string name;
        bool leftToRight = true;
        std::vector<double> loads;     // kN, from the front axle to the rear, as the file lists them
        std::vector<double> spacings;  // m, from each axle to the next, front to rear
    };
    std::vector<Truck> trucks;

    std::vector<std::string> notes;  // lines under the drawing (the other loadings, the analyses)
};

// The sketch as a self-contained SVG document or as PNG bytes (two pixels
// a point). Throws std::runtime_error when it cannot be drawn.
std::string sketchSvg(const SketchModel& model);
std::string sketchPng(const SketchModel& model);
// The font caches cairo and fontconfig keep for the process, released once
// a program has drawn its sketch, so that a leak checker sees only real
// leaks.
void releaseSketchFonts();

}  // namespace bridge::drawing
