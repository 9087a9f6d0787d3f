// The greatest positive moment at every joint: influence lines of the
// interior joints, parity patterns of W with P on the joint, corrections
// where a joint's influence line changes sign in its own span, and at the
// span boundaries a reversed pattern with P in a neighbouring span.
#include <limits>

#include "common/free_form.h"
#include "programb/lane/lane_report.h"
#include "programb/lane/lane_run.h"

namespace bridge {

namespace {

// The ordinate of each interior joint with the unit load k ft from the left
// end of span s; the first sign change of each joint ends (positive to
// negative) or starts (negative to positive) its positive stretch at the
// straight-line zero between positions k - 1 and k.
template <class Real>
void trackCrossings(LaneRun<Real>& run, int s, int k, const EngineResults<Real>& r) {
    const LaneSpan<Real>& span = run.geometry.span(s);
    LaneTables<Real>& t = run.tables;
    for (int i = 1; i <= span.interiorJointCount(); ++i) {
        const int joint = span.firstJoint + i;
        const Real ordinate = r.endMoment(joint - 1);  // the sagging moment at the joint
        CrossingTrack<Real>& c = t.crossingTracker(i);
        if (k == 1) {
            c.first = ordinate;
            c.previous = ordinate;
            continue;
        }
        c.current = ordinate;
        if (c.state == CrossingState::none) {
            if (c.first > Real(0) && c.current < Real(0)) c.state = CrossingState::positiveToNegative;
            if (c.first < Real(0) && c.current > Real(0)) c.state = CrossingState::negativeToPositive;
        }
        if (!c.done && c.state != CrossingState::none) {
            // current has strictly the other sign than first, previous has not:
            // the divisor is not zero.
            const Real crossing = Real(k) - c.current / (c.current - c.previous);
            if (c.state == CrossingState::positiveToNegative) {
                t.positiveRegion(joint, 2) = crossing;
            } else {
                t.positiveRegion(joint, 1) = crossing;
            }
            c.done = true;
        } else {
            c.previous = c.current;
        }
    }
}

// The influence lines of one span: the unit load at 1, 2, ... whole feet
// from its left end.
template <class Real>
void scanSpanInfluence(LaneRun<Real>& run, int s) {
    const LaneSpan<Real>& span = run.geometry.span(s);
    LaneTables<Real>& t = run.tables;
    Console& console = run.context.console;
    t.crossingTracker.fill(CrossingTrack<Real>{});
    // A support shared by two spans keeps the later span's value; only
    // interior joints use it.
    for (int j = span.firstJoint; j <= span.lastJoint; ++j) t.positiveRegion(j, 2) = span.length;
    console.write("Span No." + freeForm(s) + "DISTANCE FROM LEFT");
    MemberPointer<Real> pointer(run.geometry, s, span.firstMember());
    run.solver.solvePointLoads(
        span.wholeFeet, Real(-1), [&](int k) { return pointer.placeAt(span.leftX + Real(k)); },
        [&](int k, const EngineResults<Real>& r) {
            if (k % 35 == 0) console.write(freeForm(k));
            trackCrossings(run, s, k, r);
        });
    printSpanExtents(run.context.report, run, s);
    console.endLine();
}

// The span for P at boundary b: b + 1 (where P gives its greatest
// hogging at its left support) or b - 2 (at its right support), the
// greater signed value, b - 2 on a tie; 0 when neither exists.
template <class Real>
int knifeEdgeSpanForBoundary(const LaneRun<Real>& run, int b, Real& position) {
    const LaneTables<Real>& t = run.tables;
    const bool right = b + 1 <= run.geometry.spanCount();
    const bool left = b - 2 >= 1;
    if (right && (!left || t.supportHoggingMax(b + 1, 1) > t.supportHoggingMax(b - 2, 2))) {
        position = t.supportHoggingMax(b + 1, 3);
        return b + 1;
    }
    if (left) {
        position = t.supportHoggingMax(b - 2, 4);
        return b - 2;
    }
    return 0;
}

}  // namespace

template <class Real>
void startNodalMoments(LaneRun<Real>& run) {
    run.context.console.writeLine("                  influence coefficients");
    run.context.console.writeLine();
    for (int j = 1; j <= run.geometry.jointCount(); ++j) run.tables.positiveRegion(j, 1) = Real(0);
}

// One solve per foot of every span gives the ordinates of all its
// interior joints at once.
template <class Real>
void scanInfluenceLines(LaneRun<Real>& run) {
    for (int s = 1; s <= run.geometry.spanCount(); ++s) scanSpanInfluence(run, s);
}

// W on the joint's own span and every second span, P on the joint.
template <class Real>
void addPositiveParityPasses(LaneRun<Real>& run) {
    LaneTables<Real>& t = run.tables;
    const int spans = run.geometry.spanCount();
    for (int parity = 1; parity <= 2; ++parity) {
        addParityPattern(run, parity, parity, NodalMoment::positive);
        for (int s = parity; s <= spans; s += 2) {
            const LaneSpan<Real>& span = run.geometry.span(s);
            for (int k = span.firstJoint + 1; k < span.lastJoint; ++k) {
                run.solver.solveJointLoad(k, -run.knifeEdgeLoad());
                t.laneNodalMoment(k, 1) += run.solver.sag(k);
                t.nodalKnifeEdgeX(k, 1) = run.geometry.jointX(k);
            }
        }
    }
}

// A joint whose influence line changes sign in its own span: W off its
// negative region, the pattern beyond the region's side reversed.
template <class Real>
void correctPositiveForSignChanges(LaneRun<Real>& run) {
    Console& console = run.context.console;
    console.writeLine();
    console.writeLine("POSITIVE MOMENT:subtract unif load & reverse load patterns as req'd");
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        const LaneSpan<Real>& span = run.geometry.span(s);
        for (int k = span.firstJoint + 1; k < span.lastJoint; ++k) {
            const NegativeRegion<Real> region =
                negativeRegionOf(run.geometry, s, run.tables.positiveRegion(k, 1), run.tables.positiveRegion(k, 2));
            if (region.side != RegionSide::none) addRegionAndReversedPattern(run, s, k, region, NodalMoment::positive);
        }
    }
}

