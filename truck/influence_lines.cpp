#include "truck/influence_lines.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/analysis_engine.h"
#include "truck/moment_point_text.h"
#include "truck/shear_points.h"

namespace bridge {

namespace {

// Where a unit load stands: its coordinate, and the member and distance it
// is placed at (a distance in the run's real type, kept exactly).
struct UnitLoadPlace {
    float x = 0.0f;
    int member = 0;
    double distance = 0.0;
    int order = 0;  // among equal coordinates the result point's own placement first
};

constexpr int kResultPointPlace = 0;
constexpr int kGridPlace = 1;

// The member that carries a load at x: the first whose right joint is not
// left of it, so that a joint's load goes to the member on its left.
UnitLoadPlace placeOnBridge(const BridgeModel& model, float x, int order) {
    int m = 1;
    while (m < model.memberCount && x > model.jointX(m + 1)) ++m;
    return UnitLoadPlace{x, m, static_cast<double>(x - model.jointX(m)), order};
}

// The positions: the grid, the joints, the intermediate points, in
// order, each coordinate once.
template <class Real>
std::vector<UnitLoadPlace> unitLoadPlaces(const BridgeModel& model, const EnvelopeRunParameters& parameters) {
    std::vector<UnitLoadPlace> places;
    for (int p = 1; truckPosition(p, parameters) <= model.totalLength; ++p) {
        places.push_back(placeOnBridge(model, truckPosition(p, parameters), kGridPlace));
    }
    const int ni = model.intermediatePoints;
    const float parts = static_cast<float>(ni + 1);
    for (int m = 1; m <= model.memberCount; ++m) {
        places.push_back(placeOnBridge(model, model.jointX(m), kResultPointPlace));
        const float start = model.jointX(m);
        const float span = model.jointX(m + 1) - start;
        const Real d = (Real(model.jointX(m + 1)) - Real(model.jointX(m))) / static_cast<Real>(ni + 1);
        for (int j = 1; j <= ni; ++j) {
            const float x = start + span * static_cast<float>(j) / parts;
            places.push_back(UnitLoadPlace{x, m, static_cast<double>(static_cast<Real>(j) * d), kResultPointPlace});
        }
    }
    places.push_back(placeOnBridge(model, model.jointX(model.jointCount), kResultPointPlace));
    // By coordinate, a result point's own placement before the grid's.
    std::sort(places.begin(), places.end(), [](const UnitLoadPlace& a, const UnitLoadPlace& b) {
        return a.x < b.x || (a.x == b.x && a.order < b.order);
    });
    places.erase(std::unique(places.begin(), places.end(),
                             [](const UnitLoadPlace& a, const UnitLoadPlace& b) { return a.x == b.x; }),
                 places.end());
    return places;
}

}  // namespace

template <class Real>
void computeInfluenceLines(const BridgeModel& model, AnalysisEngine<Real>& engine,
                           const EnvelopeRunParameters& parameters, InfluenceLines& lines) {
    requireBridgeFromZero(model, "influence lines", "unit load positions");
    const std::vector<UnitLoadPlace> places = unitLoadPlaces<Real>(model, parameters);
    const int positions = static_cast<int>(places.size());
    lines.loadPositions.resize(positions);
    lines.moments.resize(positions);
    lines.shearsLeft.resize(positions);
    lines.shearsRight.resize(positions);
    lines.reactions.resize(positions);
    PositionRecord record;
    sizePositionRecord(model, record, true);
    // One solve per position, consecutive positions side by side; each
    // position's ordinates go to every line.
    for (int first = 1; first <= positions; first += kLoadCaseLanes) {
        const int count = std::min(kLoadCaseLanes, positions - first + 1);
        engine.clearLoadCases(count);
        for (int lane = 1; lane <= count; ++lane) {
            const UnitLoadPlace& place = places[static_cast<std::size_t>(first + lane - 2)];
            LoadCase<Real>& loadCase = engine.batch.loadCases(lane);
            loadCase.concLoadCount = 1;
            loadCase.concLoadTable(1, 1) = static_cast<Real>(place.member);
            loadCase.concLoadTable(1, 2) = Real(-1);
            loadCase.concLoadTable(1, 3) = static_cast<Real>(place.distance);
        }
        engine.solveLoadCases(LaneDisplacements::notCopied);
        for (int lane = 1; lane <= count; ++lane) {
            const int k = first + lane - 1;
            lines.loadPositions(k) = places[static_cast<std::size_t>(k - 1)].x;
            collectInfluenceOrdinates(model, engine.batch.loadCases(lane), engine.batch.results(lane), record);
            lines.moments(k) = record.moments;
            lines.shearsLeft(k) = record.shearLeftOfPoint;
            lines.shearsRight(k) = record.shearRightOfPoint;
            lines.reactions(k) = record.reactions;
        }
    }
}

namespace {

// The line of result point `point`: its ordinate under every position.
void writeOrdinates(JsonText& out, const Table1<Table1<float>>& table, int point, float scale) {
    out.beginArray();
    for (int k = 1; k <= table.size(); ++k) out.real(table(k)(point) / scale);
    out.endArray();
}

// One line per moment point: its number, its joint (null at an intermediate
// point), its x.
void writePointLines(JsonText& out, const BridgeModel& model, const Table1<Table1<float>>& table, float scale,
                     const EnvelopeReportStyle& style) {
    const float k = style.lengthPerMetre;
    out.beginArray();
    walkMomentPoints(model, [&](int point, int joint, float x) {
        out.beginObject();
        writeMomentPointPlace(out, point, joint, x / k);
        out.key("ordinates");
        writeOrdinates(out, table, point, scale);
        out.endObject();
    });
    out.endArray();
}

}  // namespace

// Millions of ordinates on a long bridge: written as text straight from the
// tables, never as a tree of the document.
void recordInfluenceLines(const BridgeModel& model, const InfluenceLines& lines, const EnvelopeReportStyle& style,
                          RunResults& results) {
    const float k = style.lengthPerMetre;
    results.addConvention(
        "influenceLines",
        "influenceLines: the ordinates of every result point under a unit load of 1 kN downward at "
        "each of loadPositions (m from the left end: the truck grid, every joint and every "
        "intermediate point, in order), ordinate k at loadPositions[k]; a moment's in kN.m per kN, "
        "positive for tension on the bottom, the shears just left and just right of a moment point "
        "as the concurrent values take them (at an intermediate point a load standing exactly on "
        "the point counts on its right; at a joint they are the shears of the member ends that "
        "meet there, a load on the joint counting with the member that carries it; null beyond "
        "the ends of the bridge) and the reactions, in kN per kN, upward positive. A load on a "
        "joint is carried by the member on its left, on joint 1 by member 1");
    results.putText("influenceLines", [&](JsonText& out) {
        out.beginObject();
        out.key("units");
        out.beginObject();
        for (const auto& [name, unit] : {std::pair{"x", "m"}, std::pair{"moment", "kN.m/kN"},
                                         std::pair{"shear", "kN/kN"}, std::pair{"reaction", "kN/kN"}}) {
            out.key(name);
            out.text(unit);
        }
        out.endObject();
        out.key("unitLoad");
        out.text("1 kN downward");
        out.key("loadPositions");
        out.beginArray();
        for (int i = 1; i <= lines.loadPositions.size(); ++i) out.real(lines.loadPositions(i) / k);
        out.endArray();
        out.key("moments");
        writePointLines(out, model, lines.moments, k, style);
        out.key("shearsLeft");
        writePointLines(out, model, lines.shearsLeft, 1.0f, style);
        out.key("shearsRight");
        writePointLines(out, model, lines.shearsRight, 1.0f, style);
        out.key("reactions");
        out.beginArray();
        walkSupports(model, [&](int support, int joint) {
            out.beginObject();
            out.key("joint");
            out.integer(joint);
            out.key("x");
            out.real(model.jointX(joint) / k);
            out.key("ordinates");
            writeOrdinates(out, lines.reactions, support, 1.0f);
            out.endObject();
        });
        out.endArray();
        out.endObject();
    });
}

template void computeInfluenceLines(const BridgeModel&, AnalysisEngine<float>&, const EnvelopeRunParameters&,
                                    InfluenceLines&);
template void computeInfluenceLines(const BridgeModel&, AnalysisEngine<double>&, const EnvelopeRunParameters&,
                                    InfluenceLines&);

}  // namespace bridge
