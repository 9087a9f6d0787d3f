#include "truck/influence_lines.h"

#include <algorithm>
#include <vector>

#include "engine/analysis_engine.h"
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
        engine.solveLoadCases();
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
ResultsJson ordinatesOf(const Table1<Table1<float>>& table, int point, float scale) {
    ResultsJson ordinates = ResultsJson::array();
    ResultsJson::array_t& values = ordinates.get_ref<ResultsJson::array_t&>();
    values.reserve(static_cast<std::size_t>(table.size()));
    for (int k = 1; k <= table.size(); ++k) values.push_back(resultReal(table(k)(point) / scale));
    return ordinates;
}

// One line per moment point: its number, its joint (null at an intermediate
// point), its x.
ResultsJson pointLines(const BridgeModel& model, const Table1<Table1<float>>& table, float scale,
                       const EnvelopeReportStyle& style) {
    const float k = style.lengthPerMetre;
    ResultsJson all = ResultsJson::array();
    walkMomentPoints(model, [&](int point, int joint, float x) {
        ResultsJson line = ResultsJson::object();
        line["point"] = point;
        line["joint"] = joint == 0 ? ResultsJson(nullptr) : ResultsJson(joint);
        line["x"] = x / k;
        line["ordinates"] = ordinatesOf(table, point, scale);
        all.push_back(std::move(line));
    });
    return all;
}

}  // namespace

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
    ResultsJson& section = results.enter("influenceLines");
    section["units"] = ResultsJson::object(
        {{"x", "m"}, {"moment", "kN.m/kN"}, {"shear", "kN/kN"}, {"reaction", "kN/kN"}});
    section["unitLoad"] = "1 kN downward";
    ResultsJson positions = ResultsJson::array();
    for (int i = 1; i <= lines.loadPositions.size(); ++i) positions.push_back(lines.loadPositions(i) / k);
    section["loadPositions"] = std::move(positions);
    section["moments"] = pointLines(model, lines.moments, k, style);
    section["shearsLeft"] = pointLines(model, lines.shearsLeft, 1.0f, style);
    section["shearsRight"] = pointLines(model, lines.shearsRight, 1.0f, style);
    ResultsJson reactions = ResultsJson::array();
    walkSupports(model, [&](int support, int joint) {
        ResultsJson line = ResultsJson::object();
        line["joint"] = joint;
        line["x"] = model.jointX(joint) / k;
        line["ordinates"] = ordinatesOf(lines.reactions, support, 1.0f);
        reactions.push_back(std::move(line));
    });
    section["reactions"] = std::move(reactions);
}

template void computeInfluenceLines(const BridgeModel&, AnalysisEngine<float>&, const EnvelopeRunParameters&,
                                    InfluenceLines&);
template void computeInfluenceLines(const BridgeModel&, AnalysisEngine<double>&, const EnvelopeRunParameters&,
                                    InfluenceLines&);

}  // namespace bridge
