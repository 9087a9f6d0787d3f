/*
 * Turns the figures lane loading has stored in its tables into report lines and, when a RunResults
 * is at hand, into recorded tables with the same rounded-to-float values. The load echo enters the
 * laneLoading section of the results. The extents of uniform load come one span per call while the
 * influence lines are scanned, so their heading flag and their recorded table carry over between
 * calls. The envelope tables and the nodal moment table are printed after the passes that fill
 * them, as whole blocks through printWhole. Support moments and shears are stored per unit load
 * and scaled by W and P here; the other moments are printed as stored.
 */
#include "programb/lane/lane_report.h"

#include "common/free_form.h"
#include "common/report_texts/program_b_templates.h"
#include "common/report_texts/report_marks.h"
#include "common/run_results.h"
#include "common/template_format.h"

namespace bridge {

namespace {

const std::string kAsteriskRule(78, '*');
// The # marks are the number field that formatTemplate fills, one decimal here. The right-span
// text has one leading blank fewer than the left-span text, so the two numbers stand in the same
// column.
const std::string fmtLaneLeftSpanPosition = "          ON LEFT SPAN (m):###.#";
const std::string fmtLaneRightSpanPosition = "         ON RIGHT SPAN (m):###.#";
const std::string fmtLaneReaction = "        JOINT No. ##  REACTION =####.#";
const std::string fmtLaneExtent = " ####.#";

// kN.ft to kN.m, ft to m; beyond the report's range, ResultBeyondRange
// (common/result_range.h).
template <class Real>
float inMetres(Real value) {
    // One divisor serves lengths and moments alike, since a moment in kN.ft holds feet once: 10 ft
    // gives 3.048 m and 10 kN.ft gives 3.048 kN.m. A shear or reaction in kN must not pass through
    // here.
    return reportReal(value / kFeetPerMetreIn<Real>);
}

// For values already in kN: no conversion, just the narrowing to float with the same range check
// as inMetres.
template <class Real>
float printable(Real value) {
    return reportReal(value);
}

// Formats `print`'s lines aside first: a value beyond the report's range
// (ResultBeyondRange) then stops lane loading before any line of the
// tables reaches the report. The lines aside record no results; the
// report's are recorded in `results`.
template <class Print>
void printWhole(ReportChannel& report, RunResults* results, Print print) {
    // The callable runs twice, so it must give the same lines both times and change no state of
    // its own. A flag such as the extents' heading flag, set in the trial pass, would drop the
    // heading from the real one.
    ReportChannel aside;
    aside.openMemory();
    // The null results keep the trial pass from recording; without that, rows of a block that then
    // fails would already stand in the results.
    print(aside, nullptr);
    print(report, results);
}

void writeJointBanner(ReportChannel& report, int joint) {
    report.writeLine(formatTemplate(fmtLaneJointBanner, {static_cast<long>(joint)}));
}

// A boundary with a support: a free tip of an overhang gets no shear or
// reaction, since no pattern adds to its shears.
template <class Real>
bool boundaryIsSupported(const LaneTables<Real>& t, int b) {
    // One side other than zero is enough: shears of 0 and 18.5 make a supported boundary, 0 and 0
    // a free tip. The test is for exact zero, so it relies on untouched entries staying exactly
    // zero.
    return !(t.supportUdlShear(b, 1) == Real(0) && t.supportUdlShear(b, 2) == Real(0));
}

template <class Real>
void printPositiveMoments(ReportChannel& report, const LaneRun<Real>& run, RunResults* results) {
    const LaneTables<Real>& t = run.tables;
    report.writeLine();
    report.writeLine("                       POSITIVE MOMENT (kN.m)");
    report.writeLine();
    report.writeLine("            SPAN        LOCATION (m)            MOMENT");
    report.writeLine("                      fr left of span");
    report.writeLine();
    const std::vector<ResultColumn> columns{{"span", ""}, {"location", "m"}, {"moment", "kN.m"}};
    ResultTable table = results != nullptr ? ResultTable(columns) : ResultTable();
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        // A span whose greatest moment is exactly zero gets no row, so the row number is not the
        // span number; the span column tells which span a row belongs to.
        if (t.spanPositiveMax(s, 1) == Real(0)) continue;
        // The report line and the recorded row are made from this one vector, so they cannot
        // differ. Its order must match both the columns above and the fields of the template.
        const std::vector<FieldValue> row{static_cast<long>(s), inMetres(t.spanPositiveMax(s, 2)),
                                          inMetres(t.spanPositiveMax(s, 1))};
        report.writeLine(formatTemplate(fmtLaneSpanMoment, row));
        if (results != nullptr) table.add(row);
    }
    if (results != nullptr) results->put("positiveMoments", table);
}

// Only interior supports carry a moment under the patterns.
template <class Real>
void printNegativeMoments(ReportChannel& report, const LaneRun<Real>& run, RunResults* results) {
    const LaneTables<Real>& t = run.tables;
    report.writeLine();
    report.writeLine();
    report.writeLine("             ^^^^^^^^  NEGATIVE MOMENT (kN.m) ^^^^^^^^");
    const std::vector<ResultColumn> columns{
        {"joint", ""}, {"moment", "kN.m"}, {"knifeEdgeSpan", ""}, {"knifeEdgePosition", "m"}};
    ResultTable table = results != nullptr ? ResultTable(columns) : ResultTable();
    for (int b = 1; b <= run.geometry.spanCount() + 1; ++b) {
        if (t.supportUdlMoment(b) == Real(0)) continue;
        // The table holds the moment per unit of W with hogging positive; the minus sign makes it
        // print as a negative moment.
        const Real uniformPart = -t.supportUdlMoment(b) * run.uniformLoad();
        const GoverningKnifeEdge<Real> knifeEdge = governingKnifeEdge(t, b);
        const Real knifeEdgePart = -knifeEdge.perUnitLoad * run.knifeEdgeLoad();
        report.writeLine();
        writeJointBanner(report, run.geometry.boundaryJoint(b));
        report.writeLine();
        // The parts are added in kN.ft and converted once. With stored values 12 and 3, W = 10 and
        // P = 50, they are -120 and -150, together -270 kN.ft, printed as about -82.3 kN.m.
        const float moment = inMetres(uniformPart + knifeEdgePart);
        // Measured from the left end of whichever span holds P, so the number means nothing
        // without the left or right label that goes with it.
        const float position = inMetres(knifeEdge.position);
        report.writeLine(formatTemplate(fmtLaneNegativeMoment, {moment}));
        report.writeLine("        POSITION OF CONCENTRATED LOAD(from left side of span):");
        report.writeLine(formatTemplate(knifeEdge.rightSpan ? fmtLaneRightSpanPosition : fmtLaneLeftSpanPosition,
                                        {position}));
        report.writeLine();
        if (results != nullptr) {
            table.add({static_cast<long>(run.geometry.boundaryJoint(b)), moment,
                       std::string(knifeEdge.rightSpan ? "right" : "left"), position});
        }
    }
    if (results != nullptr) results->put("negativeMoments", table);
}

// P stands at the support face, added once to the shear of the pattern.
template <class Real>
void printShears(ReportChannel& report, const LaneRun<Real>& run, RunResults* results) {
    const LaneTables<Real>& t = run.tables;
    const int last = run.geometry.spanCount() + 1;
    report.writeLine();
    report.writeLine("        ^^^^^ MAX SHEAR (kN) AT ROADWAY SUPPTS ^^^^^^^");
    report.writeLine("               (all values shown as positive)");
    report.writeLine();
    const std::vector<ResultColumn> columns{{"joint", ""}, {"leftShear", "kN"}, {"rightShear", "kN"}};
    ResultTable table = results != nullptr ? ResultTable(columns) : ResultTable();
    for (int b = 1; b <= last; ++b) {
        if (!boundaryIsSupported(t, b)) continue;
        // With a stored shear of 20, W = 3 and P = 100, this side prints 20 * 3 + 100 = 160 kN.
        // Both sides are worked out at every supported boundary, but one that is not printed is
        // never range-checked, so it cannot stop the report.
        const Real left = t.supportUdlShear(b, 1) * run.uniformLoad() + run.knifeEdgeLoad();
        const Real right = t.supportUdlShear(b, 2) * run.uniformLoad() + run.knifeEdgeLoad();
        if (results != nullptr) {
            // What the table prints: no left side at joint 1, no right side at the last boundary.
            ResultsJson& row = table.add({static_cast<long>(run.geometry.boundaryJoint(b))});
            row["leftShear"] = b == 1 ? ResultsJson(nullptr) : ResultsJson(printable(left));
            row["rightShear"] = b == last ? ResultsJson(nullptr) : ResultsJson(printable(right));
        }
        writeJointBanner(report, run.geometry.boundaryJoint(b));
        report.writeLine();
        if (b == 1) {
            report.writeLine(formatTemplate(fmtLaneRightShear, {printable(right)}));
            report.writeLine();
            continue;
        }
        report.writeLine(formatTemplate(fmtLaneLeftShear, {printable(left)}));
        // The last boundary ends after its left shear, without the right-shear line and the blank
        // line that follow at interior supports.
        if (b == last) continue;
        report.writeLine(formatTemplate(fmtLaneRightShear, {printable(right)}));
        report.writeLine();
    }
    if (results != nullptr) results->put("shears", table);
}

// An end support takes the shear of its one inner side. An interior support takes both sides, but
// P once, since one load cannot stand on both sides together.
template <class Real>
void printReactions(ReportChannel& report, const LaneRun<Real>& run, RunResults* results) {
    const LaneTables<Real>& t = run.tables;
    const int last = run.geometry.spanCount() + 1;
    const Real w = run.uniformLoad();
    const Real p = run.knifeEdgeLoad();
    report.writeLine();
    report.writeLine();
    report.writeLine("        ^^^^^ MAXIMUM REACTIONS (kN)^^^^^^");
    report.writeLine();
    const std::vector<ResultColumn> columns{{"joint", ""}, {"reaction", "kN"}};
    ResultTable table = results != nullptr ? ResultTable(columns) : ResultTable();
    for (int b = 1; b <= last; ++b) {
        if (!boundaryIsSupported(t, b)) continue;
        Real reaction;
        if (b == 1) {
            reaction = t.supportUdlShear(1, 2) * w + p;
        } else if (b == last) {
            reaction = t.supportUdlShear(b, 1) * w + p;
        } else {
            // With stored shears 20 and 25, W = 3 and P = 100 this gives 60 + 100 + 75 = 235 kN.
            // Adding the two printed shears, 160 and 175, would give 335 and count P twice.
            reaction = t.supportUdlShear(b, 1) * w + p + t.supportUdlShear(b, 2) * w;
        }
        const std::vector<FieldValue> row{static_cast<long>(run.geometry.boundaryJoint(b)),
                                          printable(reaction)};
        report.writeLine(formatTemplate(fmtLaneReaction, row));
        if (results != nullptr) table.add(row);
    }
    if (results != nullptr) results->put("reactions", table);
}

}  // namespace

