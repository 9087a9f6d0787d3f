// The sketch of the model: laid out from the top down (titles, the joint of
// symmetry, the dead loads, the beam with its supports and hinges, the
// joint numbers and spring constants, the x axis, the spans, the inertia
// band, the trucks, the legend, the notes), then drawn from that layout.
#include "drawing/model_sketch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "common/plain_number.h"
#include "drawing/drawing.h"
#include "drawing/text_fit.h"

namespace bridge::drawing {

namespace {

constexpr double kSide = 64;          // left and right of the beam: room for the end labels
constexpr double kTitleSize = 15;
constexpr double kSubtitleSize = 11;
constexpr double kTextSize = 9.5;
constexpr double kSmallSize = 8.5;
constexpr double kThinnest = 2.5;     // the beam's line weight at the smallest inertia
constexpr double kHeaviest = 8;       // and at the largest
constexpr double kSymbolHeight = 16;  // of a support's symbol, where the supports stand apart
constexpr double kSmallestSymbol = 7;
constexpr double kLabelGap = 4;       // between two labels of one row
constexpr double kMinTruckSpacing = 48;  // points between two axles drawn to the bridge's scale
constexpr double kNoteLine = 14;

constexpr unsigned kTextColour = 0x000000;
// The inertia band runs from the smallest inertia's shade to the largest's.
constexpr unsigned kLightestBand = 0xEEF2F7;
constexpr unsigned kDarkestBand = 0x9FB3C8;
constexpr unsigned kDimensionColour = 0x555555;

// Text measured in the sketch's fonts.
class Measure {
public:
    // The font is selected on every call because all measurements share one context, which still
    // holds the size and weight of the call before.
    double width(const std::string& text, double size, bool bold = false) {
        selectDiagramFont(m_.cr, size, bold);
        return textWidth(m_.cr, text);
    }
    // The text, cut with "…" to `room`.
    std::string fitted(const std::string& text, double size, bool bold, double room) {
        selectDiagramFont(m_.cr, size, bold);
        return shortened(m_.cr, text, room);
    }
    std::vector<std::string> lines(const std::string& text, double size, double room) {
        selectDiagramFont(m_.cr, size);
        return wrapped(m_.cr, text, room, text.size() + 1);
    }

private:
    TextMeasure m_;
};

// The labels of one row, each kept only where it overlaps none kept before.
class Row {
public:
    // Earlier calls have priority, so callers offer their most important labels first. With 10 to
    // 30 kept, a label from 33 is refused because it starts less than 4 points after 30; one from
    // 34 is kept. A refused label leaves no trace in the row.
    bool take(double x0, double x1) {
        for (const auto& [a, b] : taken_) {
            if (x0 < b + kLabelGap && a < x1 + kLabelGap) return false;
        }
        taken_.emplace_back(x0, x1);
        return true;
    }

private:
    std::vector<std::pair<double, double>> taken_;
};

// The smallest of 1, 2, 5, 10, 20, 50, ... at least `least`.
int roundStep(double least) {
    // Tries the steps in rising order, so the first one that is large enough is the smallest: 12
    // passes over 1, 2, 5 and 10 and gives 20. Anything up to 1 gives 1.
    for (int power = 1;; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            if (factor * power >= least) return factor * power;
        }
    }
}

// Mixes the red, green and blue channels one by one. `share` must lie in 0 to 1, or a channel
// would leave its 8 bits and spill into its neighbour. From 0xEE (238) to 0x9F (159) a share of
// 0.25 gives 218.25, rounded to 218.
unsigned blend(unsigned from, unsigned to, double share) {
    unsigned rgb = 0;
    for (const int shift : {16, 8, 0}) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        rgb |= static_cast<unsigned>(std::lround(a + (b - a) * share)) << shift;
    }
    return rgb;
}

// Joint numbers start at 1, the vector at 0; `joint` must be in 1 to the number of joints, as
// nothing is checked here.
double jointX(const SketchModel& model, int joint) { return model.jointX[static_cast<std::size_t>(joint - 1)]; }

struct Span {
    int first = 0;  // joints
    int last = 0;
};

// The spans: between neighbouring supports, and the overhangs beyond the
// first and the last.
std::vector<Span> spansOf(const SketchModel& model) {
    std::vector<int> joints;
    for (const SketchModel::Support& s : model.supports) joints.push_back(s.joint);
    std::sort(joints.begin(), joints.end());
    // Two supports at one joint would otherwise make a span of no length. Supports at joints 3 and
    // 8 of 10 give the spans 1-3, 3-8 and 8-10; without supports the whole beam is one span.
    joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
    const int last = static_cast<int>(model.jointX.size());
    if (joints.empty() || joints.front() != 1) joints.insert(joints.begin(), 1);
    if (joints.back() != last) joints.push_back(last);
    std::vector<Span> spans;
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) spans.push_back({joints[i], joints[i + 1]});
    return spans;
}

