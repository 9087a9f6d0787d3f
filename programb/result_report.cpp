/*
 * Prints the displacements, member end forces and reactions of a solved load case, and records the
 * printed values when a results object is given. printResults and printCheckedResults first lay
 * the values out in flat tables and check those against the report's range, so a value that cannot
 * be shown throws before a table is begun. With one real type the tables are then printed
 * directly; with two, each table is compared on its own and printed from one of them. The numbers
 * in a recorded row are the ones formatted on the report.
 */
#include "programb/result_report.h"

#include "common/report_texts/program_b_templates.h"
#include "common/report_texts/sign_convention.h"
#include "common/result_range.h"
#include "common/run_results.h"
#include "common/template_format.h"

namespace bridge {

namespace {

// Reports print through single-precision templates; a double value is
// printed from its nearest float, which keeps every digit the fields show.
template <class Real>
float printable(Real value) {
    return reportReal(value);
}

template <class Real>
void printDisplacements(ReportChannel& report, const BridgeModel& model,
                        const EngineResults<Real>& results, RunResults* recorded) {
    report.writeLine();
    report.writeLine("               JOINT DISPLACEMENTS (JOINT,DY,DMZ)");
    report.writeLine();
    // Without a recorder an empty table stands in: it gets no rows and is not put anywhere.
    ResultTable table = recorded != nullptr
                            ? ResultTable({{"joint", ""}, {"dy", "m"}, {"rotation", "rad"}})
                            : ResultTable();
    for (int j = 1; j <= model.jointCount; ++j) {
        // Joint j owns two degrees of freedom, vertical 2j - 1 and rotation 2j, so joint 3 is read
        // from 5 and 6. One row serves both the report and the recorder, which keeps the two
        // equal.
        const std::vector<FieldValue> row{static_cast<long>(j), printable(results.displacement(2 * j - 1)),
                                          printable(results.displacement(2 * j))};
        report.writeLine(formatTemplate(fmtDisplacementRow, row));
        if (recorded != nullptr) table.add(row);
    }
    if (recorded != nullptr) recorded->put("displacements", table);
}

// One member end: member number, joint, shear and moment from column 15.
template <class Real>
void printMemberEnd(ReportChannel& report, int member, int joint, Real shear, Real moment,
                    ResultTable* recorded) {
    report.tab(15);
    report.write(formatTemplate(fmtMemberNumber, {static_cast<long>(member)}));
    report.write(formatTemplate(fmtMemberJoint, {static_cast<long>(joint)}));
    report.write(formatTemplate(fmtMemberForce, {printable(shear)}));
    report.write(formatTemplate(fmtMemberForce, {printable(moment)}));
    report.endLine();
    if (recorded != nullptr) {
        recorded->add(
            {static_cast<long>(member), static_cast<long>(joint), printable(shear), printable(moment)});
    }
}

template <class Real>
void printMemberEndForces(ReportChannel& report, const BridgeModel& model,
                          const MembersFile& members, const EngineResults<Real>& results,
                          RunResults* recorded) {
    report.writeLine();
    report.writeLine("     MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)");
    report.writeLine();
    // Acting on the member: shears up, moments counterclockwise positive.
    const std::vector<ResultColumn> columns{
        {"member", ""}, {"joint", ""}, {"shear", "kN"}, {"moment", "kN.m"}};
    ResultTable table = recorded != nullptr ? ResultTable(columns) : ResultTable();
    // A null pointer tells printMemberEnd to print without recording.
    ResultTable* rows = recorded != nullptr ? &table : nullptr;
    for (int m = 1; m <= model.memberCount; ++m) {
        // The joint numbers come from the member's record, the forces from the engine's results,
        // both under the same member number; the start end is printed before the far end.
        const MemberRecord& record = members.read(m);
        printMemberEnd(report, m, record.startJoint, results.startShear(m), results.startMoment(m), rows);
        printMemberEnd(report, m, record.endJoint, results.endShear(m), results.endMoment(m), rows);
    }
    if (recorded != nullptr) {
        recorded->put("memberEndForces", table);
        recorded->current()["memberEndForces"]["signs"] =
            "acting on the member: shear upward, moment counterclockwise positive";
    }
}

template <class Real>
void printReactions(ReportChannel& report, const BridgeModel& model,
                    const EngineResults<Real>& results, RunResults* recorded) {
    report.writeLine();
    report.writeLine("                        VERTICAL REACTIONS");
    report.writeLine("                     JT. No.");
    ResultTable table =
        recorded != nullptr ? ResultTable({{"joint", ""}, {"reaction", "kN"}}) : ResultTable();
    for (int j = 1; j <= model.jointCount; ++j) {
        // Joints without a support get no row, so the recorded table skips them too. printedValues
        // uses the same test, and the two must stay alike or a printed reaction would go
        // unchecked.
        if (model.supportFlag(j) == 0) continue;
        report.tab(25);
        report.write(formatTemplate(fmtMemberNumber, {static_cast<long>(j)}));
        report.write(formatTemplate(fmtReaction, {printable(results.jointReaction(j))}));
        report.endLine();
        if (recorded != nullptr) table.add({static_cast<long>(j), printable(results.jointReaction(j))});
    }
    if (recorded != nullptr) recorded->put("reactions", table);
}

// The values of each table in print order, with the unit of their last
// printed digit.
template <class Real>
struct PrintedValues {
    // Indexed by degree of freedom, by four places per member, and by joint. The comparison and
    // the units rely on this layout.
    Table1<Real> displacements, endForces, reactions;
};

template <class Real>
PrintedValues<Real> printedValues(const BridgeModel& model, const EngineResults<Real>& r) {
    PrintedValues<Real> v;
    v.displacements.resize(model.dofCount);
    for (int d = 1; d <= model.dofCount; ++d) v.displacements(d) = r.displacement(d);
    v.endForces.resize(4 * model.memberCount);
    for (int m = 1; m <= model.memberCount; ++m) {
        // Member m fills places 4m - 3 to 4m: member 2 has its start shear in 5, start moment in
        // 6, end shear in 7 and end moment in 8.
        v.endForces(4 * m - 3) = r.startShear(m);
        v.endForces(4 * m - 2) = r.startMoment(m);
        v.endForces(4 * m - 1) = r.endShear(m);
        v.endForces(4 * m) = r.endMoment(m);
    }
    v.reactions.resize(model.jointCount);
    for (int j = 1; j <= model.jointCount; ++j) {
        // A joint that is not a support holds zero, which keeps the index equal to the joint
        // number and is the same in both real types, so it cannot tell single from double.
        v.reactions(j) = model.supportFlag(j) != 0 ? r.jointReaction(j) : Real(0);
    }
    return v;
}

Table1<double> units(int size, double unit) { return Table1<double>(size, unit); }

// The tables about to be printed from `v`, checked whole before the first.
template <class Real>
void requireTablesFit(const PrintedValues<Real>& v, const DisplacementFlags& flags) {
    // A suppressed displacement table is left out, so a displacement that will not be printed
    // cannot stop the analysis.
    if (flags.showDisplacements()) requireFitReport(v.displacements);
    requireFitReport(v.endForces);
    requireFitReport(v.reactions);
}

// DY to two decimals, DMZ to four.
Table1<double> displacementUnits(int dofCount) {
    Table1<double> u(dofCount);
    // Odd degrees of freedom are DY and even ones rotations: places 1 and 2 get 0.01 and 0.0001
    // for joint 1.
    for (int d = 1; d <= dofCount; ++d) u(d) = d % 2 == 1 ? 0.01 : 0.0001;
    return u;
}

}  // namespace

void printSignConvention(ReportChannel& report) {
    report.writeLine();
    report.writeLine(kSignConventionRule);
    for (const std::string& line : kSignConventionLines) report.writeLine(line);
    report.writeLine(kSignConventionRule);
}

template <class Real>
void printResults(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                  const EngineResults<Real>& results, const DisplacementFlags& flags,
                  RunResults* recorded) {
    // Comes before the first heading, so an exception from here leaves no partial set of tables.
    requireTablesFit(printedValues(model, results), flags);
    if (flags.showDisplacements()) printDisplacements(report, model, results, recorded);
    printMemberEndForces(report, model, members, results, recorded);
    printReactions(report, model, results, recorded);
}

// The template's body is in this file alone, so other files can link only to the two types
// instantiated here.
template void printResults(ReportChannel&, const BridgeModel&, const MembersFile&,
                           const EngineResults<float>&, const DisplacementFlags&, RunResults*);
template void printResults(ReportChannel&, const BridgeModel&, const MembersFile&,
                           const EngineResults<double>&, const DisplacementFlags&, RunResults*);

TablesFromDouble printCheckedResults(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                                     const EngineResults<float>& single, const EngineResults<double>& exact,
                                     const DisplacementFlags& flags, RunResults* recorded) {
    const PrintedValues<float> s = printedValues(model, single);
    const PrintedValues<double> e = printedValues(model, exact);
    // Single precision that overflows gives way to double; double beyond
    // the report's range stops the analysis before any of its tables.
    requireTablesFit(e, flags);
    TablesFromDouble fromDouble;
    if (flags.showDisplacements()) {
        const TableComparison displacements =
            compareTables(s.displacements, e.displacements, displacementUnits(model.dofCount));
        // Left false when the table is suppressed, so displacements that are not printed do not
        // count in any().
        fromDouble.displacements = !displacements.singleAccurate;
        // printChecked runs one of the two lambdas, so the table is printed and recorded once,
        // from the type chosen.
        printChecked(report, displacements, [&] { printDisplacements(report, model, single, recorded); },
                     [&] { printDisplacements(report, model, exact, recorded); });
    }
    const TableComparison endForces = compareTables(s.endForces, e.endForces, units(4 * model.memberCount, 0.01));
    // The choice is made table by table: end forces may come from double while the reactions below
    // stay single.
    fromDouble.endForces = !endForces.singleAccurate;
    printChecked(report, endForces, [&] { printMemberEndForces(report, model, members, single, recorded); },
                 [&] { printMemberEndForces(report, model, members, exact, recorded); });
    const TableComparison reactions = compareTables(s.reactions, e.reactions, units(model.jointCount, 0.01));
    fromDouble.reactions = !reactions.singleAccurate;
    printChecked(report, reactions, [&] { printReactions(report, model, single, recorded); },
                 [&] { printReactions(report, model, exact, recorded); });
    return fromDouble;
}

}  // namespace bridge
