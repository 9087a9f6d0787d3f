/*
 * Moments, shears and support reactions at the bridge's result points are written here into the
 * pointEffects entry of a results section. A solved load case is read from the engine: directly at
 * joints, and inside members from the member's end values and loads, with deflections. Prestress
 * needs no engine, since its shears and reactions follow from the secondary moments at the joints.
 * Both paths fill the same table layout and finish in putPointEffects.
 */
#include "programb/point_effects.h"

#include <cmath>
#include <vector>

#include "design/design_conventions.h"
#include "design/result_points.h"
#include "engine/member_curve.h"
#include "programb/point_values.h"

namespace bridge {

namespace {

constexpr float kMillimetresPerMetre = 1000.0f;

// The nearest float; NaN (beyond the ends of the bridge) is null.
template <class Real>
ResultsJson real(Real value) {
    return resultReal(static_cast<float>(value));
}

// A point inside a member carries joint 0, which is written as null so that it can't be taken for
// a joint number.
ResultsJson jointOf(const MomentPoint& p) { return p.joint == 0 ? ResultsJson(nullptr) : ResultsJson(p.joint); }

ResultTable pointTable(bool withDeflection, std::size_t rows) {
    std::vector<ResultColumn> columns{{"point", ""},        {"joint", ""},      {"x", "m"}, {"moment", "kN.m"},
                                      {"shearLeft", "kN"}, {"shearRight", "kN"}};
    // Without deflections the column is left out altogether, not filled with nulls, so addPointRow
    // must get the same flag as the table it fills.
    if (withDeflection) columns.push_back({"deflection", "mm"});
    ResultTable table(columns);
    table.reserve(rows);
    return table;
}

template <class Real>
void addPointRow(ResultTable& table, const MomentPoint& p, const PointValues<Real>& v, bool withDeflection) {
    ResultsJson& row = table.addEmpty(7);
    row["point"] = p.point;
    row["joint"] = jointOf(p);
    row["x"] = p.x;
    row["moment"] = real(v.moment);
    row["shearLeft"] = real(v.shearLeft);
    row["shearRight"] = real(v.shearRight);
    // Deflections arrive in metres: 0.012 is written as 12 mm.
    if (withDeflection) row["deflection"] = real(v.deflection * Real(kMillimetresPerMetre));
}

void putPointEffects(RunResults& results, const std::string& section, ResultTable& points, ResultTable& supports) {
    ResultsJson& effects = results.enter(section)["pointEffects"];
    // The points go in first, because this assignment replaces the whole value; supports set
    // before it would be lost.
    effects = points.release();
    effects["supports"] = supports.release();
    addDesignConvention(results, DesignConvention::pointEffects);
}

}  // namespace

// Takes both the results and the load case from the engine, so it must run while the engine still
// holds the case that was solved, before another is loaded.
template <class Real>
void recordPointEffects(RunResults& results, const std::string& section, const BridgeModel& model,
                        const MembersFile& members, const AnalysisEngine<Real>& engine) {
    const EngineResults<Real>& r = engine.results();
    const ResultPoints points = resultPointsOf(model);
    ResultTable table = pointTable(true, points.moments.size());
    MemberLoads<Real> loads;
    MemberEnds<Real> ends;
    int member = 0;
    for (const MomentPoint& p : points.moments) {
        if (p.joint != 0) {
            addPointRow(table, p, jointValues(model, r, p.joint), true);
            continue;
        }
        // End values and loads are gathered once for a run of points in the same member: points in
        // members 3, 3 and 4 gather twice. Joint points in between leave them in place, and the
        // starting value 0 is no member's number, so the first inner point gathers.
        if (p.member != member) {
            member = p.member;
            ends = memberEnds(model, members, r, member);
            gatherMemberLoads(engine.loadCase, members, member, loads);
        }
        addPointRow(table, p, memberPointValues(ends, loads, Real(p.distance)), true);
    }
    ResultTable supports({{"joint", ""}, {"x", "m"}, {"reaction", "kN"}});
    for (const SupportPoint& s : points.supports) {
        supports.add({static_cast<long>(s.joint), s.x, static_cast<float>(r.jointReaction(s.joint))});
    }
    putPointEffects(results, section, table, supports);
}

// The secondary moments are given by joint, so the table needs memberCount + 1 entries; member m
// runs from joint m to joint m + 1.
template <class Real>
void recordPrestressPointEffects(RunResults& results, const BridgeModel& model, const Table1<Real>& secondary) {
    const ResultPoints points = resultPointsOf(model);
    // Member m's shear: the slope of the secondary moments along it.
    Table1<Real> shear(model.memberCount);
    for (int m = 1; m <= model.memberCount; ++m) {
        // Secondary moments come from support reactions alone and so vary linearly between joints,
        // which gives one shear per member: 0 and 50 kN.m at joints 10 m apart give 5 kN. Two
        // joints at the same x would divide by zero.
        shear(m) = (secondary(m + 1) - secondary(m)) / (Real(model.jointX(m + 1)) - Real(model.jointX(m)));
    }
    ResultTable table = pointTable(false, points.moments.size());
    for (const MomentPoint& p : points.moments) {
        PointValues<Real> v;
        if (p.joint != 0) {
            const int j = p.joint;
            v.moment = secondary(j);
            // The first joint has no member to its left and the last none to its right; that side
            // has no shear, which is different from a shear of zero.
            v.shearLeft = j > 1 ? shear(j - 1) : Real(NAN);
            v.shearRight = j < model.jointCount ? shear(j) : Real(NAN);
        } else {
            const int m = p.member;
            const Real length = Real(model.jointX(m + 1)) - Real(model.jointX(m));
            // Linear between the two joints, with the distance taken from the member's start: 20
            // and 60 kN.m over 10 m give 30 kN.m at 2.5 m, and 4 kN of shear on both sides of the
            // point.
            v.moment = secondary(m) + (secondary(m + 1) - secondary(m)) * (Real(p.distance) / length);
            v.shearLeft = v.shearRight = shear(m);
        }
        // No deflection is set in v on this path, so the flag has to be false.
        addPointRow(table, p, v, false);
    }
    ResultTable supports({{"joint", ""}, {"x", "m"}, {"reaction", "kN"}});
    for (const SupportPoint& s : points.supports) {
        const int j = s.joint;
        // The reaction is the jump in shear across the support: 5 on the left and -3 on the right
        // give -8 kN. Beyond the ends the shear counts as zero here, not NaN as in the table
        // above, so an end support still gets a number.
        const Real left = j > 1 ? shear(j - 1) : Real(0);
        const Real right = j < model.jointCount ? shear(j) : Real(0);
        supports.add({static_cast<long>(j), s.x, static_cast<float>(right - left)});
    }
    putPointEffects(results, "prestress", table, supports);
}

void recordPointEffectsOf(ProgramBContext& c, const std::string& section, const MetricEngines& engines,
                          bool fromDouble) {
    if (!c.pointEffects || c.results == nullptr) return;
    // The double engine serves when it is asked for and also when there is no single one, so exact
    // must be set in both cases.
    if (fromDouble || engines.single == nullptr) {
        recordPointEffects(*c.results, section, c.model, c.members, *engines.exact);
    } else {
        recordPointEffects(*c.results, section, c.model, c.members, *engines.single);
    }
}

// The template bodies are visible only here, so both real types are instantiated for callers
// elsewhere.
template void recordPointEffects(RunResults&, const std::string&, const BridgeModel&, const MembersFile&,
                                 const AnalysisEngine<float>&);
template void recordPointEffects(RunResults&, const std::string&, const BridgeModel&, const MembersFile&,
                                 const AnalysisEngine<double>&);
template void recordPrestressPointEffects(RunResults&, const BridgeModel&, const Table1<float>&);
template void recordPrestressPointEffects(RunResults&, const BridgeModel&, const Table1<double>&);

}  // namespace bridge