// Each member's half line weight from its inertia, the average of its joints'.
std::vector<double> memberHalfWidths(const SketchModel& model) {
    std::vector<double> inertia;
    for (std::size_t m = 0; m + 1 < model.jointX.size(); ++m) {
        inertia.push_back((model.inertia[m] + model.inertia[m + 1]) / 2);
    }
    std::vector<double> half;
    // Fewer than two joints make no member, and the iterators found below would then point at
    // nothing.
    if (inertia.empty()) return half;
    const auto [low, high] = std::minmax_element(inertia.begin(), inertia.end());
    for (const double i : inertia) {
        // Joint inertias 1, 1 and 3 give member averages 1 and 2, so shares 0 and 1 and half
        // widths 1.25 and 4. When all averages are equal the division would be by zero, so the
        // middle weight is taken.
        const double share = *high > *low ? (i - *low) / (*high - *low) : 0.5;
        half.push_back((kThinnest + share * (kHeaviest - kThinnest)) / 2);
    }
    return half;
}

// Rows of partial loads that do not overlap along the beam.
std::vector<std::vector<SketchModel::PartialLoad>> stackPartialLoads(const SketchModel& model) {
    std::vector<SketchModel::PartialLoad> loads = model.partialLoads;
    // With the loads in order of start, the last load of a row is also the one that reaches
    // furthest right, so comparing with r.back() is enough. The stable sort keeps loads of equal
    // start in the model's order.
    std::stable_sort(loads.begin(), loads.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<std::vector<SketchModel::PartialLoad>> rows;
    for (const auto& load : loads) {
        // The first row that is free takes the load, and touching ends count as overlap. Loads
        // 0-10, 5-12, 10-15 and 11-20 need three rows: the third meets 10 in row one and 12 in row
        // two, while the fourth goes back to row one.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.back().end < load.start; });
        if (row == rows.end()) {
            rows.push_back({load});
        } else {
            row->push_back(load);
        }
    }
    return rows;
}

// The axles of a truck as they stand on the road from left to right, their
// distances from the leftmost and their loads: a truck moving left to right
// has its front axle rightmost.
struct Axles {
    std::vector<double> at;
    std::vector<double> loads;
};

// The truck's lists run from the front axle backwards. Loads 35, 145, 145 with spacings 4 and 9,
// moving left to right, become 145, 145, 35 at 0, 9 and 13; moving right to left the order stays,
// at 0, 4 and 13.
Axles axlesFromLeft(const SketchModel::Truck& truck) {
    Axles axles{{0}, truck.loads};
    std::vector<double> spacings = truck.spacings;
    if (truck.leftToRight) {
        std::reverse(axles.loads.begin(), axles.loads.end());
        std::reverse(spacings.begin(), spacings.end());
    }
    for (const double s : spacings) axles.at.push_back(axles.at.back() + s);
    // One position per load, since the callers use the same index for both lists. A truck without
    // loads ends up without positions too.
    axles.at.resize(axles.loads.size());
    return axles;
}

// Builds a SketchLayout in one pass down the page, in points with y growing downwards. Each step
// takes the y where it may start, appends its texts and coordinates to l_, and returns the y where
// the next may start. An instance serves for one run, because the steps append and do not clear;
// the model is held by reference and must outlive it.
class Layouter {
public:
    explicit Layouter(const SketchModel& model) : model_(model) {}

    SketchLayout run() {
        l_.width = kSketchWidth;
        l_.left = kSide;
        l_.right = kSketchWidth - kSide;
        // A model without joints gets the range 0 to 1, so the range is not empty.
        l_.xFirst = model_.jointX.empty() ? 0 : model_.jointX.front();
        l_.xLast = model_.jointX.empty() ? 1 : model_.jointX.back();
        // The order of the steps is the order on the page, and some later steps read what earlier
        // ones stored: the legend prints the smallest and largest inertia that band found.
        double y = heading();
        y = loads(y);
        y = beam(y);
        y = jointRows(y);
        y = axis(y);
        y = spans(y);
        y = band(y);
        y = trucks(y);
        l_.legendTop = y + 6;
        l_.notesTop = legend(l_.legendTop);
        notes();
        // The height can be set only now that the notes are wrapped and their lines counted. Each
        // line takes 14 points, with 10 left below.
        l_.height = std::ceil(l_.notesTop + kNoteLine * static_cast<double>(l_.notes.size()) + 10);
        return l_;
    }

private:
    // Queues a text that drawTexts later centres on cx in kSmallSize. Whoever tests whether such a
    // text fits must therefore measure it in that size.
    void label(const std::string& text, double cx, double baseline) { l_.labels.push_back({text, cx, baseline}); }

    double heading() {
        // Each heading text is cut to a single line with 20 points of margin on either side, so
        // the baselines and the returned 68 can be fixed whatever the texts' lengths.
        const double room = kSketchWidth - 40;
        l_.title = {m_.fitted(model_.title, kTitleSize, true, room), kSketchWidth / 2, 10 + kTitleSize};
        l_.subtitle = {m_.fitted(model_.subtitle, kSubtitleSize, false, room), kSketchWidth / 2, 30 + kSubtitleSize};
        l_.source = {m_.fitted(model_.source, kTextSize, false, room), kSketchWidth / 2, 47 + kTextSize};
        return 68;
    }

    // The joint of symmetry's name, then the loads down to the beam's top.
    double loads(double y) {
        if (model_.symmetryJoint > 0) {
            l_.symmetryTop = y;
            y += 16;
        }
        if (!model_.pointLoads.empty()) {
            // The arrows start under their labels and run down to the beam, through the rows of
            // distributed loads laid out below. A load whose label finds no room still gets its
            // arrow, because drawLoads goes by the model and not by the labels.
            l_.pointLoadTop = y + 13;
            Row row;
            for (const SketchModel::PointLoad& load : model_.pointLoads) {
                const std::string text = plainNumber(load.load) + " kN";
                const double w = m_.width(text, kSmallSize);
                const double cx = l_.px(load.x);
                if (row.take(cx - w / 2, cx + w / 2)) label(text, cx, y + 10);
            }
            y += 20;
        }
        for (const auto& loadsOfRow : stackPartialLoads(model_)) {
            Row row;
            for (const SketchModel::PartialLoad& load : loadsOfRow) {
                const std::string text = plainNumber(load.intensity) + " kN/m";
                const double w = m_.width(text, kSmallSize);
                // The label is centred over its load; two loads of one row can be so short that
                // only the first keeps its label.
                const double cx = (l_.px(load.start) + l_.px(load.end)) / 2;
                if (row.take(cx - w / 2, cx + w / 2)) label(text, cx, y + 9);
            }
            // The load's top line is at y + 12 and drawLoads ends its arrows 14 below it, at y +
            // 26, which leaves 2 points to the next row.
            l_.partialLoadRows.push_back({y + 12, loadsOfRow});
            y += 28;
        }
        // drawLoads tests the same condition before it reads uniformLoadTop, so the two must be
        // changed together.
        if (model_.deadLoad && model_.uniformLoad != 0) {
            const std::string text = plainNumber(model_.uniformLoad) + " kN/m on every member";
            label(text, l_.left + m_.width(text, kSmallSize) / 2, y + 9);
            l_.uniformLoadTop = y + 12;
            y += 30;
        }
        return y + 6;
    }

    // The beam's axis and the symbols on and under it.
    double beam(double y) {
        l_.memberHalfWidth = memberHalfWidths(model_);
        // The heaviest possible half weight is used whatever the members' own weights are, so the
        // symbols start at one level and loads stop at one level along the whole beam.
        l_.beamHalfWidth = kHeaviest / 2;
        l_.beamY = y + l_.beamHalfWidth;
        l_.symbolTop = l_.beamY + l_.beamHalfWidth;
        // Supports closer than their symbols are wide get smaller symbols.
        const double gap = supportGap();
        // A symbol's ground line is 1.5 times its height wide, so dividing by 1.6 leaves a little
        // air: a gap of 16 points gives height 10 and a ground line of 15. The clamp keeps the
        // height in 7 to 16, so very close supports can still overlap.
        l_.symbolHeight = std::clamp(gap / 1.6, kSmallestSymbol, kSymbolHeight);
        // The circle must reach beyond the thickest beam, whose half weight is 4, to be seen as a
        // circle: the radius becomes 6.
        l_.hingeRadius = std::max(kHingeRadius, l_.beamHalfWidth + 2);
        for (const SketchModel::Hinge& h : model_.hinges) {
            const double start = jointX(model_, h.member);
            const double end = jointX(model_, h.member + 1);
            // The ratio is the share of the member's length from its start joint: 0.25 on a member
            // from 10 to 18 m puts the hinge at 12 m.
            l_.hingeX.push_back(l_.px(start + h.ratio * (end - start)));
        }
        return l_.symbolTop + l_.symbolHeight;
    }

    // The smallest distance between two supports, in points.
    double supportGap() const {
        std::vector<double> at;
        for (const SketchModel::Support& s : model_.supports) at.push_back(l_.px(jointX(model_, s.joint)));
        std::sort(at.begin(), at.end());
        // Starting from the beam's full width gives models with no support or just one a gap that
        // hinders nothing. Two supports at one joint give 0.
        double gap = l_.right - l_.left;
        for (std::size_t i = 1; i < at.size(); ++i) gap = std::min(gap, at[i] - at[i - 1]);
        return gap;
    }

    // The joint numbers: the ends and the joint of symmetry first, the
    // supports next where all their numbers fit, then every joint whose
    // number is a multiple of a round step wide enough for the labels at
    // the joints' closest spacing; under them the spring constants.
    double jointRows(double y) {
        const int joints = static_cast<int>(model_.jointX.size());
        // The order of this list is the order of priority, since each number drawn blocks its
        // surroundings in the row. The ends come first and are therefore not lost to a neighbour.
        std::vector<int> order;
        if (joints > 0) order = {1, joints};
        if (model_.symmetryJoint > 0) order.push_back(model_.symmetryJoint);
        // The last joint's number stands for the widest one, with the gap to the next label
        // included.
        const double widest = m_.width(std::to_string(joints), kTextSize) + kLabelGap;
        if (supportGap() >= widest) {
            for (const SketchModel::Support& s : model_.supports) order.push_back(s.joint);
        }
        double closest = l_.right - l_.left;
        for (int j = 1; j < joints; ++j) closest = std::min(closest, l_.px(jointX(model_, j + 1)) - l_.px(jointX(model_, j)));
        // With labels 16 points wide and joints 5 points apart the ratio is 3.2, so every 5th
        // joint is offered. Joints that coincide would divide by zero; the step is then the joint
        // count, and the loop below adds nothing.
        const int step = closest > 0 ? roundStep(widest / closest) : joints;
        for (int j = step; j < joints; j += step) order.push_back(j);
        Row row;
        // One place more than there are joints, so that the joint number itself is the index.
        std::vector<bool> shown(static_cast<std::size_t>(joints) + 1, false);
        for (const int j : order) {
            // A joint can be in the list as an end, as a support and as a multiple of the step;
            // once drawn it is passed over.
            if (shown[static_cast<std::size_t>(j)]) continue;
            const std::string text = std::to_string(j);
            const double w = m_.width(text, kTextSize);
            const double cx = l_.px(jointX(model_, j));
            if (!row.take(cx - w / 2, cx + w / 2)) continue;
            shown[static_cast<std::size_t>(j)] = true;
            l_.jointNumbers.push_back({text, cx, y + 12, w});
        }
        y += 16;
        bool springs = false;
        Row springRow;
        for (const SketchModel::Support& s : model_.supports) {
            if (!s.spring) continue;
            springs = true;
            const std::string text = "k " + plainNumber(s.constant) + " kN/m";
            const double w = m_.width(text, kSmallSize);
            // Kept on the page at the ends of the bridge.
            const double cx = std::clamp(l_.px(jointX(model_, s.joint)), w / 2 + 4, kSketchWidth - w / 2 - 4);
            if (springRow.take(cx - w / 2, cx + w / 2)) label(text, cx, y + 10);
        }
        // The row's height is taken as soon as there is one spring, even where some constants
        // found no room.
        return springs ? y + 14 : y;
    }

    // The x axis in metres, its ticks as many as their values leave room for.
    double axis(double y) {
        l_.axisY = y + 6;
        const double span = l_.xLast - l_.xFirst;
        // A beam of no length has no ticks, and tickStep could not take its logarithm. The height
        // returned is the same as with ticks, so the parts below keep their distances.
        if (span <= 0) return y + 28;
        const double widest = m_.width(plainNumber(l_.xLast), kSmallSize) + 24;
        // The last x is taken as the measure of a tick label, with 24 points of air. The count
        // stays in 1 to 10, and tickStep rounds the step up from there.
        const int count = std::clamp(static_cast<int>((l_.right - l_.left) / widest), 1, 10);
        const double step = tickStep(span, count);
        // Starts at the first multiple of the step inside the beam. The small tolerances keep a
        // tick that rounding puts just outside either end: without them a beam from 0 to 30 in
        // steps of 5 could lose its 30 to the repeated additions.
        for (double v = std::ceil(l_.xFirst / step - 1e-9) * step; v <= l_.xLast + step * 1e-6; v += step) {
            l_.ticks.push_back(v);
            label(plainNumber(v), l_.px(v), l_.axisY + 15);
        }
        label("m", l_.right + 14, l_.axisY + 4);
        return y + 28;
    }

    // Each span's length under it, where it fits.
    double spans(double y) {
        l_.spanY = y + 12;
        for (const Span& s : spansOf(model_)) {
            const double a = l_.px(jointX(model_, s.first));
            const double b = l_.px(jointX(model_, s.last));
            // The ends are kept even when the length has no room; the label needs 4 points of air
            // on each side, and drawRulers decides separately whether the line itself is drawn.
            l_.spanEnds.emplace_back(a, b);
            const std::string text = plainNumber(jointX(model_, s.last) - jointX(model_, s.first)) + " m";
            if (m_.width(text, kSmallSize) + 8 <= b - a) label(text, (a + b) / 2, l_.spanY - 3);
        }
        return y + 20;
    }

    // Runs of joints of one inertia, each its cell of the band: from half way
    // to the joint before it to half way to the joint after.
    double band(double y) {
        l_.bandTop = y + 4;
        l_.bandHeight = 16;
        const int joints = static_cast<int>(model_.jointX.size());
        // Joints at 0, 10 and 20 m have cells 0-5, 5-15 and 15-20, so the outer joints get half a
        // cell. Asking for the joint after the last gives the beam's right end, which closes the
        // last run.
        auto edge = [&](int j) {  // left edge of joint j's cell
            if (j <= 1) return l_.px(l_.xFirst);
            if (j > joints) return l_.px(l_.xLast);
            return l_.px((jointX(model_, j - 1) + jointX(model_, j)) / 2);
        };
        const auto inertia = [&](int j) { return model_.inertia[static_cast<std::size_t>(j - 1)]; };
        const auto [low, high] = std::minmax_element(model_.inertia.begin(), model_.inertia.end());
        // Without joints the iterators point at nothing and must not be read; the loop below does
        // not run then either.
        l_.smallestInertia = joints > 0 ? *low : 0;
        l_.largestInertia = joints > 0 ? *high : 0;
        for (int a = 1; a <= joints;) {
            // b moves on to the last joint of the run that starts at a. Inertias are compared
            // exactly, so values that differ in their last digit form separate cells.
            int b = a;
            while (b < joints && inertia(b + 1) == inertia(a)) ++b;
            const double x0 = edge(a);
            const double x1 = edge(b + 1);
            // A beam of one inertia would divide by zero here, and gets a light shade a quarter of
            // the way along the scale.
            const double share = *high > *low ? (inertia(a) - *low) / (*high - *low) : 0.25;
            l_.bandCells.push_back({x0, x1, blend(kLightestBand, kDarkestBand, share)});
            const std::string text = plainNumber(inertia(a)) + " m⁴";
            if (m_.width(text, kSmallSize) + 6 <= x1 - x0) l_.bandLabels.push_back({text, (x0 + x1) / 2, l_.bandTop + 11.5});
            a = b + 1;
        }
        l_.bandLabels.push_back({"I", l_.left - 12, l_.bandTop + 11.5});
        return l_.bandTop + l_.bandHeight + 10;
    }

    // Each truck in a row of its own, to the bridge's scale where its axles
    // stand far enough apart there and it fits, else to a scale of its own.
    double trucks(double y) {
        const double room = l_.right - l_.left;
        // Points per metre along the beam; a beam of no length gets 1 to avoid dividing by zero.
        const double bridgeScale = l_.xLast > l_.xFirst ? room / (l_.xLast - l_.xFirst) : 1;
        int ordinal = 0;
        for (const SketchModel::Truck& truck : model_.trucks) {
            ++ordinal;
            SketchLayout::TruckRow row;
            row.top = y;
            const Axles axles = axlesFromLeft(truck);
            const double length = axles.at.empty() ? 0 : axles.at.back();
            // Starting from the whole length covers the truck with two axles, whose only spacing
            // is its length, and the single axle, where both are 0.
            double smallest = length;
            for (std::size_t i = 1; i < axles.at.size(); ++i) smallest = std::min(smallest, axles.at[i] - axles.at[i - 1]);
            double scale = bridgeScale;
            if (length * scale > room || (axles.at.size() > 1 && smallest * scale < kMinTruckSpacing)) {
                // The scale is raised until the closest axles stand 48 points apart, but no
                // further than the row's room. With 600 points for a 200 m bridge the scale is 3;
                // axles 4 m apart would stand 12 points apart, so it becomes 12, which a truck of
                // 13 m fits at 156 points. The 1e-6 keeps a spacing of 0 from dividing by zero.
                scale = std::min(room / length, std::max(bridgeScale, kMinTruckSpacing / std::max(smallest, 1e-6)));
                row.toTheBridgesScale = false;
            }
            // Built after the scale is chosen, because it tells the reader when the truck is not
            // drawn to the bridge's scale.
            const std::string caption = "Truck " + std::to_string(ordinal) + ": " + truck.name + ", " +
                                        std::to_string(truck.loads.size()) +
                                        (truck.loads.size() == 1 ? " axle" : " axles") + ", moving " +
                                        (truck.leftToRight ? "left to right →" : "right to left ←") +
                                        (row.toTheBridgesScale ? "" : "  (drawn to a scale of its own)");
            row.caption = {m_.fitted(caption, kTextSize, true, kSketchWidth - 40), 20, y + 12};
            Row loadRow;
            for (std::size_t i = 0; i < axles.at.size(); ++i) {
                // The leftmost axle stands at the beam's left end, whatever the scale; the row
                // shows the truck by itself, not a position on the bridge.
                const double ax = l_.left + axles.at[i] * scale;
                row.axleX.push_back(ax);
                const std::string text = plainNumber(axles.loads[i]) + " kN";
                const double w = m_.width(text, kSmallSize);
                if (loadRow.take(ax - w / 2, ax + w / 2)) label(text, ax, y + 28);
            }
            row.baseline = y + 58;
            for (std::size_t i = 1; i < axles.at.size(); ++i) {
                const std::string text = plainNumber(axles.at[i] - axles.at[i - 1]) + " m";
                const double a = row.axleX[i - 1];
                const double b = row.axleX[i];
                if (m_.width(text, kSmallSize) + 4 <= b - a) label(text, (a + b) / 2, row.baseline + 14);
            }
            l_.trucks.push_back(row);
            y = row.baseline + 24;
        }
        return y;
    }

    // What the symbols mean, the entries in rows as wide as the page; returns
    // the y under them.
    double legend(double top) {
        using Mark = SketchLayout::LegendEntry::Mark;
        // Tells whether the model has a support of the given kind, so the legend explains only the
        // symbols that occur.
        const auto has = [&](bool spring) {
            return std::any_of(model_.supports.begin(), model_.supports.end(),
                               [spring](const SketchModel::Support& s) { return s.spring == spring; });
        };
        std::vector<std::tuple<Mark, double, std::string, unsigned>> entries;  // mark, its width, text, shade
        if (has(false)) entries.emplace_back(Mark::rigidSupport, 16, "rigid support", 0);
        if (has(true)) entries.emplace_back(Mark::spring, 16, "spring support, k its constant", 0);
        if (!model_.hinges.empty()) entries.emplace_back(Mark::hinge, 20, "hinge", 0);
        if (model_.symmetryJoint > 0) entries.emplace_back(Mark::symmetry, 10, "joint of symmetry (inertias mirrored)", 0);
        if (model_.deadLoad) entries.emplace_back(Mark::deadLoad, 10, "dead load", 0);
        if (!model_.trucks.empty()) entries.emplace_back(Mark::axleLoad, 10, "axle load", 0);
        // This text ends in a comma and runs on into the shade entries, which must therefore
        // follow it directly. With one inertia throughout, a single shade is enough.
        entries.emplace_back(Mark::none, 0, "the beam's line weight and the band I: its moment of inertia,", 0);
        entries.emplace_back(Mark::shade, 18, plainNumber(l_.smallestInertia) + " m⁴", kLightestBand);
        if (l_.largestInertia > l_.smallestInertia) {
            entries.emplace_back(Mark::shade, 18, plainNumber(l_.largestInertia) + " m⁴", kDarkestBand);
        }
        double at = 20;
        for (const auto& [mark, markWidth, text, shade] : entries) {
            const double width = markWidth + (markWidth > 0 ? 4 : 0) + m_.width(text, kSmallSize);
            // An entry that would pass the right margin starts a new row, 22 points lower. One
            // already at the start of a row stays there even if it is too wide, as a new row would
            // not help it.
            if (at > 20 && at + width > kSketchWidth - 20) {
                at = 20;
                top += 22;
            }
            // The text stands 4 points after its mark; an entry without a mark starts at once, and
            // its width above is counted in the same way.
            const double textX = at + markWidth + (markWidth > 0 ? 4 : 0);
            l_.legend.push_back({mark, text, at, textX, top, shade});
            at += width + 18;
        }
        return top + 24;
    }

    // The notes, each wrapped at blanks to the page's width.
    void notes() {
        for (const std::string& note : model_.notes) {
            // The wrapped lines are temporaries that live as long as this loop, so their strings
            // can be moved. Their number sets the page height in run.
            for (std::string& line : m_.lines(note, kTextSize, kSketchWidth - 40)) l_.notes.push_back(std::move(line));
        }
    }

    const SketchModel& model_;
    SketchLayout l_;
    Measure m_;
};

// The head is a triangle 1.4 times `head` tall with its tip at `bottom`, while the shaft ends one
// `head` above it, so the two overlap and no gap shows. The colour and line width are the
// caller's.
void arrowDown(cairo_t* cr, double x, double top, double bottom, double head) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom - head);
    cairo_stroke(cr);
    cairo_move_to(cr, x, bottom);
    cairo_line_to(cr, x - head * 0.6, bottom - head * 1.4);
    cairo_line_to(cr, x + head * 0.6, bottom - head * 1.4);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A distributed load from x0 to x1: its top line and arrows down to `bottom`.
