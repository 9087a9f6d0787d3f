#include "programb/lane/lane_loading.h"

#include <cmath>
#include <string>

#include "common/free_form.h"
#include "model/section_reading.h"
#include "programb/lane/lane_point_envelopes.h"
#include "programb/lane/lane_report.h"
#include "programb/lane/lane_run.h"

namespace bridge {

namespace {

const std::string kNodalMomentsQuestion = "DO YOU WANT + & - MOMENTS AT INTERIOR NODES(Y/N)";

// The lane section: a label, then W (kN/m) and P (kN); the echo, then W in kN/ft.
template <class Real>
void readAndEchoLaneLoads(LaneRun<Real>& run) {
    LaneLoads<Real>& loads = run.loads;
    double longest = 0.0;
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        longest = std::fmax(longest, static_cast<double>(run.geometry.span(s).length) / kFeetPerMetreIn<double>);
    }
    const LaneContext& c = run.context;
    const LaneSection section = readLaneSection(c.input, c.report, c.console, c.results, longest);
    loads.uniformAsRead = section.uniformLoad;
    loads.knifeEdgeAsRead = section.knifeEdgeLoad;
    loads.largest = section.largest;
    loads.uniformIntensity = Real(loads.uniformAsRead) / kFeetPerMetreIn<Real>;
    loads.knifeEdgeLoad = Real(loads.knifeEdgeAsRead);
    run.solver.setLaneIntensity(loads.uniformIntensity);
}

// Each span loaded alone; by superposition each row sums to the
// first-member forces of its span under its whole parity group.
template <class Real>
void computeAlternateSpanForces(LaneRun<Real>& run) {
    const int spans = run.geometry.spanCount();
    SpanList& single = run.tables.patternRow;
    for (int parity = 1; parity <= 2; ++parity) {
        for (int j = parity; j <= spans; j += 2) {
            single.clear();
            single.add(j);
            run.solver.solveSpansLoaded(single, SpanLoad::unit);
            const EngineResults<Real>& r = run.solver.results();
            for (int k = parity; k <= spans; k += 2) {
                const int first = run.geometry.span(k).firstMember();
                run.tables.alternateSpanForces(k, 1) += r.startShear(first);
                run.tables.alternateSpanForces(k, 2) += r.startMoment(first);
            }
        }
    }
}

void announceMovingLoad(Console& console) {
    console.writeLine();
    console.writeLine();
    console.writeLine("LANE LOADING: moving conc. load for positive & negative moments");
    console.writeLine();
}

// A unit P at a = 0, 1, ... (whole feet - 1) from the left end of span
// s: the moment under P with W on the span's parity group (in closed form
// from the alternate-span forces), and the hogging moments at both supports.
template <class Real>
void moveKnifeEdgeAcrossSpan(LaneRun<Real>& run, int s) {
    const LaneSpan<Real>& span = run.geometry.span(s);
    LaneTables<Real>& t = run.tables;
    Console& console = run.context.console;
    const int m1 = span.firstMember();
    const int mL = span.lastMember();
    const Real w = run.uniformLoad();
    const Real p = run.knifeEdgeLoad();
    MemberPointer<Real> pointer(run.geometry, s, m1);
    run.solver.solvePointLoads(
        span.wholeFeet, Real(-1), [&](int k) { return pointer.placeAt(span.leftX + Real(k - 1)); },
        [&](int k, const EngineResults<Real>& r) {
            const Real a = Real(k - 1);
            t.positiveAtPosition(k) =
                w * (a * t.alternateSpanForces(s, 1) - t.alternateSpanForces(s, 2) - a * a / Real(2)) +
                p * (a * r.startShear(m1) - r.startMoment(m1));
            t.supportAtPosition(k, 1) = r.startMoment(m1);
            t.supportAtPosition(k, 2) = -r.endMoment(mL);
            if (k % 40 == 0) console.write(freeForm(k));
        });
}

// The first greatest value of positions 1..count and its a = k - 1; zeros
// when there is no position.
template <class Real, class Value>
void keepFirstMaximum(int count, Value value, Real& greatest, Real& position) {
    if (count < 1) return;
    greatest = value(1);
    position = Real(0);
    for (int k = 2; k <= count; ++k) {
        if (value(k) > greatest) {
            greatest = value(k);
            position = Real(k - 1);
        }
    }
}

template <class Real>
void findSpanMaxima(LaneRun<Real>& run, int s) {
    LaneTables<Real>& t = run.tables;
    const int positions = run.geometry.span(s).wholeFeet;
    keepFirstMaximum(positions, [&t](int k) { return t.positiveAtPosition(k); }, t.spanPositiveMax(s, 1),
                     t.spanPositiveMax(s, 2));
    for (int side = 1; side <= 2; ++side) {
        keepFirstMaximum(positions, [&t, side](int k) { return t.supportAtPosition(k, side); },
                         t.supportHoggingMax(s, side), t.supportHoggingMax(s, side + 2));
    }
}

// The knife-edge load across every span in one-foot steps.
template <class Real>
void moveKnifeEdgeLoad(LaneRun<Real>& run) {
    Console& console = run.context.console;
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        console.write("Span No." + freeForm(s) + "DISTANCE FROM LEFT");
        moveKnifeEdgeAcrossSpan(run, s);
        findSpanMaxima(run, s);
        console.endLine();
        if (run.geometry.span(s).wholeFeet == 0) console.warn(shortSpanNote(s));
    }
}

