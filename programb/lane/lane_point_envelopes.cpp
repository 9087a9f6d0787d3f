#include "programb/lane/lane_point_envelopes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/run_results.h"
#include "common/simd_lanes.h"
#include "design/design_conventions.h"
#include "design/result_points.h"
#include "engine/hinge_geometry.h"
#include "engine/member_curve.h"
#include "model/units.h"
#include "programb/lane/influence_piece_lanes.h"
#include "programb/lane/influence_pieces.h"
#include "programb/point_values.h"

namespace bridge {

namespace {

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

// Member m's end forces, end displacements and rotations, as MemberEnds
// holds them, in one array.
constexpr int kEndValues = 8;
template <class Real>
using EndValues = std::array<Real, kEndValues>;

template <class Real>
void setEndValues(MemberEnds<Real>& e, const EndValues<Real>& v) {
    e.startShear = v[0];
    e.startMoment = v[1];
    e.endShear = v[2];
    e.endMoment = v[3];
    e.startDisplacement = v[4];
    e.startRotation = v[5];
    e.endDisplacement = v[6];
    e.endRotation = v[7];
}

// Member m's end values at the four nodes of a stretch, value by value, the
// nodes side by side in lanes: a point's four ordinates are worked out at
// once, each lane rounded as the node's own sum would be.
static_assert(kSimdLaneCount == 4, "a lane for each node of a stretch");
template <class Real>
struct NodeEnds {
    SimdLanes<Real> at[kEndValues];  // by end value, lane k: node k
};

// A point's ordinates at the four nodes from its weights, each the sum of
// the weighted end values in their order (the sum from 0, as in a dot
// product).
template <class Real>
void weighNodes(const EndValues<Real>& weights, const NodeEnds<Real>& ends, Real (&y)[4]) {
    SimdLanes<Real> sum = {Real(0), Real(0), Real(0), Real(0)};
    for (std::size_t v = 0; v < static_cast<std::size_t>(kEndValues); ++v) sum += weights[v] * ends.at[v];
    for (int k = 0; k < 4; ++k) y[k] = sum[k];
}

// Every influence line of the bridge, member by member: for each stretch of
// a member between its ends and its hinge, the unit load at the stretch's
// ends and thirds (one solve each) gives every quantity's cubic there. A
// quantity of a point between the joints is, under no load on its member,
// linear in its member's end values: its weights come once from the
// member's curve, its ordinates at each node from the member's end values
// there. On its own member its line has its own point as a further break:
// its pieces come from the member's end values, cubic in the same way, and
// the member's curve under the unit load.
template <class Real>
class LaneInfluenceLines {
public:
    LaneInfluenceLines(LaneRun<Real>& run, const ResultPoints& points, bool deflections)
        : run_(run), points_(points), layout_(layoutOf(points, deflections)), sums_(layout_.count()),
          nodes_(sums_.padded()) {
        const int members = run.context.model.memberCount;
        endsAt_.resize(members);
        statics_.resize(members);
        for (int m = 1; m <= members; ++m) {
            statics_(m) = memberEnds(run.context.model, run.context.members, run_.solver.results(), m);
            setEndValues(statics_(m), EndValues<Real>{});
        }
        pointsBetween_.resize(members);
        for (std::size_t i = 0; i < points.moments.size(); ++i) {
            if (points.moments[i].joint == 0) pointsBetween_(points.moments[i].member).push_back(i);
        }
        weighPoints();
        markOwners();
    }

    // The unit load at the nodes of every stretch, stretch by stretch, the
    // solves side by side in batches; each stretch's pieces join their
    // lines as soon as its four nodes are solved.
    void scan() {
        const std::vector<Stretch> stretches = stretchesOf();
        const int nodes = 4 * static_cast<int>(stretches.size());
        const auto placeAt = [&stretches](int n) {
            const Stretch& s = stretches[static_cast<std::size_t>((n - 1) / 4)];
            const int k = (n - 1) % 4;
            return MemberPlace<Real>{s.member, k == 3 ? s.to : s.from + (s.to - s.from) * Real(k) / Real(3)};
        };
        run_.solver.solvePointLoads(nodes, Real(-1), placeAt, [&](int n, const EngineResults<Real>& r) {
            const Stretch& s = stretches[static_cast<std::size_t>((n - 1) / 4)];
            const int k = (n - 1) % 4;
            workOutOrdinates(k, s.member, r);
            if (k == 3) addStretch(s);
        });
    }