// The text pieces have no blanks next to the number, so any spacing around it comes from freeForm.
std::string shortSpanNote(int span) {
    return "NOTE: SPAN No." + freeForm(span) +
           "IS SHORTER THAN ONE FOOT: THE KNIFE EDGE LOAD HAS NO POSITION IN IT AND ITS POSITIVE "
           "MOMENT IS NOT LISTED";
}

// Both loads are shown and recorded as they were read, in kN/m and kN, not in the feet-based units
// the rest of lane loading works in.
void printLaneLoadEcho(ReportChannel& report, RunResults* results, float uniformAsRead,
                       float knifeEdgeAsRead) {
    report.writeLine();
    report.writeLine(kAsteriskRule);
    report.writeLine(kBoldOn);
    report.writeLine(std::string(19, ' ') + "######### LANE LOADING #########");
    report.writeLine(kBoldOff);
    report.writeLine(kAsteriskRule);
    report.writeLine();
    report.writeLine("        UNIF. DISTRIBUTED LOAD      KNIFE EDGE LOAD");
    report.writeLine("                (kN/m)                   (kN)");
    report.writeLine();
    report.writeLine(formatTemplate(fmtLaneLoads, {uniformAsRead, knifeEdgeAsRead}));
    report.writeLine();
    if (results != nullptr) {
        ResultsJson& lane = results->enter("laneLoading");
        ResultsJson& loads = lane["loads"];
        loads["units"]["uniformLoad"] = "kN/m";
        loads["units"]["knifeEdgeLoad"] = "kN";
        loads["uniformLoad"] = uniformAsRead;
        loads["knifeEdgeLoad"] = knifeEdgeAsRead;
    }
}

