#include "programb/lane/lane_point_envelopes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/run_results.h"
#include "design/design_conventions.h"
#include "design/result_points.h"
#include "engine/member_curve.h"
#include "programb/point_values.h"

namespace bridge {

namespace {

// One quantity's influence line as the scan walks it, and what the lane
// loading takes from it.
template <class Real>
struct InfluenceSum {
    Real positiveArea = Real(0);   // of the ordinates, ft x ordinate
    Real negativeArea = Real(0);
    Real largest = Real(0);        // the largest positive ordinate, and where (ft)
    Real largestX = std::numeric_limits<Real>::quiet_NaN();
    Real smallest = Real(0);       // the smallest negative one
    Real smallestX = std::numeric_limits<Real>::quiet_NaN();
    // Along the member being scanned: the areas of each sign, the largest
    // and smallest ordinate.
    Real memberPositive = Real(0);
    Real memberNegative = Real(0);
    Real memberLargest = Real(0);
    Real memberSmallest = Real(0);
    bool started = false;
    Real previous = Real(0);
    Real previousX = Real(0);
};

template <class Real>
void addTrapezoid(InfluenceSum<Real>& q, Real x0, Real y0, Real x1, Real y1) {
    const Real h = x1 - x0;
    const auto add = [&q](Real area, Real ordinate) {
        if (ordinate > Real(0)) q.memberPositive += area;
        if (ordinate < Real(0)) q.memberNegative += area;
    };
    if ((y0 >= Real(0) && y1 >= Real(0)) || (y0 <= Real(0) && y1 <= Real(0))) {
        add(h * (y0 + y1) / Real(2), y0 + y1);
        return;
    }
    // The crossing, on the straight line between the two ordinates.
    const Real crossing = h * y0 / (y0 - y1);
    add(crossing * y0 / Real(2), y0);
    add((h - crossing) * y1 / Real(2), y1);
}

// The ordinate with the unit load at x (ft).
template <class Real>
void sample(InfluenceSum<Real>& q, Real x, Real ordinate) {
    if (ordinate > q.largest) {
        q.largest = ordinate;
        q.largestX = x;
    }
    if (ordinate < q.smallest) {
        q.smallest = ordinate;
        q.smallestX = x;
    }
    q.memberLargest = std::max(q.memberLargest, ordinate);
    q.memberSmallest = std::min(q.memberSmallest, ordinate);
    if (q.started) addTrapezoid(q, q.previousX, q.previous, x, ordinate);
    q.started = true;
    q.previous = ordinate;
    q.previousX = x;
}

// An ordinate this small against the largest of its line is round-off (a
// load on a rigid support moves nothing): it counts as 0.
template <class Real>
inline constexpr Real kRoundOff = Real(1e-5);

template <class Real>
bool beyondRoundOff(Real ordinate, Real largestMagnitude) {
    return std::fabs(ordinate) > kRoundOff<Real> * largestMagnitude;
}

// The member is scanned; `exactArea` is the quantity under a unit load over
// all of it, which counts whole where the ordinates keep one sign.
template <class Real>
void finishMember(InfluenceSum<Real>& q, Real exactArea) {
    const Real largest = std::max(q.memberLargest, -q.memberSmallest);
    if (beyondRoundOff(q.memberLargest, largest) && beyondRoundOff(q.memberSmallest, largest)) {
        q.positiveArea += q.memberPositive;
        q.negativeArea += q.memberNegative;
    } else if (exactArea > Real(0)) {
        q.positiveArea += exactArea;
    } else {
        q.negativeArea += exactArea;
    }
    q.memberPositive = q.memberNegative = q.memberLargest = q.memberSmallest = Real(0);
    q.started = false;
}

// The quantities in one row: the moment at every moment point, then the
// shear at every shear point, the reaction at every support and, when
// asked, the deflection at every moment point.
struct QuantityLayout {
    int moments = 0;
    int shears = 0;
    int reactions = 0;
    int deflections = 0;

