// The sketch of each shipped example (examples/*.dat, docs/examples/*.dat)
// as the program draws it (--check FILE --sketch FILE.png), checked on its
// pixels: rigid supports, springs and hinges each its own symbol at the
// places the model puts them, the joint of symmetry, the dead loads and
// the trucks' axles; the model the sketch is drawn from against the
// examples' own explanations; and a model of more than a thousand joints
// whose labels stay apart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/model_sketch.h"
#include "example_files.h"
#include "png_pixels.h"

namespace bridge {
namespace {

using namespace examples;
using drawing::SketchLayout;
using drawing::SketchModel;
using pixel_test::PixelCount;
using pixel_test::pixelsNear;

struct SketchRun {
    int status = -1;
    std::string console;
    std::string png;
};

// `program` --check NAME --sketch sketch.png in a folder of its own holding
// `content` under the file's own name (the sketch names it).
SketchRun drawSketch(Program program, const std::string& name, const std::string& content) {
    std::string dir = ::testing::TempDir() + "example_sketch_XXXXXX";
    SketchRun run;
    if (::mkdtemp(dir.data()) == nullptr) return run;
    std::ofstream(fs::path(dir) / name, std::ios::binary) << content;
    const std::string command = "cd '" + dir + "' && '" + kBin + "/" + programName(program) + "' --check '" + name +
                                "' --sketch sketch.png --quiet > console.txt 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.console = readFile(fs::path(dir) / "console.txt");
    run.png = readFile(fs::path(dir) / "sketch.png");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

// The PNG as an image, and where the sketch's parts stand in its pixels.
struct Drawn {
    Drawn(const std::string& png, const SketchModel& model)
        : image(pixel_test::pngImage(png)), layout(drawing::layoutSketch(model)) {}
    ~Drawn() { cairo_surface_destroy(image); }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    static int pixel(double points) { return static_cast<int>(std::lround(points * drawing::kSketchScale)); }
    PixelCount count(unsigned rgb, int tolerance, double top, double bottom, double left, double right) const {
        return pixelsNear(image, rgb, tolerance, pixel(top), pixel(bottom), pixel(left), pixel(right));
    }
    // The share of a box's pixels in a colour.
    double share(unsigned rgb, int tolerance, double top, double bottom, double left, double right) const {
        const double area = static_cast<double>((pixel(bottom) - pixel(top)) * (pixel(right) - pixel(left)));
        return static_cast<double>(count(rgb, tolerance, top, bottom, left, right).count) / area;
    }

    cairo_surface_t* image;
    SketchLayout layout;
};

double metres(const BridgeModel& model, int joint) { return static_cast<double>(model.jointX(joint)); }

// The symbols of the model, each at its place: ORVALDA1's model is in
// metres after the reading (ORVALDA2's change of units), ORVALDB's always.
void expectSymbolsWhereTheModelPutsThem(const Drawn& d, const BridgeModel& model, const std::string& name) {
    const SketchLayout& l = d.layout;
    const double h = l.symbolHeight;
    // The ends of the bridge at the ends of the beam (the coordinates came
    // back from feet: a few units of their last place apart).
    EXPECT_NEAR(l.px(metres(model, 1)), l.left, 1e-3) << name;
    EXPECT_NEAR(l.px(metres(model, model.jointCount)), l.right, 1e-3) << name;
    for (int j = 1; j <= model.jointCount; ++j) {
        const bool spring = model.springStiffness(2 * j - 1) > 0.0f;
        if (model.supportFlag(j) == 0 && !spring) continue;
        // A rigid support is a filled triangle, a spring a thin zigzag: the
        // middle of a rigid symbol is mostly ink, of a spring mostly paper.
        const double sx = l.px(metres(model, j));
        const double ink = d.share(drawing::kSupportColour, 40, l.symbolTop + 0.35 * h, l.symbolTop + 0.75 * h,
                                   sx - 0.3 * h, sx + 0.3 * h);
        if (spring) {
            EXPECT_LT(ink, 0.5) << name << ": the spring at joint " << j;
            EXPECT_GT(ink, 0.05) << name << ": the spring at joint " << j << " is drawn";
        } else {
            EXPECT_GT(ink, 0.8) << name << ": the rigid support at joint " << j;
        }
    }
    for (int i = 1; i <= model.hingeCount; ++i) {
        const int m = model.hingeMember(i);
        const double x = metres(model, m) + model.hingeRatio(i) * (metres(model, m + 1) - metres(model, m));
        const double hx = l.px(x);
        // Open: paper in its middle, where the beam would be ink, and the
        // ring in the beam's colour around it.
        EXPECT_EQ(d.count(0xFFFFFF, 30, l.beamY - 1, l.beamY + 1, hx - 1, hx + 1).count, 16u)
            << name << ": the hinge of member " << m << " is open";
        const double r = l.hingeRadius;
        EXPECT_GT(d.count(drawing::kBeamColour, 60, l.beamY - r - 1, l.beamY - r + 1, hx - 1, hx + 1).count, 2u)
            << name << ": the hinge's ring";
    }
    // Where there is no hinge and no joint, the beam is solid: the middle
    // of each member clear of the hinges' circles.
    for (int m = 1; m < model.jointCount; ++m) {
        const double mx = l.px((metres(model, m) + metres(model, m + 1)) / 2);
        const bool nearHinge = std::any_of(l.hingeX.begin(), l.hingeX.end(),
                                           [&](double hx) { return std::fabs(hx - mx) < l.hingeRadius + 2; });
        if (nearHinge) continue;
        EXPECT_EQ(d.count(0xFFFFFF, 30, l.beamY - 1, l.beamY + 1, std::max(mx - 1, l.left), std::min(mx + 1, l.right))
                      .count,
                  0u)
            << name << ": member " << m << " is drawn solid";
    }
    if (model.symmetryJoint != model.jointCount) {
        const double sx = l.px(metres(model, model.symmetryJoint));
        EXPECT_GT(d.count(drawing::kSymmetryColour, 50, l.symmetryTop + 12, l.beamY - l.beamHalfWidth, sx - 1.5, sx + 1.5)
                      .count,
                  20u)
            << name << ": the joint of symmetry's line";
    }
}

// The dead loads' arrows at their places above the beam, and the trucks'
// axles in their rows.
void expectLoadsWhereTheSketchModelPutsThem(const Drawn& d, const SketchModel& sketch, const std::string& name) {
    const SketchLayout& l = d.layout;
    for (const SketchModel::PointLoad& load : sketch.pointLoads) {
        const double x = l.px(load.x);
        EXPECT_GT(d.count(drawing::kDeadLoadColour, 50, l.pointLoadTop + 2, l.uniformLoadTop - 2, x - 1.5, x + 1.5).count,
                  20u)
            << name << ": the point load at " << load.x << " m";
    }
    if (sketch.deadLoad && sketch.uniformLoad != 0) {
        EXPECT_GT(d.count(drawing::kDeadLoadColour, 50, l.uniformLoadTop - 1, l.uniformLoadTop + 1, l.left, l.right).count,
                  static_cast<std::size_t>(Drawn::pixel(l.right - l.left)))
            << name << ": the load on every member runs from end to end";
    }
    ASSERT_EQ(l.trucks.size(), sketch.trucks.size()) << name;
    for (std::size_t t = 0; t < l.trucks.size(); ++t) {
        const SketchLayout::TruckRow& row = l.trucks[t];
        ASSERT_EQ(row.axleX.size(), sketch.trucks[t].loads.size()) << name;
        for (const double ax : row.axleX) {
            EXPECT_GT(d.count(drawing::kTruckColour, 50, row.top + 34, row.baseline - 8, ax - 1.5, ax + 1.5).count, 20u)
                << name << ": an axle of truck " << t + 1;
        }
    }
}

TEST(ExampleSketches, EachShowsItsSupportsSpringsHingesLoadsAndTrucksWhereTheModelPutsThem) {
    for (const fs::path& file : allExampleFiles()) {
        const std::optional<Program> program = programOf(file);
        if (!program) continue;
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const SketchRun run = drawSketch(*program, name, readFile(file));
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(run.console, "");
        // The reading the program draws from, in this process: its sketch is
        // the file the program wrote, byte for byte, so its layout is the
        // PNG's.
        Reading reading = readAs(*program, file);
        reading.sketch.source = name + ", as " + programName(*program) + " reads it";
        ASSERT_EQ(drawing::sketchPng(reading.sketch), run.png) << "the in-process sketch is not the program's";
        const Drawn drawn(run.png, reading.sketch);
        expectSymbolsWhereTheModelPutsThem(drawn, reading.model, name);
        expectLoadsWhereTheSketchModelPutsThem(drawn, reading.sketch, name);
    }
}

// The model the sketches of the reference's complete examples are drawn
// from, against what docs/input-format.md's tables say of them.
TEST(ExampleSketches, TheirModelsAreTheExamplesOwn) {
    struct Support {
        int joint;
        double x;
        bool spring;
        double constant;
        bool operator==(const Support&) const = default;
    };
    struct Expected {
        std::vector<Support> supports;
        std::vector<double> hingeX;
        int symmetryJoint;
        std::vector<double> pointLoadX;  // dead load: joint loads, then concentrated member loads
        std::size_t trucks;
    };
    const std::map<std::string, Expected> expected = {
        // Riverside: joints 6 m apart to joint 10 (54 m), joint 11 at 60 m;
        // springs of 400000 kN/m at 1 and 11, piers at 4 (18 m) and 8
        // (42 m); symmetry about joint 6; 50 kN at joint 6 (30 m) and 100 kN
        // on member 2 (6 to 12 m) at 2.5 m: 8.5 m.
        {"riverside_road_bridge.dat",
         {{{1, 0, true, 400000}, {4, 18, false, 0}, {8, 42, false, 0}, {11, 60, true, 400000}}, {}, 6, {30, 8.5}, 2}},
        // Mill Lane: joints 4 m apart, supports 1, 4, 9, 12 (0, 12, 32,
        // 44 m), hinges at the middle of members 5 (16-20 m) and 7 (24-28 m).
        {"mill_lane_overbridge.dat",
         {{{1, 0, false, 0}, {4, 12, false, 0}, {9, 32, false, 0}, {12, 44, false, 0}}, {18, 26}, 0, {}, 1}},
    };
    for (const fs::path& file : allExampleFiles()) {
        const auto it = expected.find(file.filename().string());
        if (it == expected.end()) continue;
        SCOPED_TRACE(file.filename().string());
        const std::optional<Program> program = programOf(file);
        ASSERT_TRUE(program);
        const SketchModel sketch = readAs(*program, file).sketch;
        const Expected& e = it->second;
        std::vector<Support> supports;
        for (const SketchModel::Support& s : sketch.supports) {
            supports.push_back({s.joint, std::round(sketch.jointX[static_cast<std::size_t>(s.joint - 1)] * 1000) / 1000,
                                s.spring, std::round(s.constant)});
        }
        EXPECT_EQ(supports, e.supports);
        std::vector<double> hingeX;
        for (const SketchModel::Hinge& h : sketch.hinges) {
            const double a = sketch.jointX[static_cast<std::size_t>(h.member - 1)];
            const double b = sketch.jointX[static_cast<std::size_t>(h.member)];
            hingeX.push_back(std::round((a + h.ratio * (b - a)) * 1000) / 1000);
        }
        EXPECT_EQ(hingeX, e.hingeX);
        EXPECT_EQ(sketch.symmetryJoint, e.symmetryJoint);
        std::vector<double> loadX;
        for (const SketchModel::PointLoad& load : sketch.pointLoads) loadX.push_back(std::round(load.x * 1000) / 1000);
        EXPECT_EQ(loadX, e.pointLoadX);
        EXPECT_EQ(sketch.trucks.size(), e.trucks);
    }
}

// A viaduct of 1201 joints 0.5 m apart (600 m), supports every 50 joints,
// springs at both ends, two hinges: about 1.5 points a joint on the page.
std::string longViaduct() {
    std::string file = "LONG VIADUCT OF 1201 JOINTS\nTWENTY-FOUR SPANS OF 25 M\n1201,2,25,2,1\nSYMMETRY JOINT,1201\n"
                       "LANE LOADING,N\nDEAD LOAD,N\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,0\n"
                       "COORDINATE LINES,1\n1201,1,0,0.5\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,2\n"
                       "1,1201,0.3\n500,700,0.45\n\"HINGES: MEMBER, RATIO\"\n130,0.5\n1070,0.25\nSUPPORTS\n";
    for (int j = 1; j <= 1201; j += 50) file += std::to_string(j) + "\n";
    file += "SPRINGS\n1,300000\n1201,300000\n\"HS20-44 TRUCK\",3\nLR\n35.6\n142.3\n142.3\n4.27\n4.27\n";
    return file;
}

TEST(ExampleSketches, AModelOfOverAThousandJointsKeepsItsLabelsApart) {
    const SketchRun run = drawSketch(Program::A, "viaduct.dat", longViaduct());
    ASSERT_EQ(run.status, 0) << run.console;
    std::string dir = ::testing::TempDir() + "viaduct_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const fs::path file = fs::path(dir) / "viaduct.dat";
    std::ofstream(file, std::ios::binary) << longViaduct();
    Reading reading = readAs(Program::A, file);
    fs::remove_all(dir);
    reading.sketch.source = "viaduct.dat, as ORVALDA1 reads it";
    ASSERT_EQ(drawing::sketchPng(reading.sketch), run.png);
    const Drawn drawn(run.png, reading.sketch);
    const std::vector<SketchLayout::Label>& numbers = drawn.layout.jointNumbers;
    // Fewer numbers than joints, none over another, the two ends among them.
    EXPECT_LT(numbers.size(), 100u);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t k = i + 1; k < numbers.size(); ++k) {
            const double apart = std::fabs(numbers[i].x - numbers[k].x);
            EXPECT_GE(apart, (numbers[i].width + numbers[k].width) / 2) << numbers[i].text << " and " << numbers[k].text;
        }
    }
    const auto shown = [&](const std::string& text) {
        return std::any_of(numbers.begin(), numbers.end(), [&](const auto& label) { return label.text == text; });
    };
    EXPECT_TRUE(shown("1"));
    EXPECT_TRUE(shown("1201"));
    // The supports, 25 points apart, have their numbers: joint 51 at 25 m.
    EXPECT_TRUE(shown("51"));
    expectSymbolsWhereTheModelPutsThem(drawn, reading.model, "viaduct.dat");
}

}  // namespace
}  // namespace bridge