    const QuantityLayout& layout() const { return layout_; }
    // Quantity q of the layout, from 0.
    InfluenceSum<Real> sum(int q) const { return sums_.get(q + 1); }

private:
    // Member `member` from `from` to `to` (ft from its start).
    struct Stretch {
        int member;
        Real from, to;
    };

    static QuantityLayout layoutOf(const ResultPoints& points, bool deflections) {
        QuantityLayout layout;
        layout.moments = static_cast<int>(points.moments.size());
        layout.shears = static_cast<int>(points.shears.size());
        layout.reactions = static_cast<int>(points.supports.size());
        layout.deflections = deflections ? layout.moments : 0;
        return layout;
    }

    // Each member's stretches between its ends and its hinge, in order.
    std::vector<Stretch> stretchesOf() const {
        const BridgeModel& model = run_.context.model;
        std::vector<Stretch> stretches;
        for (int m = 1; m <= model.memberCount; ++m) {
            const Real length = run_.geometry.memberLength(m);
            const int hinge = firstHingeOf(model, m);
            const Real split =
                hinge == 0 ? length : hingeGeometry(Real(model.hingeRatio(hinge)), length).hingeDistance;
            if (split > Real(0)) stretches.push_back({m, Real(0), split});
            if (split < length) stretches.push_back({m, split, length});
        }
        return stretches;
    }

    // Which stretches give a quantity a piece of the nodes' ordinates: a
    // joint's moment none (it is the nodal moment table's), a point between
    // the joints every stretch but its own member's, the rest every stretch.
    void markOwners() {
        Table1<Real>& owner = nodes_.owner;
        for (int q = 1; q <= layout_.count(); ++q) owner(q) = Real(0);
        for (const MomentPoint& p : points_.moments) {
            const Real mark = p.joint != 0 ? Real(StretchOrdinates<Real>::kNoPieces) : Real(p.member);
            owner(p.point) = mark;
            if (layout_.deflections > 0 && p.joint == 0) owner(layout_.deflection(p.point - 1) + 1) = mark;
        }
    }

    // The weights of each point between the joints: its moment (of the
    // start's shear and moment alone) and its deflection under no load on
    // its member, from its member's end values.
    void weighPoints() {
        momentWeights_.assign(points_.moments.size(), std::array<Real, 2>{});
        deflectionWeights_.assign(points_.moments.size(), EndValues<Real>{});
        for (const MomentPoint& p : points_.moments) {
            if (p.joint != 0) continue;
            const auto i = static_cast<std::size_t>(p.point - 1);
            for (std::size_t k = 0; k < static_cast<std::size_t>(kEndValues); ++k) {
                EndValues<Real> unit{};
                unit[k] = Real(1);
                MemberEnds<Real> e = statics_(p.member);
                setEndValues(e, unit);
                if (k < 2) momentWeights_[i][k] = memberMomentAt(e, noLoads_, Real(p.distance));
                deflectionWeights_[i][k] = memberDeflectionAt(e, noLoads_, Real(p.distance));
            }
        }
    }

    // The stretch's four nodes solved: every line's piece over it.
    void addStretch(const Stretch& s) {
        weighPointOrdinates(s.member);
        addPieces(sums_, nodes_, s.member, run_.geometry.jointX(s.member) + s.from, s.to - s.from);
        scanOwnPoints(s.member, s.from, s.to);
    }

    // The ordinates at the four nodes of the points between the joints of
    // the members not loaded, from their weights.
    void weighPointOrdinates(int loaded) {
        const TableView<Real> y[4] = {nodes_.y[0].all(), nodes_.y[1].all(), nodes_.y[2].all(), nodes_.y[3].all()};
        const bool deflections = layout_.deflections > 0;
        Real at[4];
        for (int m = 1; m <= run_.context.model.memberCount; ++m) {
            if (m == loaded) continue;
            const NodeEnds<Real>& ends = endsAt_(m);
            for (const std::size_t i : pointsBetween_(m)) {
                const int point = points_.moments[i].point;
                // The moment needs only the start's shear and moment.
                const Real w0 = momentWeights_[i][0];
                const Real w1 = momentWeights_[i][1];
                const SimdLanes<Real> moments = w0 * ends.at[0] + w1 * ends.at[1];
                for (int k = 0; k < 4; ++k) y[k](point) = moments[k];
                if (!deflections) continue;
                weighNodes(deflectionWeights_[i], ends, at);
                const int q = layout_.deflection(point - 1) + 1;
                for (int k = 0; k < 4; ++k) y[k](q) = at[k];
            }
        }
    }

