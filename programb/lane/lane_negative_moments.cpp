// The greatest negative moment at every joint: W on the spans of the other
// parity; for a joint whose influence line changes sign in its own span, W
// on its negative region with the pattern beyond it reversed and P at the
// worse of two places; at the span boundaries the support moments of the
// negative-moment table.
#include <cmath>
#include <limits>

#include "common/free_form.h"
#include "programb/lane/lane_run.h"

namespace bridge {

namespace {

template <class Real>
void addCandidate(LaneTables<Real>& t, Real hogging, Real x) {
    t.knifeEdgeCandidates(++t.candidateCount) = hogging;
    t.knifeEdgeCandidateX(t.candidateCount) = x;
}

// P moved across the region in one-foot steps from its start a0; the
// first greatest hogging moment at the joint is a candidate. A region that
// rounds to no whole foot gives none.
template <class Real>
void sweepKnifeEdgeInRegion(LaneRun<Real>& run, int s, int joint, const NegativeRegion<Real>& region,
                            bool& messageShown) {
    const LaneSpan<Real>& span = run.geometry.span(s);
    LaneTables<Real>& t = run.tables;
    Console& console = run.context.console;
    // Half a foot goes to the even neighbour.
    const int n = static_cast<int>(std::nearbyint(region.end - region.start));
    MemberPointer<Real> pointer(run.geometry, s, memberStartingAt(run.geometry, s, region.start));
    if (!messageShown) {
        console.writeLine();
        console.writeLine("concentrated load in same span as ref. joint");
        messageShown = true;
    }
    console.writeLine();
    console.write(" Jt No." + freeForm(joint) + "DISTANCE FROM LEFT");
    run.solver.solvePointLoads(
        n, -run.knifeEdgeLoad(), [&](int i) { return pointer.placeAt(span.leftX + region.start + Real(i - 1)); },
        [&](int i, const EngineResults<Real>& r) {
            if (i % 20 == 0) console.write(freeForm(i));
            t.sweepMoment(i) = r.startMoment(joint);
        });
    console.endLine();
    if (n < 1) return;
    Real greatest = t.sweepMoment(1);
    int at = 1;
    for (int i = 2; i <= n; ++i) {
        if (t.sweepMoment(i) > greatest) {
            greatest = t.sweepMoment(i);
            at = i;
        }
    }
    addCandidate(t, greatest, span.leftX + region.start + Real(at - 1));
}

// The other span for P, by the number of spans: the span beside s on
// the region's side where one is, else the nearest one of the other parity
// on that side's way; 0 for a single span.
int otherKnifeEdgeSpan(int spans, int s, RegionSide side) {
    const bool rightEnd = side == RegionSide::rightEnd;
    if (spans >= 4) {
        if (rightEnd) return s == 1 ? 3 : s - 1;
        return s == spans ? spans - 2 : s + 1;
    }
    if (spans == 3) {
        if (s == 1 || s == 3) return 2;
        return rightEnd ? 1 : 3;
    }
    if (spans == 2) return s == 1 ? 2 : 1;
    return 0;
}

// P where it gives the greatest hogging moment at the support of
// span t nearer to span s.
template <class Real>
void placeKnifeEdgeInOtherSpan(LaneRun<Real>& run, int s, int joint, RegionSide side) {
    const int t = otherKnifeEdgeSpan(run.geometry.spanCount(), s, side);
    if (t == 0) return;
    const Real position = t > s ? run.tables.supportHoggingMax(t, 3) : run.tables.supportHoggingMax(t, 4);
    run.solver.solvePointLoad(placeInSpan(run.geometry, t, position), -run.knifeEdgeLoad());
    addCandidate(run.tables, run.solver.startMoment(joint), run.geometry.span(t).leftX + position);
}

// The candidates are hogging moments: the greatest makes the negative
// moment larger in magnitude.
template <class Real>
void subtractGreatestCandidate(LaneTables<Real>& t, int joint) {
    if (t.candidateCount > 0) {
        Real greatest = t.knifeEdgeCandidates(1);
        Real x = t.knifeEdgeCandidateX(1);
        for (int i = 2; i <= t.candidateCount; ++i) {
            if (t.knifeEdgeCandidates(i) > greatest) {
                greatest = t.knifeEdgeCandidates(i);
                x = t.knifeEdgeCandidateX(i);
            }
        }
        t.laneNodalMoment(joint, 2) -= greatest;
        t.nodalKnifeEdgeX(joint, 2) = x;
    }
    t.candidateCount = 0;
}

// The negative regions of the joints of one span.
template <class Real>
void addSpanNegativeRegions(LaneRun<Real>& run, int s) {
    const LaneSpan<Real>& span = run.geometry.span(s);
    Console& console = run.context.console;
    console.writeLine();
    console.writeLine();
    console.writeLine("      Negative Moment in Span No." + freeForm(s));
    bool messageShown = false;
    for (int k = span.firstJoint + 1; k < span.lastJoint; ++k) {
        const NegativeRegion<Real> region =
            negativeRegionOf(run.geometry, s, run.tables.positiveRegion(k, 1), run.tables.positiveRegion(k, 2));
        if (region.side == RegionSide::none) continue;  // the parity passes made its value
        addRegionAndReversedPattern(run, s, k, region, NodalMoment::negative);
        sweepKnifeEdgeInRegion(run, s, k, region, messageShown);
        placeKnifeEdgeInOtherSpan(run, s, k, region.side);
        subtractGreatestCandidate(run.tables, k);
    }
}

}  // namespace

// W on every span of the other parity than the joint's own.
template <class Real>
void addNegativeParityPasses(LaneRun<Real>& run) {
    for (int own = 1; own <= 2; ++own) addParityPattern(run, 3 - own, own, NodalMoment::negative);
}

template <class Real>
void addNegativeRegionsAndKnifeEdge(LaneRun<Real>& run) {
    Console& console = run.context.console;
    console.writeLine();
    console.writeLine("       additional uniform loads for neg. mom. as req'd");
    console.writeLine("          reverse load pattern as required");
    for (int s = 1; s <= run.geometry.spanCount(); ++s) addSpanNegativeRegions(run, s);
}

// The support moments of the negative-moment table; both ends of the
// bridge carry none under any loading.
template <class Real>
void setNegativeAtBoundaries(LaneRun<Real>& run) {
    LaneTables<Real>& t = run.tables;
    const int last = run.geometry.spanCount() + 1;
    for (int b = 1; b <= last; ++b) {
        const Real uniformPart = -t.supportUdlMoment(b) * run.uniformLoad();
        Real knifeEdgePart = Real(0);
        Real x = std::numeric_limits<Real>::quiet_NaN();
        if (b == 1) {
            knifeEdgePart = t.supportHoggingMax(1, 1) * run.knifeEdgeLoad();
            x = run.geometry.span(1).leftX + t.supportHoggingMax(1, 3);
        } else if (b < last) {
            const GoverningKnifeEdge<Real> governing = governingKnifeEdge(t, b);
            knifeEdgePart = -governing.perUnitLoad * run.knifeEdgeLoad();
            x = run.geometry.span(governing.rightSpan ? b : b - 1).leftX + governing.position;
        }
        t.laneNodalMoment(run.geometry.boundaryJoint(b), 2) = uniformPart + knifeEdgePart;
        t.nodalKnifeEdgeX(run.geometry.boundaryJoint(b), 2) = x;
    }
}

template void addNegativeParityPasses(LaneRun<float>&);
template void addNegativeParityPasses(LaneRun<double>&);
template void addNegativeRegionsAndKnifeEdge(LaneRun<float>&);
template void addNegativeRegionsAndKnifeEdge(LaneRun<double>&);
template void setNegativeAtBoundaries(LaneRun<float>&);
template void setNegativeAtBoundaries(LaneRun<double>&);

}  // namespace bridge