void loadBand(cairo_t* cr, double x0, double x1, double top, double bottom) {
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x1, top);
    cairo_stroke(cr);
    // Counts the intervals, not the arrows: 100 points give 7 intervals of about 14 and so 8
    // arrows. At least one interval is kept, so both ends of even the shortest load have an arrow.
    const int arrows = std::max(1, static_cast<int>((x1 - x0) / 14));
    for (int k = 0; k <= arrows; ++k) arrowDown(cr, x0 + (x1 - x0) * k / arrows, top, bottom, 3);
}

// A dimension line from a to b with ticks at its ends.
void dimension(cairo_t* cr, double a, double b, double y) {
    // Sets its own colour and line width and leaves them on the context, so a caller that draws on
    // must set its own again.
    colour(cr, kDimensionColour);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, a, y);
    cairo_line_to(cr, b, y);
    for (const double end : {a, b}) {
        cairo_move_to(cr, end, y - 4);
        cairo_line_to(cr, end, y + 4);
    }
    cairo_stroke(cr);
}

void drawRulers(cairo_t* cr, const SketchLayout& l) {
    colour(cr, kDimensionColour);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, l.left, l.axisY);
    cairo_line_to(cr, l.right, l.axisY);
    // The axis and its ticks are gathered in one path and stroked together after the loop.
    for (const double v : l.ticks) {
        cairo_move_to(cr, l.px(v), l.axisY);
        cairo_line_to(cr, l.px(v), l.axisY + 4);
    }
    cairo_stroke(cr);
    // Spans too short for their dimension lines to stand apart go without.
    for (const auto& [a, b] : l.spanEnds) {
        if (b - a >= 4) dimension(cr, a, b, l.spanY);
    }
    for (const SketchLayout::BandCell& cell : l.bandCells) {
        colour(cr, cell.colour);
        cairo_rectangle(cr, cell.x0, l.bandTop, cell.x1 - cell.x0, l.bandHeight);
        cairo_fill(cr);
    }
}