    // The intermediate points of member m on the stretch a..b: each line in
    // two pieces, split at its own point, from the member's end values and
    // its curve under the unit load.
    void scanOwnPoints(int m, Real a, Real b) {
        PieceCubic<Real> endCubics[kEndValues];
        const NodeEnds<Real>& ends = endsAt_(m);
        for (std::size_t v = 0; v < static_cast<std::size_t>(kEndValues); ++v) {
            const Real y[4] = {ends.at[v][0], ends.at[v][1], ends.at[v][2], ends.at[v][3]};
            endCubics[v] = throughFourOrdinates(y, a, b - a);
        }
        for (const std::size_t i : pointsBetween_(m)) {
            const MomentPoint& p = points_.moments[i];
            const Real own = Real(p.distance);
            if (own > a && own < b) {
                addOwnPiece(p, m, a, own, endCubics);
                addOwnPiece(p, m, own, b, endCubics);
            } else {
                addOwnPiece(p, m, a, b, endCubics);
            }
        }
    }

    void addOwnPiece(const MomentPoint& p, int m, Real from, Real to, const PieceCubic<Real> (&endCubics)[kEndValues]) {
        const bool deflections = layout_.deflections > 0;
        MemberEnds<Real> e = statics_(m);
        load_.pointCount = 1;
        Real moments[4];
        Real deflectionsAt[4];
        const Real a = endCubics[0].start;
        for (int k = 0; k < 4; ++k) {
            const Real d = k == 3 ? to : from + (to - from) * Real(k) / Real(3);
            EndValues<Real> v;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kEndValues); ++i) {
                v[i] = endCubics[i].at((d - a) / endCubics[i].step);
            }
            setEndValues(e, v);
            load_.points[0] = {Real(-1), d};
            moments[k] = memberMomentAt(e, load_, Real(p.distance));
            if (deflections) deflectionsAt[k] = memberDeflectionAt(e, load_, Real(p.distance));
        }
        const Real start = run_.geometry.jointX(m) + from;
        addOwn(p.point, throughFourOrdinates(moments, start, to - from), moments);
        if (deflections) {
            addOwn(layout_.deflection(p.point - 1) + 1, throughFourOrdinates(deflectionsAt, start, to - from),
                   deflectionsAt);
        }
    }

    void addOwn(int q, const PieceCubic<Real>& piece, const Real (&y)[4]) {
        InfluenceSum<Real> s = sums_.get(q);
        addPiece(s, piece, y);
        sums_.set(q, s);
    }

    // The case solved at node k: every member's end values, the joints'
    // deflections, the shears and the reactions.
    void workOutOrdinates(int k, int loaded, const EngineResults<Real>& r) {
        const BridgeModel& model = run_.context.model;
        Table1<Real>& ordinates = nodes_.y[k];
        // Without deflections a moment needs only the start's shear and moment
        // (the loaded member's ends go on to its own points whole).
        const bool whole = layout_.deflections > 0;
        const TableView<const Real> startShear = r.startShear.all(), startMoment = r.startMoment.all();
        const TableView<const Real> endShear = r.endShear.all(), endMoment = r.endMoment.all();
        const TableView<const Real> displacement = r.displacement.all();
        const TableView<NodeEnds<Real>> endsAt = endsAt_.all();
        const TableView<const MemberEnds<Real>> statics = statics_.all();
        for (int m = 1; m <= model.memberCount; ++m) {
            NodeEnds<Real>& ends = endsAt(m);
            ends.at[0][k] = startShear(m);
            ends.at[1][k] = startMoment(m);
            if (whole || m == loaded) {
                // The member's joints from its shape, kept since the start.
                const MemberShape<Real>& shape = statics(m).shape;
                ends.at[2][k] = endShear(m);
                ends.at[3][k] = endMoment(m);
                ends.at[4][k] = displacement(2 * shape.startJoint - 1);
                ends.at[5][k] = displacement(2 * shape.startJoint);
                ends.at[6][k] = displacement(2 * shape.endJoint - 1);
                ends.at[7][k] = displacement(2 * shape.endJoint);
            }
        }
        if (layout_.deflections > 0) {
            for (const MomentPoint& p : points_.moments) {
                if (p.joint == 0) continue;
                // A joint's deflection: its vertical displacement.
                ordinates(layout_.deflection(p.point - 1) + 1) = r.displacement(2 * p.joint - 1);
            }
        }
        for (const ShearPoint& s : points_.shears) {
            ordinates(layout_.shear(s.point - 1) + 1) = shearAtPoint(model, r, s);
        }
        for (const SupportPoint& s : points_.supports) {
            ordinates(layout_.reaction(s.support - 1) + 1) = r.jointReaction(s.joint);
        }
    }