// Boundary b loads both spans beside it and every second span beyond
// them; an end of the bridge loads its own span and every second one.
template <class Real>
void buildSupportLoadPatterns(LaneRun<Real>& run) {
    Table2<Int16>& pattern = run.tables.supportLoadPattern;
    const int spans = run.geometry.spanCount();
    pattern.fill(0);
    for (int s = 1; s <= spans; s += 2) pattern(1, s) = 1;
    for (int s = spans; s >= 1; s -= 2) pattern(spans + 1, s) = 1;
    for (int b = 2; b <= spans; ++b) {
        for (int s = b; s <= spans; s += 2) pattern(b, s) = 1;
        for (int s = b - 1; s >= 1; s -= 2) pattern(b, s) = 1;
    }
}

// The spans of row b of the patterns, unit load, solved.
template <class Real>
void solveSupportPattern(LaneRun<Real>& run, int b) {
    SpanList& row = run.tables.patternRow;
    row.clear();
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        if (run.tables.supportLoadPattern(b, s) != 0) row.add(s);
    }
    run.solver.solveSpansLoaded(row, SpanLoad::unit);
}

// An end of the bridge carries no moment: entries 1 and spanCount + 1 stay 0.
template <class Real>
void solveInteriorSupports(LaneRun<Real>& run) {
    LaneTables<Real>& t = run.tables;
    for (int b = 2; b <= run.geometry.spanCount(); ++b) {
        solveSupportPattern(run, b);
        const EngineResults<Real>& r = run.solver.results();
        const int right = run.geometry.span(b).firstMember();
        const int left = run.geometry.span(b - 1).lastMember();
        t.supportUdlMoment(b) += r.startMoment(right);
        t.supportUdlShear(b, 1) += r.endShear(left);
        t.supportUdlShear(b, 2) += r.startShear(right);
    }
}

// The free tip of an overhang gets no shear.
template <class Real>
void solveEndSupports(LaneRun<Real>& run) {
    const BridgeModel& model = run.context.model;
    const int last = run.geometry.spanCount() + 1;
    if (model.supportFlag(1) != 0) {
        solveSupportPattern(run, 1);
        run.tables.supportUdlShear(1, 2) += run.solver.results().startShear(1);
    }
    if (model.supportFlag(model.jointCount) != 0) {
        solveSupportPattern(run, last);
        run.tables.supportUdlShear(last, 1) += run.solver.results().endShear(model.memberCount);
    }
}

// Asked until the answer is Y or N, in either case; the end of the
// answers stops the run. A batch run has given its answer instead.
bool nodalMomentsWanted(Console& console, char batchAnswer) {
    if (batchAnswer != kAskAtConsole) return batchAnswer == 'Y';
    console.writeLine();
    for (int i = 0; i < 7; ++i) console.writeLine();
    for (;;) {
        const std::string answer = upperCase(console.ask(kNodalMomentsQuestion));
        if (answer == "Y") {
            console.writeLine();
            return true;
        }
        if (answer == "N") return false;
    }
}

}  // namespace

LaneSection readLaneSection(InputChannel& in, ReportChannel& report, Console& console, RunResults* results,
                            double longestSpan) {
    in.setSection("lane loading");
    const std::string label = in.readLabel("the label of the lane loading section",
                                           "does a section before it hold more entries than its count?");
    const std::string warning = labelWarning(in, label, labels::kLaneLoads);
    if (!warning.empty()) console.warn(warning);
    LaneSection section;
    // W gives moments of W L^2, P of P L, on the longest span.
    section.uniformLoad = in.readReal("the uniform lane load (kN/m)");
    section.largest.consider(in, "the uniform lane load", "kN/m", section.uniformLoad, longestSpan * longestSpan);
    section.knifeEdgeLoad = in.readReal("the knife edge load (kN)");
    section.largest.consider(in, "the knife edge load", "kN", section.knifeEdgeLoad, longestSpan);
    printLaneLoadEcho(report, results, section.uniformLoad, section.knifeEdgeLoad);
    return section;
}

template <class Real>
void runLaneLoading(LaneContext& context, AnalysisEngine<Real>& engine) {
    LaneRun<Real> run(context, engine);
    readAndEchoLaneLoads(run);
    stopOnOverflow(context.input, "lane loading", run.loads.largest, [&] {
        computeAlternateSpanForces(run);
        announceMovingLoad(context.console);
        moveKnifeEdgeLoad(run);
        buildSupportLoadPatterns(run);
        solveInteriorSupports(run);
        solveEndSupports(run);
        printLaneEnvelopes(context.report, run);
        const bool nodalMoments = nodalMomentsWanted(context.console, context.nodalMomentsAnswer);
        if (nodalMoments) runLaneNodalMoments(run);
        // Every result point's envelope, for the design values.
        recordLanePointEnvelopes(run, engine, nodalMoments);
    });
}

template void runLaneLoading(LaneContext&, AnalysisEngine<float>&);
template void runLaneLoading(LaneContext&, AnalysisEngine<double>&);

}  // namespace bridge