// At a boundary neither span beside it is loaded: W on spans b - 2,
// b - 4, ... and b + 1, b + 3, ..., and P where it lifts the boundary most.
template <class Real>
void setPositiveAtBoundaries(LaneRun<Real>& run) {
    LaneTables<Real>& t = run.tables;
    const int spans = run.geometry.spanCount();
    for (int b = 1; b <= spans + 1; ++b) {
        const int joint = run.geometry.boundaryJoint(b);
        SpanList& list = t.reverseSpanList;
        list.clear();
        list.addEverySecond(lowestSpanOfParity(b - 2), b - 2);
        list.addEverySecond(b + 1, spans);
        run.solver.solveSpansLoaded(list, SpanLoad::lane);
        t.laneNodalMoment(joint, 1) = run.solver.sag(joint);
        t.nodalKnifeEdgeX(joint, 1) = std::numeric_limits<Real>::quiet_NaN();
        Real position = Real(0);
        const int span = knifeEdgeSpanForBoundary(run, b, position);
        if (span == 0) continue;
        run.solver.solvePointLoad(placeInSpan(run.geometry, span, position), -run.knifeEdgeLoad());
        t.laneNodalMoment(joint, 1) += run.solver.sag(joint);
        t.nodalKnifeEdgeX(joint, 1) = run.geometry.span(span).leftX + position;
    }
}

template void startNodalMoments(LaneRun<float>&);
template void startNodalMoments(LaneRun<double>&);
template void scanInfluenceLines(LaneRun<float>&);
template void scanInfluenceLines(LaneRun<double>&);
template void addPositiveParityPasses(LaneRun<float>&);
template void addPositiveParityPasses(LaneRun<double>&);
template void correctPositiveForSignChanges(LaneRun<float>&);
template void correctPositiveForSignChanges(LaneRun<double>&);
template void setPositiveAtBoundaries(LaneRun<float>&);
template void setPositiveAtBoundaries(LaneRun<double>&);

}  // namespace bridge