    LaneRun<Real>& run_;
    const ResultPoints& points_;
    QuantityLayout layout_;
    InfluenceSums<Real> sums_;                         // by quantity, from 1
    StretchOrdinates<Real> nodes_;                     // at the stretch's nodes, by quantity from 1
    Table1<NodeEnds<Real>> endsAt_;                    // by member, at the stretch's nodes
    Table1<MemberEnds<Real>> statics_;                 // each member's length, rigidity and split
    Table1<std::vector<std::size_t>> pointsBetween_;   // by member, its points' places in points_.moments
    std::vector<std::array<Real, 2>> momentWeights_;   // by moment point
    std::vector<EndValues<Real>> deflectionWeights_;
    MemberLoads<Real> load_;
    const MemberLoads<Real> noLoads_{};
};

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
    LaneContext quiet{.model = c.model,
                      .members = c.members,
                      .input = c.input,
                      .report = aside,
                      .console = c.console,
                      .counts = counts,
                      .nodalMomentsAnswer = 'Y',
                      .results = nullptr};
    LaneRun<Real> nodal(quiet, engine);
    nodal.tables = run.tables;
    nodal.loads = run.loads;
    runLaneNodalMoments(nodal);
    return nodal.tables;
}

template <class Real>
float feetToMetres(Real value) {
    return static_cast<float>(value / kFeetPerMetreIn<Real>);
}

// How a value of lane loading's units is recorded: kN.ft as kN.m, divided
// as the report divides it; ft as mm; kN as they are.
enum class LaneUnit { force, moment, deflection };

template <class Real>
float recorded(Real value, LaneUnit unit) {
    switch (unit) {
        case LaneUnit::moment:
            return static_cast<float>(value / kFeetPerMetreIn<Real>);
        case LaneUnit::deflection:
            return static_cast<float>(value / kFeetPerMetreIn<Real> * Real(1000));
        case LaneUnit::force:
            break;
    }
    return static_cast<float>(value);
}

// The keys of one quantity's extremes: "maxMoment", "minMoment", ...
struct ExtremeKeys {
    std::string max, min;
    explicit ExtremeKeys(const char* quantity) : max(std::string("max") + quantity), min(std::string("min") + quantity) {}
};

// A key the row does not hold yet, put at its end without looking for it
// among the row's keys (the rows are many, their keys few and fixed).
void addKey(ResultsJson& row, const std::string& key, ResultsJson value) {
    row.get_ref<ResultsJson::object_t&>().emplace_back(key, std::move(value));
}

template <class Real>
void addExtremes(ResultsJson& row, const ExtremeKeys& keys, const LaneExtremes<Real>& e, LaneUnit unit,
                 const std::string& rule) {
    static const std::string kAtMax = "knifeEdgeAtMax", kAtMin = "knifeEdgeAtMin", kRule = "rule";
    addKey(row, keys.max, resultReal(recorded(e.max, unit)));
    addKey(row, kAtMax, resultReal(feetToMetres(e.maxX)));
    addKey(row, keys.min, resultReal(recorded(e.min, unit)));
    addKey(row, kAtMin, resultReal(feetToMetres(e.minX)));
    addKey(row, kRule, rule);
}

ResultTable envelopeTable(const ExtremeKeys& keys, const char* unit, std::size_t rows) {
    ResultTable table({{"x", "m"}, {keys.max, unit}, {keys.min, unit}});
    table.addUnit("knifeEdgeAtMax", "m");
    table.addUnit("knifeEdgeAtMin", "m");
    table.reserve(rows);
    return table;
}

const std::string kNodalRule = "nodal moments";
const std::string kInfluenceRule = "influence line";
const std::string kPointKey = "point", kJointKey = "joint", kXKey = "x", kSideKey = "side";

}  // namespace