void drawSymmetry(cairo_t* cr, const SketchModel& model, const SketchLayout& l) {
    if (model.symmetryJoint <= 0) return;
    // Needs the joint of symmetry to be a joint of the model, as its position is looked up from
    // there.
    const double sx = l.px(jointX(model, model.symmetryJoint));
    colour(cr, kSymmetryColour);
    cairo_set_line_width(cr, 1.2);
    const double dashes[] = {9, 3, 2, 3};
    cairo_set_dash(cr, dashes, 4, 0);
    cairo_move_to(cr, sx, l.symmetryTop + 12);
    // The line runs through the loads and the beam to the foot of the supports; being drawn before
    // them, it lies underneath.
    cairo_line_to(cr, sx, l.symbolTop + l.symbolHeight);
    cairo_stroke(cr);
    // The dash pattern stays on the context until it is cleared, and every later line would be
    // dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    selectDiagramFont(cr, kSmallSize);
    const std::string text = "symmetry about joint " + std::to_string(model.symmetryJoint);
    const double w = textWidth(cr, text);
    // Centred on the line, but held at least 4 points inside the page for a joint near either end;
    // the width is measured in the font just selected.
    textAt(cr, text, std::clamp(sx, w / 2 + 4, kSketchWidth - w / 2 - 4), l.symmetryTop + 9, 0.5);
}