template <class Real>
void printLaneEnvelopes(ReportChannel& report, const LaneRun<Real>& run) {
    // The four tables form one block: a reaction beyond the range, found last, keeps even the
    // positive moments off the report. Within the block the order of the calls is the order on the
    // page.
    printWhole(report, run.context.results, [&run](ReportChannel& to, RunResults* results) {
        printPositiveMoments(to, run, results);
        printNegativeMoments(to, run, results);
        printShears(to, run, results);
        printReactions(to, run, results);
    });
    bool noted = false;
    for (int s = 1; s <= run.geometry.spanCount(); ++s) {
        // P is tried at whole feet from the left end, so a span of 0.8 ft offers it no position.
        // The notes go to the report but not to the results, and the blank line comes before the
        // first one alone.
        if (run.geometry.span(s).wholeFeet > 0) continue;
        if (!noted) report.writeLine();
        report.writeLine(shortSpanNote(s));
        noted = true;
    }
}

// Reads positiveRegion, so the span's scan must be finished first. A joint whose line never
// changes sign keeps the full span: 0.0 and 15.2 m for 50 ft. If its ordinate goes from +1 at 32
// ft to -1 at 33 ft, the end is 33 - 0.5 = 32.5 ft, printed as 9.9 m.
template <class Real>
void printSpanExtents(ReportChannel& report, LaneRun<Real>& run, int span) {
    // A reference into the run's counts, not a local copy: setting it here keeps the heading from
    // coming back with the next span.
    bool& headingPrinted = run.context.counts.extentHeadingPrinted;
    if (!headingPrinted) {
        report.writeLine();
        report.writeLine();
        report.writeLine("     START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT");
        report.writeLine("                      ( for interior points )");
        headingPrinted = true;
    }
    report.writeLine();
    report.writeLine("                           SPAN No. " + freeForm(span));
    report.writeLine();
    const LaneSpan<Real>& s = run.geometry.span(span);
    for (int column = 1; column <= 2; ++column) {
        for (int i = 1; i <= s.interiorJointCount(); ++i) {
            report.write(formatTemplate(fmtLaneExtent, {inMetres(run.tables.positiveRegion(s.firstJoint + i, column))}));
        }
        report.endLine();
    }
    if (RunResults* results = run.context.results) {
        // One row per interior joint; the report prints the starts on one line, the ends below.
        // The spans come one call each, so their rows go on the end of one table.
        ResultTable rows({{"span", ""}, {"joint", ""}, {"start", "m"}, {"end", "m"}});
        // Looking up the name creates a null entry on the first call. That entry then takes the
        // columns and an empty row list from the fresh table; later calls find it filled and leave
        // it alone.
        ResultsJson& extents = results->current()["uniformLoadExtents"];
        if (extents.is_null()) extents = rows.json();
        for (int i = 1; i <= s.interiorJointCount(); ++i) {
            const int joint = s.firstJoint + i;
            // The local table just shapes the row; the lasting copy is the one pushed here. Joint
            // numbers run through the whole bridge, not from 1 in each span.
            extents["rows"].push_back(rows.add({static_cast<long>(span), static_cast<long>(joint),
                                                inMetres(run.tables.positiveRegion(joint, 1)),
                                                inMetres(run.tables.positiveRegion(joint, 2))}));
        }
    }
}