template <class Real>
void recordLanePointEnvelopes(LaneRun<Real>& run, AnalysisEngine<Real>& engine, bool nodalMomentsDone) {
    LaneContext& c = run.context;
    if (!c.pointEnvelopes || c.results == nullptr) return;
    std::optional<LaneTables<Real>> unprinted;
    if (!nodalMomentsDone) unprinted.emplace(nodalMomentsUnprinted(run, engine));
    const LaneTables<Real>& nodal = nodalMomentsDone ? run.tables : *unprinted;
    const ResultPoints points = resultPointsOf(c.model);
    LaneInfluenceLines<Real> scan(run, points, c.pointDeflections);
    scan.scan();
    const QuantityLayout& layout = scan.layout();
    const Real w = run.uniformLoad();
    const Real p = run.knifeEdgeLoad();

    const ExtremeKeys moment("Moment"), deflection("Deflection"), shear("Shear"), reaction("Reaction");
    ResultTable moments = envelopeTable(moment, "kN.m", points.moments.size());
    ResultTable deflections = envelopeTable(deflection, "mm", layout.deflections > 0 ? points.moments.size() : 0);
    for (const MomentPoint& point : points.moments) {
        const ResultsJson joint = point.joint == 0 ? ResultsJson(nullptr) : ResultsJson(point.joint);
        const float x = feetToMetres(Real(point.x));
        ResultsJson& row = moments.addEmpty(8);
        addKey(row, kPointKey, point.point);
        addKey(row, kJointKey, joint);
        addKey(row, kXKey, x);
        if (point.joint != 0) {
            const LaneExtremes<Real> e{nodal.laneNodalMoment(point.joint, 1), nodal.nodalKnifeEdgeX(point.joint, 1),
                                       nodal.laneNodalMoment(point.joint, 2), nodal.nodalKnifeEdgeX(point.joint, 2)};
            addExtremes(row, moment, e, LaneUnit::moment, kNodalRule);
        } else {
            addExtremes(row, moment, laneExtremes(scan.sum(point.point - 1), w, p), LaneUnit::moment, kInfluenceRule);
        }
        if (layout.deflections == 0) continue;
        ResultsJson& d = deflections.addEmpty(8);
        addKey(d, kPointKey, point.point);
        addKey(d, kJointKey, joint);
        addKey(d, kXKey, x);
        addExtremes(d, deflection, laneExtremes(scan.sum(layout.deflection(point.point - 1)), w, p),
                    LaneUnit::deflection, kInfluenceRule);
    }
    ResultTable shears = envelopeTable(shear, "kN", points.shears.size());
    for (const ShearPoint& s : points.shears) {
        ResultsJson& row = shears.addEmpty(8);
        addKey(row, kJointKey, s.joint);
        addKey(row, kSideKey, sideMark(s.side));
        addKey(row, kXKey, feetToMetres(Real(s.x)));
        addExtremes(row, shear, laneExtremes(scan.sum(layout.shear(s.point - 1)), w, p), LaneUnit::force,
                    kInfluenceRule);
    }
    ResultTable reactions = envelopeTable(reaction, "kN", points.supports.size());
    for (const SupportPoint& s : points.supports) {
        ResultsJson& row = reactions.addEmpty(7);
        addKey(row, kJointKey, s.joint);
        addKey(row, kXKey, feetToMetres(Real(s.x)));
        addExtremes(row, reaction, laneExtremes(scan.sum(layout.reaction(s.support - 1)), w, p), LaneUnit::force,
                    kInfluenceRule);
    }
    ResultsJson& envelopes = c.results->enter("laneLoading")["pointEnvelopes"];
    // Room for the tables first: an object's keys are a vector whose
    // growing would copy the tables already in it, not move them.
    if (envelopes.is_null()) envelopes = ResultsJson::object();
    ResultsJson::object_t& tables = envelopes.get_ref<ResultsJson::object_t&>();
    tables.reserve(tables.size() + 4);
    envelopes["moments"] = moments.release();
    envelopes["shears"] = shears.release();
    envelopes["reactions"] = reactions.release();
    if (layout.deflections > 0) envelopes["deflections"] = deflections.release();
    addDesignConvention(*c.results, DesignConvention::lanePointEnvelopes);
}

template void recordLanePointEnvelopes(LaneRun<float>&, AnalysisEngine<float>&, bool);
template void recordLanePointEnvelopes(LaneRun<double>&, AnalysisEngine<double>&, bool);

}  // namespace bridge