void drawLoads(cairo_t* cr, const SketchModel& model, const SketchLayout& l) {
    colour(cr, kDeadLoadColour);
    for (const SketchLayout::LoadRow& row : l.partialLoadRows) {
        for (const SketchModel::PartialLoad& load : row.loads) {
            loadBand(cr, l.px(load.start), l.px(load.end), row.lineY, row.lineY + 14);
        }
    }
    // Measured at the heaviest weight, so the arrows end at one level, 2 points above it, and
    // stand a little higher over thinner members.
    const double beamTop = l.beamY - l.beamHalfWidth;
    if (model.deadLoad && model.uniformLoad != 0) loadBand(cr, l.left, l.right, l.uniformLoadTop, beamTop - 2);
    cairo_set_line_width(cr, 1.6);
    // The colour set at the top still holds here, as loadBand changes only the line width, which
    // is why only the width is set again.
    for (const SketchModel::PointLoad& load : model.pointLoads) arrowDown(cr, l.px(load.x), l.pointLoadTop, beamTop - 2, 6);
}

void drawBeam(cairo_t* cr, const SketchModel& model, const SketchLayout& l) {
    colour(cr, kBeamColour);
    // Each member is a rectangle centred on the beam's axis, so changes of weight show equally
    // above and below. All are filled as one path.
    for (std::size_t m = 0; m < l.memberHalfWidth.size(); ++m) {
        const double a = l.px(model.jointX[m]);
        const double b = l.px(model.jointX[m + 1]);
        const double h = l.memberHalfWidth[m];
        cairo_rectangle(cr, a, l.beamY - h, b - a, 2 * h);
    }
    cairo_fill(cr);
    // The joints: short white marks across the beam, while they stay apart.
    const double gap = model.jointX.size() > 1 ? (l.right - l.left) / static_cast<double>(model.jointX.size() - 1) : 0;
    // The average spacing decides, not the smallest: 600 points with 76 joints give exactly 8 and
    // still get marks. The marks are 2 points tall and stay inside the thinnest beam, which is
    // 2.5.
    if (gap >= 8) {
        colour(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 0.8);
        for (const double x : model.jointX) {
            cairo_move_to(cr, l.px(x), l.beamY - 1);
            cairo_line_to(cr, l.px(x), l.beamY + 1);
        }
        cairo_stroke(cr);
    }
    for (const SketchModel::Support& s : model.supports) {
        const double sx = l.px(jointX(model, s.joint));
        if (s.spring) {
            springSupport(cr, sx, l.symbolTop, l.symbolHeight);
        } else {
            rigidSupport(cr, sx, l.symbolTop, l.symbolHeight);
        }
    }
    // The hinges come after the beam because their white inside must cover it.
    for (const double hx : l.hingeX) hinge(cr, hx, l.beamY, l.hingeRadius);
}

