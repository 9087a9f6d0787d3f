/*
 * Finds the moments that prestressing sets up in a continuous beam because its supports hold it,
 * and reports them beside the primary moments read from the input. The curvature of each span is
 * integrated into end rotations, these give fixed-end moments, an engine solve balances them at
 * the interior supports, and straight lines carry the result to the joints. One set of work tables
 * passes through these steps, each filling what a later one reads, so their order is fixed. A
 * model without hinges is solved in double precision and, where a single-precision engine exists,
 * again in single, to choose the table to print.
 */
#include "programb/prestress.h"

#include <algorithm>
#include <cmath>

#include "common/free_form.h"
#include "common/report_texts/program_b_templates.h"
#include "common/result_range.h"
#include "common/run_results.h"
#include "common/template_format.h"
#include "engine/precision_policy.h"
#include "model/section_reading.h"
#include "programb/point_effects.h"

namespace bridge {

namespace {

const std::string kHingedMessage = "!!!!! CANNOT DO PRESTRESSING WITH HINGED MEMBERS !!!!!";

// The primary moments are given for this initial jacking force (kN).
constexpr float kJackingForce = 1000.0f;

// An ordinate this small against the span's largest is what rounding leaves
// of an exact 0 (a few units in the last place of single precision).
template <class Real>
constexpr Real kRoundingResidue = static_cast<Real>(1e-5);

// The limit itself counts as 0, so in a diagram of zeros, where the residue is 0 too, the sign is
// 0 and not -1.
template <class Real>
int signOf(Real value, Real residue) {
    if (std::fabs(value) <= residue) return 0;
    return value > 0 ? 1 : -1;
}

template <class Real>
Real x(const BridgeModel& model, int joint) {
    return static_cast<Real>(model.jointX(joint));
}

template <class Real>
Real inertia(const BridgeModel& model, int joint) {
    // Stands alone for the bending stiffness: a modulus common to all members would cancel, since
    // the fixed-end moments are ratios of rotations. It is used as a divisor, so it must not be 0.
    return static_cast<Real>(model.nodalInertia(joint));
}

template <class Real>
Real spanLength(const BridgeModel& model, int span) {
    return x<Real>(model, model.spanJoints(span, 2)) - x<Real>(model, model.spanJoints(span, 1));
}

// Work tables of one computation, sized once.
template <class Real>
struct SpanRotations {
    // Column 1 is the left end of the span and column 2 the right end, in all three rotation
    // tables.
    Table2<Real> freeRotations;        // spanCount x 2
    Table2<Real> leftUnitRotations;    // spanCount x 2
    Table2<Real> rightUnitRotations;   // spanCount x 2
    // Entry 2i - 1 is the right end of span i and entry 2i the left end of span i + 1, the two
    // faces of interior support i. The outer bridge ends have no entry, so 3 spans give 4.
    Table1<Real> spanFixedEndMoments;  // 2 x spanCount - 2, multipliers of 1000
    Table1<Real> supportMoment;        // spanCount - 1
};

// The ordinates of span `span` from a rule per joint (local k, global j).
template <class Real, class Rule>
Table1<Real> spanOrdinates(const BridgeModel& model, const ProgramBCounts& counts, int span, Rule rule) {
    const int first = model.spanJoints(span, 1);
    Table1<Real> ordinates(counts.membersPerSpan(span) + 1);
    for (int k = 1; k <= ordinates.size(); ++k) ordinates(k) = rule(first + k - 1, first);
    return ordinates;
}

// Free rotations of every span from the primary curvature.
template <class Real>
void computeFreeRotations(const BridgeModel& model, const ProgramBCounts& counts,
                          const Table1<float>& primaryMoment, SpanRotations<Real>& t) {
    for (int i = 1; i <= model.spanCount; ++i) {
        const Table1<Real> ordinates = spanOrdinates<Real>(model, counts, i, [&](int j, int) {
            return static_cast<Real>(primaryMoment(j)) / inertia<Real>(model, j);
        });
        const CurvatureIntegral<Real> c = integrateCurvature(model, primaryMoment, i, ordinates);
        const Real ls = spanLength<Real>(model, i);
        // The curvature diagram acts as a load on a simple span, whose reaction at an end is the
        // rotation there. The minus makes it the rotation that the end moments must supply to
        // bring the end back to zero. A curvature of 2 over a length of 10 has area 20 and first
        // moment 100, giving -10 at each end.
        t.freeRotations(i, 2) = -c.firstMoment / ls;
        t.freeRotations(i, 1) = -c.area - t.freeRotations(i, 2);
    }
}

// Rotations of every span under a moment of 1000 at its left end, then at its right end.
template <class Real>
void computeUnitRotations(const BridgeModel& model, const ProgramBCounts& counts,
                          const Table1<float>& primaryMoment, SpanRotations<Real>& t) {
    const Real thousand = 1000;
    for (int i = 1; i <= model.spanCount; ++i) {
        const Real ls = spanLength<Real>(model, i);
        const Table1<Real> ordinates = spanOrdinates<Real>(model, counts, i, [&](int j, int first) {
            // Falls from 1000 at the left end to 0 at the right. With an inertia of 1 and a length
            // of 10, the left end turns by 3333.3 and the right by 1666.7.
            return (thousand - (x<Real>(model, j) - x<Real>(model, first)) * thousand / ls) /
                   inertia<Real>(model, j);
        });
        const CurvatureIntegral<Real> c = integrateCurvature(model, primaryMoment, i, ordinates);
        t.leftUnitRotations(i, 2) = c.firstMoment / ls;
        t.leftUnitRotations(i, 1) = c.area - t.leftUnitRotations(i, 2);
    }
    for (int i = 1; i <= model.spanCount; ++i) {
        const Real ls = spanLength<Real>(model, i);
        const Table1<Real> ordinates = spanOrdinates<Real>(model, counts, i, [&](int j, int first) {
            return ((x<Real>(model, j) - x<Real>(model, first)) / (inertia<Real>(model, j) * ls)) *
                   thousand;
        });
        const CurvatureIntegral<Real> c = integrateCurvature(model, primaryMoment, i, ordinates);
        t.rightUnitRotations(i, 2) = c.firstMoment / ls;
        t.rightUnitRotations(i, 1) = c.area - t.rightUnitRotations(i, 2);
    }
}

// Fixed-end moments span by span: the end spans are pinned at the bridge
// ends, every other span is held at both ends.
template <class Real>
void computeSpanFixedEndMoments(int spanCount, SpanRotations<Real>& t) {
    int p = 1;
    // One end moment is enough, since the outer end is free to turn. With constant inertia and a
    // constant primary moment of 100 this gives -0.15, which stands for -150 kN.m.
    t.spanFixedEndMoments(p) = t.freeRotations(1, 2) / t.rightUnitRotations(1, 2);
    p = p + 1;
    for (int i = 2; i <= spanCount - 1; ++i) {
        const Real a = t.leftUnitRotations(i, 2);
        const Real b = t.rightUnitRotations(i, 2);
        const Real c = t.leftUnitRotations(i, 1);
        const Real d = t.rightUnitRotations(i, 1);
        const Real r = t.freeRotations(i, 2);
        const Real q = t.freeRotations(i, 1);
        // Both ends must come to rest together: a * left + b * right = r at the right end and c *
        // left + d * right = q at the left end, solved by Cramer's rule. With constant inertia a
        // and d are half of b and c, so the determinant is negative. A constant primary moment of
        // 100 then gives -0.1 at both ends, which cancels it.
        const Real det = a * d - b * c;
        t.spanFixedEndMoments(p) = (r * d - b * q) / det;
        t.spanFixedEndMoments(p + 1) = (a * q - c * r) / det;
        p = p + 2;
    }
    // Here p is the last entry, 2 * spanCount - 2; with two spans the loop does not run and p is
    // still 2. The pinned end is now the right one, so the left rotations decide.
    t.spanFixedEndMoments(p) = t.freeRotations(spanCount, 1) / t.leftUnitRotations(spanCount, 1);
}

// The joints rotate under the unbalanced fixed-end moments; the
// support moments follow from the end moments of the solution.
template <class Real>
void solveSupportMoments(AnalysisEngine<Real>& engine, const BridgeModel& model, SpanRotations<Real>& t) {
    const Real thousand = 1000;
    for (int i = 1; i <= model.spanCount - 1; ++i) {
        const int s = model.spanJoints(i, 2);
        // Degree of freedom 2s is the rotation of joint s. Equal moments on the two faces give no
        // load; -1.5 on the left face and -0.9 on the right give 600.
        engine.loadVector(2 * s) = (t.spanFixedEndMoments(2 * i) - t.spanFixedEndMoments(2 * i - 1)) * thousand;
    }
    // The supports go in before the factorisation, as the matrix of an unsupported beam is
    // singular, and the solve needs the factors.
    engine.assembleStiffness();
    engine.applySupports();
    engine.factorStiffness();
    engine.solveLoadCase(LoadCaseLoads::jointLoadsOnly);
    for (int i = 1; i <= model.spanCount - 1; ++i) {
        const int s = model.spanJoints(i, 2);
        // Member s - 1 ends at the support, so this sums the left face. In the example of the 600
        // load, two equally stiff spans take 300 each: -1500 + 300 = -1200, and the right face
        // agrees with -900 - 300.
        t.supportMoment(i) = t.spanFixedEndMoments(2 * i - 1) * thousand + engine.results().endMoment(s - 1);
    }
}

// Linear between the support moments, 0 at both bridge ends.
template <class Real>
void interpolateSecondaryMoments(const BridgeModel& model, const ProgramBCounts& counts,
                                 const SpanRotations<Real>& t, Table1<Real>& secondary) {
    const int spanCount = model.spanCount;
    Real leftValue = 0;
    Real difference = t.supportMoment(1) - leftValue;
    int k0 = 1;
    for (int i = 1; i <= spanCount; ++i) {
        const int first = model.spanJoints(i, 1);
        const Real ls = spanLength<Real>(model, i);
        for (int n = 1; n <= counts.membersPerSpan(i) + 1; ++n) {
            const int g = k0 + n - 1;
            // A support joint is written twice, as the end of one span and the start of the next.
            // The second write, at distance 0, leaves exactly the support moment.
            secondary(g) = (x<Real>(model, g) - x<Real>(model, first)) / ls * difference + leftValue;
        }
        // Prepares the span after i. The last span has no support moment beyond it, so its line
        // falls to 0; supportMoment(i + 1) would lie past the table.
        if (i == spanCount - 1) {
            leftValue = t.supportMoment(i);
            difference = -leftValue;
        } else if (i != spanCount) {
            leftValue = t.supportMoment(i);
            difference = t.supportMoment(i + 1) - leftValue;
        }
        // Advances by the member count, not the joint count, because neighbouring spans share the
        // support joint.
        if (i != spanCount) k0 = k0 + counts.membersPerSpan(i);
    }
}

}  // namespace

template <class Real>
PrestressMoments<Real> computeSecondaryMoments(AnalysisEngine<Real>& engine, const BridgeModel& model,
                                               const ProgramBCounts& counts,
                                               const Table1<float>& primaryMoment) {
    PrestressMoments<Real> result;
    result.secondary.resize(model.jointCount);
    // Only the rotations at interior supports are assigned later, so another joint load left from
    // an earlier analysis would stay in the solve.
    engine.clearLoadCase();
    const int spanCount = model.spanCount;
    // A single span is statically determinate: prestressing causes no
    // secondary moment in it.
    if (spanCount < 2) return result;
    SpanRotations<Real> t;
    t.freeRotations.resize(spanCount, 2);
    t.leftUnitRotations.resize(spanCount, 2);
    t.rightUnitRotations.resize(spanCount, 2);
    t.spanFixedEndMoments.resize(2 * spanCount - 2);
    t.supportMoment.resize(spanCount - 1);
    computeFreeRotations(model, counts, primaryMoment, t);
    computeUnitRotations(model, counts, primaryMoment, t);
    computeSpanFixedEndMoments(spanCount, t);
    solveSupportMoments(engine, model, t);
    interpolateSecondaryMoments(model, counts, t, result.secondary);
    return result;
}

template PrestressMoments<float> computeSecondaryMoments(AnalysisEngine<float>&, const BridgeModel&,
                                                        const ProgramBCounts&, const Table1<float>&);
template PrestressMoments<double> computeSecondaryMoments(AnalysisEngine<double>&, const BridgeModel&,
                                                         const ProgramBCounts&, const Table1<float>&);

namespace {



// The totals of the table in its own type: single precision as it was
// computed, double from the double secondary moment. Throws
// ResultBeyondRange when a value of the table does not fit the report.
template <class Real>
Table1<Real> checkedTotals(const BridgeModel& model, const Table1<float>& primary,
                           const Table1<Real>& secondary) {
    Table1<Real> totals(model.symmetryJoint);
    for (int j = 1; j <= model.symmetryJoint; ++j) totals(j) = static_cast<Real>(primary(j)) + secondary(j);
    requireFitReport(totals);
    // Checked at every joint, while the totals end at the joint of symmetry, because the point
    // effects take the secondary moments of the whole bridge.
    requireFitReport(secondary);
    return totals;
}

// The table, up to the joint of symmetry.
template <class Real>
void printPrestressTable(ReportChannel& report, const BridgeModel& model,
                         const Table1<float>& primary, const Table1<Real>& secondary,
                         RunResults* results) {
    // Comes before the first line is written, so a value out of range leaves no half-printed
    // table.
    const Table1<Real> totals = checkedTotals(model, primary, secondary);
    report.writeLine();
    report.writeLine("                       PRESTRESSING MOMENTS(kN.m)");
    report.writeLine("                   (due to 1000 kN initial jacking force)");
    report.writeLine();
    report.writeLine("     JT No.      PRIMARY MOMENT       SECONDARY MOMENT      TOTAL MOMENT");
    report.writeLine();
    ResultTable table = results != nullptr ? ResultTable({{"joint", ""},
                                                          {"primaryMoment", "kN.m"},
                                                          {"secondaryMoment", "kN.m"},
                                                          {"totalMoment", "kN.m"}})
                                           : ResultTable();
    for (int j = 1; j <= model.symmetryJoint; ++j) {
        const std::vector<FieldValue> row{static_cast<long>(j), primary(j), reportReal(secondary(j)),
                                          reportReal(totals(j))};
        report.writeLine(formatTemplate(fmtPrestressRow, row));
        if (results != nullptr) table.add(row);
    }
    if (results != nullptr) {
        ResultsJson& prestress = results->enter("prestress");
        prestress["units"]["jackingForce"] = "kN";
        // Recorded for the reader only: no moment is computed from this constant, so changing it
        // rescales nothing.
        prestress["jackingForce"] = kJackingForce;
        results->put("moments", table);
        prestress["moments"]["symmetryJoint"] = model.symmetryJoint;
    }
    if (model.jointCount != model.symmetryJoint) {
        report.writeLine();
        report.write("           STRUCTURE IS SYMMETRICAL ABOUT JOINT No. ");
        report.write(freeForm(static_cast<long>(model.symmetryJoint)));
        report.endLine();
    }
    report.writeLine();
    report.writeLine();
}

// The secondary effects at every result point, from the moments the table
// printed, when the run asks for point effects.
template <class Real>
void recordSecondaryEffects(ProgramBContext& c, const Table1<Real>& secondary) {
    if (c.pointEffects && c.results != nullptr) recordPrestressPointEffects(*c.results, c.model, secondary);
}

}  // namespace

template <class Real>
CurvatureIntegral<Real> integrateCurvature(const BridgeModel& model, const Table1<float>& primaryMoment,
                                           int span, const Table1<Real>& ordinates) {
    const int first = model.spanJoints(span, 1);
    const int segments = ordinates.size() - 1;
    Real largest = 0;
    for (int k = 1; k <= ordinates.size(); ++k) largest = std::max(largest, static_cast<Real>(std::fabs(ordinates(k))));
    // The limit follows the span's own diagram: a largest ordinate of 400 makes anything up to
    // 0.004 count as 0.
    const Real residue = kRoundingResidue<Real> * largest;
    CurvatureIntegral<Real> sum;
    for (int k = 1; k <= segments; ++k) {
        const int j = first + k - 1;
        const Real y1 = ordinates(k);
        const Real y2 = ordinates(k + 1);
        const Real h = x<Real>(model, j + 1) - x<Real>(model, j);
        const Real x0 = x<Real>(model, j) - x<Real>(model, first);
        const Real m1 = primaryMoment(j);
        const Real m2 = primaryMoment(j + 1);
        const bool ordinatesChangeSign = signOf(y1, residue) * signOf(y2, residue) < 0;
        const bool primaryChangesSign = (m1 > 0 && m2 < 0) || (m1 < 0 && m2 > 0);
        // With opposite signs m1 - m2 cannot be 0, so z is defined. Inertia may differ at the two
        // joints, so the zero comes from the moments and not from the ordinates: moments 30 and
        // -10 over 4 m with inertias 10 and 20 give z = 3, while a straight line from 3 to -0.5
        // would cross at 3.43.
        if (ordinatesChangeSign && primaryChangesSign) {
            // Two triangles meeting at the zero of the primary moment.
            const Real z = m1 / (m1 - m2) * h;
            const Real a1 = y1 * static_cast<Real>(0.5) * z;
            const Real c1 = x0 + z / 3;
            const Real a2 = (h - z) * y2 * static_cast<Real>(0.5);
            const Real c2 = x0 + z + 2 * (h - z) / 3;
            sum.area = sum.area + a1 + a2;
            sum.firstMoment = sum.firstMoment + a1 * c1 + a2 * c2;
            continue;
        }
        // A rectangle under the smaller ordinate and a triangle on it.
        Real rectangle = 0;
        Real triangle = 0;
        Real triangleCentroid = 0;
        // The triangle is tallest at the joint with the larger ordinate, so its centroid is a
        // third of the length from that joint. Ordinates 5 and 2 over the first 3 m of a span give
        // areas 6 and 4.5 and a first moment of 6 * 1.5 + 4.5 * 1 = 13.5. Equal ordinates take the
        // second branch with a triangle of 0.
        if (std::fabs(y2) < std::fabs(y1)) {
            rectangle = y2;
            triangle = y1 - y2;
            triangleCentroid = x0 + h / 3;
        } else {
            rectangle = y1;
            triangle = y2 - y1;
            triangleCentroid = x0 + 2 * h / 3;
        }
        const Real rectangleArea = rectangle * h;
        const Real triangleArea = triangle * h / 2;
        sum.area = sum.area + rectangleArea + triangleArea;
        sum.firstMoment = sum.firstMoment + rectangleArea * (x0 + h / 2) + triangleArea * triangleCentroid;
    }
    return sum;
}

template CurvatureIntegral<float> integrateCurvature(const BridgeModel&, const Table1<float>&, int,
                                                     const Table1<float>&);
template CurvatureIntegral<double> integrateCurvature(const BridgeModel&, const Table1<float>&, int,
                                                      const Table1<double>&);

Table1<float> readPrimaryMoments(InputChannel& input, Console& console, const BridgeModel& model,
                                 LargestLoad& largest) {
    input.setSection("prestressing");
    readTextLabel(input, labels::kPrimaryMoments, console);
    Table1<float> primary(model.jointCount);
    for (int j = 1; j <= model.symmetryJoint; ++j) {
        primary(j) = input.readReal("the primary moment at joint " + std::to_string(j) + " (kN.m)");
        largest.consider(input, "the primary moment at joint " + std::to_string(j), "kN.m", primary(j));
    }
    if (model.jointCount != model.symmetryJoint) {
        // With 7 joints and symmetry at 4, joints 1, 2 and 3 fill 7, 6 and 5, and joint 4 keeps
        // its own value.
        for (int i = 1; i <= model.symmetryJoint - 1; ++i) {
            primary(model.jointCount - i + 1) = primary(i);
        }
    }
    return primary;
}

void runPrestress(ProgramBContext& c, const MetricEngines& engines) {
    c.console.writeLine();
    c.console.writeLine();
    c.console.writeLine("Secondary Moments due to Prestressing");
    c.console.writeLine();
    LargestLoad largest;
    // Read before the hinge test, so the input stands behind this section whether or not anything
    // is computed.
    const Table1<float> primary = readPrimaryMoments(c.input, c.console, c.model, largest);
    if (c.model.hingeCount != 0) {
        // The span-by-span moment-area method has no hinge in it.
        c.report.writeLine();
        c.report.writeLine(kHingedMessage);
        c.report.writeLine();
        c.console.warn(kHingedMessage);
        if (c.results != nullptr) c.results->enter("prestress")["note"] = kHingedMessage;
        return;
    }
    stopOnOverflow(c.input, "prestressing", largest, [&] {
        // The double solution comes first because every path below needs it: as the table, as the
        // fallback or as the measure for single precision.
        const PrestressMoments<double> exact =
            computeSecondaryMoments(*engines.exact, c.model, c.counts, primary);
        // Double beyond the report's range stops before a note or a line.
        checkedTotals(c.model, primary, exact.secondary);
        if (engines.single == nullptr) {
            printPrestressTable(c.report, c.model, primary, exact.secondary, c.results);
            recordSecondaryEffects(c, exact.secondary);
            return;
        }
        PrestressMoments<float> single;
        try {
            single = computeSecondaryMoments(*engines.single, c.model, c.counts, primary);
        } catch (const PivotNotPositive&) {
            c.report.writeLine();
            c.report.writeLine(singleFactorFailedNote());
            printPrestressTable(c.report, c.model, primary, exact.secondary, c.results);
            recordSecondaryEffects(c, exact.secondary);
            return;
        }
        // Only the secondary moments are compared, as the primary ones are the same input in both.
        // The unit of 0.1 makes values below 0.05 count as 0, so an exact 0.02 against a single
        // 0.06 is enough to choose the double table.
        printChecked(c.report,
                     compareTables(single.secondary, exact.secondary, Table1<double>(c.model.jointCount, 0.1)),
                     [&] {
                         printPrestressTable(c.report, c.model, primary, single.secondary, c.results);
                         recordSecondaryEffects(c, single.secondary);
                     },
                     [&] {
                         printPrestressTable(c.report, c.model, primary, exact.secondary, c.results);
                         recordSecondaryEffects(c, exact.secondary);
                     });
    });
}

}  // namespace bridge
