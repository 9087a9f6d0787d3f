// The precision guard: the check load cases of the run's choice of real
// type (engine/precision_policy.h).
#include "engine/precision_policy.h"

#include <cmath>

namespace bridge {

namespace {

// One check load case, filled identically in both real types.
template <class Real>
void loadEveryJoint(AnalysisEngine<Real>& engine, const BridgeModel& model) {
    engine.clearLoadCase();
    for (int j = 1; j <= model.jointCount; ++j) engine.loadVector(2 * j - 1) = Real(-1);
}

// A unit downward load at `fraction` of the length of the spans firstSpan,
// firstSpan + stride, ..., each on the member that holds that point.
template <class Real>
void loadSpanPoints(AnalysisEngine<Real>& engine, const BridgeModel& model,
                    const MembersFile& members, float fraction, int firstSpan, int stride) {
    engine.clearLoadCase();
    for (int span = firstSpan; span <= model.spanCount; span += stride) {
        const int first = model.spanJoints(span, 1);
        const int last = model.spanJoints(span, 2);
        const float at = model.jointX(first) + fraction * (model.jointX(last) - model.jointX(first));
        int member = first;
        while (member < last - 1 && model.jointX(member + 1) < at) ++member;
        const float distance = at - model.jointX(member);
        const float length = members.read(member).length;
        const int row = ++engine.loadCase.concLoadCount;
        engine.loadCase.concLoadTable(row, 1) = static_cast<Real>(member);
        engine.loadCase.concLoadTable(row, 2) = Real(-1);
        engine.loadCase.concLoadTable(row, 3) =
            static_cast<Real>(distance < length ? distance : length);
    }
}

// The spans a case loads at once are `stride` apart: never more spans in one
// case than its load table holds.
int strideAtLeast(int stride, const BridgeModel& model) {
    const int needed = (model.spanCount + kLoadTableRows - 1) / kLoadTableRows;
    return stride > needed ? stride : needed;
}

// The end moments, end shears and reactions of the last solve as three tables.
struct ForceTables {
    Table1<float> singleMoments, singleShears, singleReactions;
    Table1<double> exactMoments, exactShears, exactReactions;
};

void sizeTables(const BridgeModel& model, ForceTables& t) {
    t.singleMoments.resize(2 * model.memberCount);
    t.singleShears.resize(2 * model.memberCount);
    t.singleReactions.resize(model.jointCount);
    t.exactMoments.resize(2 * model.memberCount);
    t.exactShears.resize(2 * model.memberCount);
    t.exactReactions.resize(model.jointCount);
}

template <class Real>
void copyForces(const BridgeModel& model, const EngineResults<Real>& r, Table1<Real>& moments,
                Table1<Real>& shears, Table1<Real>& reactions) {
    for (int m = 1; m <= model.memberCount; ++m) {
        moments(2 * m - 1) = r.startMoment(m);
        moments(2 * m) = r.endMoment(m);
        shears(2 * m - 1) = r.startShear(m);
        shears(2 * m) = r.endShear(m);
    }
    for (int j = 1; j <= model.jointCount; ++j) reactions(j) = r.jointReaction(j);
}

// The moment a unit load gives at the middle of the longest span, simply
// supported: the smallest largest value an envelope table of moments has.
double unitMomentScale(const BridgeModel& model) {
    double longest = 0.0;
    for (int s = 1; s <= model.spanCount; ++s) {
        const double length = static_cast<double>(model.jointX(model.spanJoints(s, 2))) -
                              static_cast<double>(model.jointX(model.spanJoints(s, 1)));
        longest = std::fmax(longest, std::fabs(length));
    }
    return longest / 4.0;
}

double compareForces(const BridgeModel& model, const AnalysisEngine<float>& single,
                     const AnalysisEngine<double>& exact, ForceTables& t) {
    copyForces(model, single.results(), t.singleMoments, t.singleShears, t.singleReactions);
    copyForces(model, exact.results(), t.exactMoments, t.exactShears, t.exactReactions);
    // A table that a check case leaves near 0 is judged against what a unit
    // load gives, not against its own residue.
    double worst = relativeDifference(t.singleMoments, t.exactMoments, unitMomentScale(model));
    worst = std::fmax(worst, relativeDifference(t.singleShears, t.exactShears, 1.0));
    return std::fmax(worst, relativeDifference(t.singleReactions, t.exactReactions, 1.0));
}

}  // namespace

double relativeDifference(const Table1<float>& single, const Table1<double>& exact,
                          double smallestScale) {
    double largest = smallestScale;
    double difference = 0.0;
    const TableView<const float> s = single.stretch(1, exact.size());
    const TableView<const double> e = exact.all();
    // The maxima as fmax takes them (a value that is not a number leaves the
    // largest as it was), without a call per value: every operand is a
    // magnitude, so no signed zero tells the two apart.
    for (int i = 1; i <= exact.size(); ++i) {
        const double magnitude = std::fabs(e(i));
        if (magnitude > largest) largest = magnitude;
        const double d = std::fabs(static_cast<double>(s(i)) - e(i));
        // A value that is not a number is as far off as can be.
        if (std::isnan(d)) {
            difference = INFINITY;
        } else if (d > difference) {
            difference = d;
        }
    }
    if (difference == 0.0) return 0.0;
    return largest > 0.0 ? difference / largest : INFINITY;
}

PrecisionCheck checkSinglePrecision(const BridgeModel& model, const MembersFile& members) {
    BridgeModel probe = model;
    AnalysisEngine<double> exact(probe, members);
    setUpStiffness(exact);
    PrecisionCheck check;
    AnalysisEngine<float> single(probe, members);
    try {
        setUpStiffness(single);
    } catch (const PivotNotPositive&) {
        check.realType = RealType::kDouble;
        check.singlePivotFailed = true;
        check.estimate = INFINITY;
        return check;
    }
    ForceTables tables;
    sizeTables(probe, tables);
    auto compare = [&]() {
        single.solveLoadCase();
        exact.solveLoadCase();
        check.estimate = std::fmax(check.estimate, compareForces(probe, single, exact, tables));
    };
    // The check cases: a unit load at every joint at once; a unit load at
    // the middle of each span alone (of every 32nd span together on longer
    // bridges); and unit loads at six points along the odd spans together,
    // then along the even spans together. Measured on random bridges, these
    // bring the largest end-force difference within a factor of about 1.4
    // below the worst envelope error of a truck, and rarely far above it.
    loadEveryJoint(single, probe);
    loadEveryJoint(exact, probe);
    compare();
    const int alone = strideAtLeast(probe.spanCount < 32 ? probe.spanCount : 32, probe);
    for (int first = 1; first <= alone; ++first) {
        loadSpanPoints(single, probe, members, 0.5f, first, alone);
        loadSpanPoints(exact, probe, members, 0.5f, first, alone);
        compare();
    }
    const int parity = strideAtLeast(2, probe);
    for (const float fraction : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
        for (int first = 1; first <= parity; ++first) {
            loadSpanPoints(single, probe, members, fraction, first, parity);
            loadSpanPoints(exact, probe, members, fraction, first, parity);
            compare();
        }
    }
    // A difference without bound is a value of single precision beyond its
    // range (or not a number): the check cases overflow it.
    if (!std::isfinite(check.estimate)) check.singleOverflowed = true;
    if (!(check.estimate <= kPrecisionGuardThreshold)) check.realType = RealType::kDouble;
    return check;
}

}  // namespace bridge