    int shear(int i) const { return moments + i; }
    int reaction(int i) const { return moments + shears + i; }
    int deflection(int i) const { return moments + shears + reactions + i; }
    int count() const { return moments + shears + reactions + deflections; }
};

template <class Real>
class LaneInfluenceScan {
public:
    LaneInfluenceScan(LaneRun<Real>& run, const ResultPoints& points, bool deflections)
        : run_(run), points_(points), sums_() {
        layout_.moments = static_cast<int>(points.moments.size());
        layout_.shears = static_cast<int>(points.shears.size());
        layout_.reactions = static_cast<int>(points.supports.size());
        layout_.deflections = deflections ? layout_.moments : 0;
        sums_.assign(static_cast<std::size_t>(layout_.count()), InfluenceSum<Real>{});
        ordinates_.assign(sums_.size(), Real(0));
        ends_.resize(run.context.model.memberCount);
    }

    // Every member in turn: the unit load at each of its places, then over
    // all of it.
    void scan() {
        for (int m = 1; m <= run_.context.model.memberCount; ++m) {
            const Real start = run_.geometry.jointX(m);
            for (const Real d : placesOn(m)) {
                run_.solver.solvePointLoad(MemberPlace<Real>{m, d}, Real(-1));
                loads_.pointCount = 1;
                loads_.uniformCount = 0;
                loads_.points[0] = {Real(-1), d};
                workOutOrdinates(m);
                for (std::size_t q = 0; q < sums_.size(); ++q) sample(sums_[q], start + d, ordinates_[q]);
            }
            run_.solver.solveMemberLoaded(m);
            loads_.pointCount = 0;
            loads_.uniformCount = 1;
            loads_.uniforms[0] = {Real(-1), Real(0), run_.geometry.memberLength(m)};
            workOutOrdinates(m);
            for (std::size_t q = 0; q < sums_.size(); ++q) finishMember(sums_[q], ordinates_[q]);
        }
    }

    const QuantityLayout& layout() const { return layout_; }
    const InfluenceSum<Real>& sum(int q) const { return sums_[static_cast<std::size_t>(q)]; }

private:
    // From the member's start: its ends, every whole foot from its span's
    // left end strictly inside it, and its intermediate points; in order,
    // each once.
    std::vector<Real> placesOn(int m) const {
        const Real start = run_.geometry.jointX(m);
        const Real length = run_.geometry.memberLength(m);
        std::vector<Real> places{Real(0), length};
        for (int s = 1; s <= run_.geometry.spanCount(); ++s) {
            const LaneSpan<Real>& span = run_.geometry.span(s);
            if (m < span.firstMember() || m > span.lastMember()) continue;
            for (int k = static_cast<int>(std::floor(start - span.leftX)) + 1;; ++k) {
                const Real d = span.leftX + Real(k) - start;
                if (d >= length) break;
                if (d > Real(0)) places.push_back(d);
            }
        }
        for (const MomentPoint& p : points_.moments) {
            if (p.member == m) places.push_back(Real(p.distance));
        }
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        return places;
    }

    // Every quantity of the case just solved, member `loaded` carrying loads_.
    void workOutOrdinates(int loaded) {
        const BridgeModel& model = run_.context.model;
        const EngineResults<Real>& r = run_.solver.results();
        for (int m = 1; m <= model.memberCount; ++m) ends_(m) = memberEnds(model, run_.context.members, r, m);
        const MemberLoads<Real>& none = noLoads_;
        for (const MomentPoint& p : points_.moments) {
            const auto i = static_cast<std::size_t>(p.point - 1);
            PointValues<Real> v;
            if (p.joint != 0) {
                v = jointValues(model, r, p.joint);
            } else {
                const MemberLoads<Real>& loads = p.member == loaded ? loads_ : none;
                v.moment = memberMomentAt(ends_(p.member), loads, Real(p.distance));
                if (layout_.deflections > 0) v.deflection = memberDeflectionAt(ends_(p.member), loads, Real(p.distance));
            }
            ordinates_[i] = v.moment;
            if (layout_.deflections > 0) ordinates_[static_cast<std::size_t>(layout_.deflection(p.point - 1))] = v.deflection;
        }
        for (const ShearPoint& s : points_.shears) {
            ordinates_[static_cast<std::size_t>(layout_.shear(s.point - 1))] = shearAtPoint(model, r, s);
        }
        for (const SupportPoint& s : points_.supports) {
            ordinates_[static_cast<std::size_t>(layout_.reaction(s.support - 1))] = r.jointReaction(s.joint);
        }
    }