void drawTrucks(cairo_t* cr, const SketchLayout& l) {
    for (const SketchLayout::TruckRow& row : l.trucks) {
        colour(cr, kTextColour);
        selectDiagramFont(cr, kTextSize, true);
        textAt(cr, row.caption.text, row.caption.x, row.caption.y, 0);
        colour(cr, kDimensionColour);
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, l.left - 10, row.baseline);
        // The road line reaches 10 points beyond the outer axles. A truck without axles gets a
        // short piece at the left end.
        cairo_line_to(cr, (row.axleX.empty() ? l.left : row.axleX.back()) + 10, row.baseline);
        cairo_stroke(cr);
        colour(cr, kTruckColour);
        cairo_set_line_width(cr, 1.8);
        for (const double ax : row.axleX) arrowDown(cr, ax, row.top + 32, row.baseline, 6);
        // Drawn after all the arrows, since dimension changes the colour and line width; the next
        // truck sets its own at the top of the loop.
        for (std::size_t i = 1; i < row.axleX.size(); ++i) dimension(cr, row.axleX[i - 1], row.axleX[i], row.baseline + 18);
    }
}

// What the symbols mean: each entry's mark, then its text.
void drawLegend(cairo_t* cr, const SketchLayout& l) {
    for (const SketchLayout::LegendEntry& entry : l.legend) {
        const double x = entry.x;
        const double top = entry.top;
        // Each mark is drawn from the entry's x and top within the width that the layout reserved
        // for it, so a larger mark here needs a larger width in the layout's legend too.
        switch (entry.mark) {
        case SketchLayout::LegendEntry::Mark::rigidSupport:
            rigidSupport(cr, x + 7, top, 13);
            break;
        case SketchLayout::LegendEntry::Mark::spring:
            springSupport(cr, x + 7, top, 13);
            break;
        case SketchLayout::LegendEntry::Mark::hinge:
            colour(cr, kBeamColour);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, x, top + 8);
            cairo_line_to(cr, x + 18, top + 8);
            cairo_stroke(cr);
            hinge(cr, x + 9, top + 8, 4.5);
            break;
        case SketchLayout::LegendEntry::Mark::symmetry: {
            colour(cr, kSymmetryColour);
            const double dashes[] = {5, 2, 1.5, 2};
            cairo_set_dash(cr, dashes, 4, 0);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, x + 4, top);
            cairo_line_to(cr, x + 4, top + 16);
            cairo_stroke(cr);
            // Cleared for the marks that follow, as in drawSymmetry.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        case SketchLayout::LegendEntry::Mark::deadLoad:
        case SketchLayout::LegendEntry::Mark::axleLoad:
            // The two loads share one arrow and differ only in colour, the same colours as in the
            // drawing itself.
            colour(cr, entry.mark == SketchLayout::LegendEntry::Mark::deadLoad ? kDeadLoadColour : kTruckColour);
            cairo_set_line_width(cr, 1.5);
            arrowDown(cr, x + 4, top, top + 16, 4);
            break;
        case SketchLayout::LegendEntry::Mark::shade:
            colour(cr, entry.shade);
            cairo_rectangle(cr, x, top + 2, 16, 12);
            cairo_fill(cr);
            break;
        case SketchLayout::LegendEntry::Mark::none:
            break;
        }
        // The marks leave their own colours behind, so the text's colour is set for each entry.
        // The text is centred by its ink on top + 8, the middle of a mark 16 points tall.
        colour(cr, kTextColour);
        selectDiagramFont(cr, kSmallSize);
        inkText(cr, entry.text, entry.textX, top + 8, 0, 0.5);
    }
}