// The nodal moment table itself.
template <class Real>
void writeNodalMomentTable(ReportChannel& report, const LaneRun<Real>& run, RunResults* results) {
    const BridgeModel& model = run.context.model;
    report.writeLine();
    report.writeLine("  #### LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS ####");
    report.writeLine();
    report.writeLine("               JT No.     POSITIVE MOMENT         NEGATIVE MOMENT");
    report.writeLine();
    // Symmetry only shortens the table; every joint has been computed.
    const bool symmetrical = model.symmetryJoint != model.jointCount;
    // A symmetry joint equal to the joint count means no symmetry. With 21 joints, a symmetry
    // joint of 11 prints 11 rows, and one of 21 prints them all.
    const int rows = symmetrical ? model.symmetryJoint : model.jointCount;
    const std::vector<ResultColumn> columns{
        {"joint", ""}, {"positiveMoment", "kN.m"}, {"negativeMoment", "kN.m"}};
    ResultTable table = results != nullptr ? ResultTable(columns) : ResultTable();
    for (int j = 1; j <= rows; ++j) {
        // No scaling or change of sign, unlike the support moments: these entries were summed from
        // solves that already carried the actual loads.
        const std::vector<FieldValue> row{static_cast<long>(j), inMetres(run.tables.laneNodalMoment(j, 1)),
                                          inMetres(run.tables.laneNodalMoment(j, 2))};
        report.writeLine(formatTemplate(fmtLaneNodalMoments, row));
        if (results != nullptr) table.add(row);
    }
    if (results != nullptr) {
        // Symmetry only shortens the table: the joints beyond it mirror those before it.
        ResultsJson& current = results->current();
        // The table goes in first, because the symmetry joint is then added to the object stored
        // here. It is recorded without symmetry too, and equals the joint count then.
        results->put("nodalMoments", table);
        current["nodalMoments"]["symmetryJoint"] = model.symmetryJoint;
    }
    if (!symmetrical) return;
    report.writeLine();
    report.writeLine("           STRUCTURE IS SYMMETRICAL ABOUT JOINT No. " + freeForm(static_cast<long>(model.symmetryJoint)));
    report.writeLine();
    report.writeLine();
}

// Same rule as the envelopes: a single moment beyond the range keeps the whole table, heading
// included, out of the report and the results.
template <class Real>
void printNodalMomentTable(ReportChannel& report, const LaneRun<Real>& run) {
    printWhole(report, run.context.results,
               [&run](ReportChannel& to, RunResults* results) { writeNodalMomentTable(to, run, results); });
}

// The template bodies are in this source file, so other files can link just the float and double
// forms made here. A new Real type needs its own lines.
template void printLaneEnvelopes(ReportChannel&, const LaneRun<float>&);
template void printLaneEnvelopes(ReportChannel&, const LaneRun<double>&);
template void printSpanExtents(ReportChannel&, LaneRun<float>&, int);
template void printSpanExtents(ReportChannel&, LaneRun<double>&, int);
template void printNodalMomentTable(ReportChannel&, const LaneRun<float>&);
template void printNodalMomentTable(ReportChannel&, const LaneRun<double>&);

}  // namespace bridge