    LaneRun<Real>& run_;
    const ResultPoints& points_;
    QuantityLayout layout_;
    std::vector<InfluenceSum<Real>> sums_;
    std::vector<Real> ordinates_;
    Table1<MemberEnds<Real>> ends_;
    MemberLoads<Real> loads_;
    const MemberLoads<Real> noLoads_{};
};

// The lane loading's rule on one influence line: W over the stretches of
// the sign, P at the largest ordinate of that sign (none: no P).
template <class Real>
struct LaneExtremes {
    Real max = Real(0);
    Real maxX = std::numeric_limits<Real>::quiet_NaN();
    Real min = Real(0);
    Real minX = std::numeric_limits<Real>::quiet_NaN();
};

template <class Real>
LaneExtremes<Real> laneExtremes(const InfluenceSum<Real>& q, Real w, Real p) {
    const Real largest = std::max(q.largest, -q.smallest);
    LaneExtremes<Real> e{w * q.positiveArea, q.largestX, w * q.negativeArea, q.smallestX};
    if (beyondRoundOff(q.largest, largest)) {
        e.max += p * q.largest;
    } else {
        e.maxX = std::numeric_limits<Real>::quiet_NaN();
    }
    if (beyondRoundOff(q.smallest, largest)) {
        e.min += p * q.smallest;
    } else {
        e.minX = std::numeric_limits<Real>::quiet_NaN();
    }
    return e;
}

// The nodal moments when the engineer did not ask for their table: worked
// out the same way on a copy of the lane tables, with the report's lines
// going nowhere. The console shows its progress as it shows the table's.
template <class Real>
LaneTables<Real> nodalMomentsUnprinted(LaneRun<Real>& run, AnalysisEngine<Real>& engine) {
    LaneContext& c = run.context;
    c.console.writeLine();
    c.console.writeLine("LANE LOADING: moments at every joint for the design values (not printed)");
    ReportChannel aside;
    aside.openMemory();
    ProgramBCounts counts = c.counts;
    LaneContext quiet{c.model, c.members, c.input, aside, c.console, counts, 'Y', nullptr};
    LaneRun<Real> nodal(quiet, engine);
    nodal.tables = run.tables;
    nodal.loads = run.loads;
    runLaneNodalMoments(nodal);
    return nodal.tables;
}

template <class Real>
float feetToMetres(Real value) {
    return static_cast<float>(value / kLaneFeetPerMetre<Real>);
}

// How a value of lane loading's units is recorded: kN.ft as kN.m, divided
// as the report divides it; ft as mm; kN as they are.
enum class LaneUnit { force, moment, deflection };

template <class Real>
float recorded(Real value, LaneUnit unit) {
    switch (unit) {
        case LaneUnit::moment:
            return static_cast<float>(value / kLaneFeetPerMetre<Real>);
        case LaneUnit::deflection:
            return static_cast<float>(value / kLaneFeetPerMetre<Real> * Real(1000));
        case LaneUnit::force:
            break;
    }
    return static_cast<float>(value);
}

template <class Real>
void addExtremes(ResultsJson& row, const char* quantity, const LaneExtremes<Real>& e, LaneUnit unit,
                 const char* rule) {
    row[std::string("max") + quantity] = resultReal(recorded(e.max, unit));
    row["knifeEdgeAtMax"] = resultReal(feetToMetres(e.maxX));
    row[std::string("min") + quantity] = resultReal(recorded(e.min, unit));
    row["knifeEdgeAtMin"] = resultReal(feetToMetres(e.minX));
    row["rule"] = rule;
}

ResultTable envelopeTable(const char* quantity, const char* unit) {
    ResultTable table({{"x", "m"}, {std::string("max") + quantity, unit}, {std::string("min") + quantity, unit}});
    table.addUnit("knifeEdgeAtMax", "m");
    table.addUnit("knifeEdgeAtMin", "m");
    return table;
}

constexpr const char* kNodalRule = "nodal moments";
constexpr const char* kInfluenceRule = "influence line";

}  // namespace

template <class Real>
void recordLanePointEnvelopes(LaneRun<Real>& run, AnalysisEngine<Real>& engine, bool nodalMomentsDone) {
    LaneContext& c = run.context;
    if (!c.pointEnvelopes || c.results == nullptr) return;
    const LaneTables<Real> nodal = nodalMomentsDone ? run.tables : nodalMomentsUnprinted(run, engine);
    const ResultPoints points = resultPointsOf(c.model);
    LaneInfluenceScan<Real> scan(run, points, c.pointDeflections);
    scan.scan();
    const QuantityLayout& layout = scan.layout();
    const Real w = run.w();
    const Real p = run.p();

    ResultTable moments = envelopeTable("Moment", "kN.m");
    ResultTable deflections = envelopeTable("Deflection", "mm");
    for (const MomentPoint& point : points.moments) {
        ResultsJson& row = moments.add({});
        row["point"] = point.point;
        row["joint"] = point.joint == 0 ? ResultsJson(nullptr) : ResultsJson(point.joint);
        row["x"] = feetToMetres(Real(point.x));
        if (point.joint != 0) {
            const LaneExtremes<Real> e{nodal.laneNodalMoment(point.joint, 1), nodal.nodalKnifeEdgeX(point.joint, 1),
                                       nodal.laneNodalMoment(point.joint, 2), nodal.nodalKnifeEdgeX(point.joint, 2)};
            addExtremes(row, "Moment", e, LaneUnit::moment, kNodalRule);
        } else {
            addExtremes(row, "Moment", laneExtremes(scan.sum(point.point - 1), w, p), LaneUnit::moment,
                        kInfluenceRule);
        }
        if (layout.deflections == 0) continue;
        ResultsJson& deflection = deflections.add({});
        deflection["point"] = point.point;
        deflection["joint"] = row["joint"];
        deflection["x"] = row["x"];
        addExtremes(deflection, "Deflection", laneExtremes(scan.sum(layout.deflection(point.point - 1)), w, p),
                    LaneUnit::deflection, kInfluenceRule);
    }
    ResultTable shears = envelopeTable("Shear", "kN");
    for (const ShearPoint& s : points.shears) {
        ResultsJson& row = shears.add({});
        row["joint"] = s.joint;
        row["side"] = sideMark(s.side);
        row["x"] = feetToMetres(Real(s.x));
        addExtremes(row, "Shear", laneExtremes(scan.sum(layout.shear(s.point - 1)), w, p), LaneUnit::force, kInfluenceRule);
    }
    ResultTable reactions = envelopeTable("Reaction", "kN");
    for (const SupportPoint& s : points.supports) {
        ResultsJson& row = reactions.add({});
        row["joint"] = s.joint;
        row["x"] = feetToMetres(Real(s.x));
        addExtremes(row, "Reaction", laneExtremes(scan.sum(layout.reaction(s.support - 1)), w, p),
                    LaneUnit::force, kInfluenceRule);
    }
    ResultsJson& envelopes = c.results->enter("laneLoading")["pointEnvelopes"];
    envelopes["moments"] = moments.json();
    envelopes["shears"] = shears.json();
    envelopes["reactions"] = reactions.json();
    if (layout.deflections > 0) envelopes["deflections"] = deflections.json();
    addDesignConvention(*c.results, DesignConvention::lanePointEnvelopes);
}

template void recordLanePointEnvelopes(LaneRun<float>&, AnalysisEngine<float>&, bool);
template void recordLanePointEnvelopes(LaneRun<double>&, AnalysisEngine<double>&, bool);

}  // namespace bridge