void drawTexts(cairo_t* cr, const SketchLayout& l) {
    colour(cr, kTextColour);
    selectDiagramFont(cr, kTitleSize, true);
    textAt(cr, l.title.text, l.title.x, l.title.y, 0.5);
    selectDiagramFont(cr, kSubtitleSize);
    textAt(cr, l.subtitle.text, l.subtitle.x, l.subtitle.y, 0.5);
    // This size holds for the source, the joint numbers and the notes, the ones that the layout
    // measured in kTextSize. Moving one of these loops past the next font selection would draw it
    // in the wrong size.
    selectDiagramFont(cr, kTextSize);
    textAt(cr, l.source.text, l.source.x, l.source.y, 0.5);
    for (const SketchLayout::Label& label : l.jointNumbers) textAt(cr, label.text, label.x, label.y, 0.5);
    for (std::size_t i = 0; i < l.notes.size(); ++i) {
        textAt(cr, l.notes[i], 20, l.notesTop + 10 + kNoteLine * static_cast<double>(i), 0);
    }
    selectDiagramFont(cr, kSmallSize);
    for (const SketchLayout::Label& label : l.bandLabels) textAt(cr, label.text, label.x, label.y, 0.5);
    for (const SketchLayout::Label& label : l.labels) {
        // On paper of their own: a line that crosses a label stops short of it.
        const double w = textWidth(cr, label.text);
        colour(cr, 0xFFFFFF, 0.85);
        // The patch reaches from 6.8 points above the baseline to about 2.1 below and 1.5 beyond
        // the text on each side. It is slightly transparent, so a line under it fades rather than
        // vanishes.
        cairo_rectangle(cr, label.x - w / 2 - 1.5, label.y - kSmallSize * 0.8, w + 3, kSmallSize * 1.05);
        cairo_fill(cr);
        colour(cr, kTextColour);
        textAt(cr, label.text, label.x, label.y, 0.5);
    }
}

}  // namespace

// A fresh Layouter for each call starts from an empty layout. The result is returned by value,
// while the reference to the model ends with this expression.
SketchLayout layoutSketch(const SketchModel& model) { return Layouter(model).run(); }

// `layout` must come from this same model: supports, loads and members are read from the model and
// placed with the layout's scale and levels. Later parts cover earlier ones, so the texts come
// last, over the lines that cross them. The caller's context state is saved and restored around it
// all.
void drawSketch(cairo_t* cr, const SketchModel& model, const SketchLayout& layout) {
    cairo_save(cr);
    useDiagramFontOptions(cr);
    // The paper is painted first, as a PNG's surface would otherwise show black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, layout.width, layout.height);
    cairo_fill(cr);
    drawRulers(cr, layout);
    drawSymmetry(cr, model, layout);
    drawLoads(cr, model, layout);
    drawBeam(cr, model, layout);
    drawTrucks(cr, layout);
    drawLegend(cr, layout);
    drawTexts(cr, layout);
    cairo_restore(cr);
}

std::string sketchSvg(const SketchModel& model) {
    // The layout is made before the surface, because the page's height is known only from it.
    const SketchLayout layout = layoutSketch(model);
    return svgBytes(layout.width, layout.height, [&](cairo_t* cr) { drawSketch(cr, model, layout); }, "sketch");
}

std::string sketchPng(const SketchModel& model) {
    const SketchLayout layout = layoutSketch(model);
    return pngBytes(layout.width, layout.height, kSketchScale, [&](cairo_t* cr) { drawSketch(cr, model, layout); },
                    "sketch");
}

void releaseSketchFonts() {
    // Cairo's cached fonts hold fontconfig objects, so cairo lets go of them before fontconfig
    // shuts down. Nothing may be drawing, and no cairo object may still be in use, when this is
    // called.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace bridge::drawing
