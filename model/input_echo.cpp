/*
 * Writes the input data to the report in two ways. Coordinate lines, the modulus, inertia groups
 * and hinges are printed one by one from the values just read, and are recorded in the results too
 * when there are any. The support and model tables are printed later from the stored model and
 * member records, with values turned back into metres, m^4 and kN/m by the style's units. The
 * model is only read here, so the tables show whatever the reader has stored by the time they are
 * called.
 */
#include "model/input_echo.h"

#include "common/free_form.h"
#include "common/numeric.h"
#include "common/report_texts/report_marks.h"
#include "common/template_format.h"
#include "model/model_results.h"

namespace bridge {

// A length of 20 gives 29.5 and so column 30, a length of 22 gives 28.5 and so column 28; a length
// of 80 gives -0.5, which rounds to 0 and is raised to 1.
int centredTitleColumn(int length) {
    const float centre = static_cast<float>(79 - length) / 2.0f;
    const long column = roundHalfEven(centre);
    return column < 1 ? 1 : static_cast<int>(column);
}

// readBridgeModel calls this before it checks the counts, so they may be out of range here: they
// may be printed but must not be used to index a table.
void echoHeading(ReportChannel& report, const BridgeModel& model, const std::string& inputFileName,
                 const std::string& date, const EchoStyle& style) {
    report.writeLine(kBoldOn);
    report.tab(centredTitleColumn(static_cast<int>(model.titleLine1.size())));
    report.writeLine(model.titleLine1);
    report.writeLine(kBoldOff);
    // The column is worked out from the title alone; the underline mark written in front of it is
    // not counted.
    report.tab(centredTitleColumn(static_cast<int>(model.titleLine2.size())));
    report.writeLine(kUnderlineOn + model.titleLine2);
    report.writeLine(kUnderlineOff);
    report.tab(10);
    report.write("input data file: " + inputFileName);
    report.tab(47);
    report.writeLine("DONE BY:     DATE: " + date);
    report.tab(41);
    report.writeLine("INPUT CHK. BY:     DATE:");
    report.writeLine();
    report.writeLine("                              NUMBER OF JOINTS= " + freeForm(model.jointCount));
    report.writeLine("                        NUMBER OF HINGED BEAMS= " + freeForm(model.hingeCount));
    report.writeLine("                      TOTAL NUMBER OF SUPPORTS= " + freeForm(model.supportCount));
    report.writeLine("                     NUMBER OF SPRING SUPPORTS= " + freeForm(model.springCount));
    if (style.truckCountLine) {
        report.writeLine("                         NUMBER OF TRUCK LOADS= " +
                         freeForm(model.truckCount));
    }
    report.writeLine();
    // A symmetry joint equal to the joint count stands for a structure without symmetry: with 21
    // joints, 11 prints the line and 21 does not.
    if (style.symmetryLine && model.symmetryJoint != model.jointCount) {
        report.tab(20);
        report.writeLine("STRUCTURE SYMMETRICAL ABOUT JT, " + freeForm(model.symmetryJoint));
        report.writeLine();
    }
    report.writeLine("           No. OF INTERM. POINTS (betw joints)= " +
                     freeForm(model.intermediatePoints));
    report.writeLine();
    // The reader sets the count to 1 when the layout has no truck count, so the step line is
    // printed for such files too.
    if (model.truckCount > 0) {
        report.writeLine(style.truckStepLine);
        report.writeLine();
    }
}

void echoCoordinateHeadings(ReportChannel& report) {
    report.writeLine();
    report.tab(23);
    report.writeLine("JOINT COORDINATES (meters)");
    report.writeLine();
    report.tab(25);
    report.writeLine("GENERATED COORDINATES");
    report.writeLine();
    report.writeLine("           No.Gen.  1st Jt.   Jt. Inc.   X-COORD    delta X  ");
    report.writeLine("                                         1st Jt.");
}

void echoCoordinateLine(ReportChannel& report, RunResults* results, int count, int firstJoint,
                        float x, float dx) {
    // The joint increment is the constant 1 because generateCoordinates numbers the joints of a
    // line one after another; it is not read from the file.
    report.writeLine(formatTemplate(fmtGeneratedRow, {long{count}, long{firstJoint}, 1L, x, dx}));
    // The reader calls this before it checks the line, so a line that is then refused is already
    // in the report and the results.
    if (results != nullptr) recordCoordinateLine(*results, count, firstJoint, x, dx);
}

void echoCoordinateEnd(ReportChannel& report) { report.writeLine(); }

void echoModulus(ReportChannel& report, RunResults* results, float modulusAsRead,
                 const EchoStyle& style) {
    report.writeLine();
    report.writeLine(style.modulusText + freeForm(modulusAsRead));
    report.writeLine();
    if (results != nullptr) recordModulus(*results, modulusAsRead);
}

void echoInertiaHeadings(ReportChannel& report) {
    report.writeLine();
    report.tab(25);
    report.writeLine("NODAL INERTIA PROPERTIES");
    report.writeLine();
    report.writeLine("       1st Nd in Grp    Last Nd in Grp   Mom Inertia (m^4)");
}

void echoInertiaGroup(ReportChannel& report, RunResults* results, int firstJoint, int lastJoint,
                      float inertiaAsRead, const EchoStyle& style) {
    // The row template comes from the style, while the value is still in m^4 as read; the reader
    // converts it only afterwards.
    report.writeLine(
        formatTemplate(style.inertiaGroupRow, {long{firstJoint}, long{lastJoint}, inertiaAsRead}));
    if (results != nullptr) {
        recordInertiaGroup(*results, firstJoint, lastJoint, inertiaAsRead);
    }
}

void echoHingeHeadings(ReportChannel& report) {
    report.writeLine();
    report.tab(7);
    report.writeLine("               MEMBERS WITH FLEXURAL HINGES");
    report.writeLine();
    report.tab(7);
    report.writeLine("     Member No.     Ratio Distance of Hinge from Start");
    report.writeLine();
}

void echoHinge(ReportChannel& report, RunResults* results, int member, float ratio) {
    report.tab(8);
    report.writeLine(formatTemplate(fmtHingeRow, {long{member}, ratio}));
    if (results != nullptr) recordHinge(*results, member, ratio);
}

namespace {

void echoRigidSupports(ReportChannel& report, const BridgeModel& model) {
    report.writeLine();
    report.tab(30);
    report.writeLine("SUPPORTS");
    report.writeLine();
    report.tab(30);
    report.writeLine("Joint No.");
    report.writeLine();
    for (int j = 1; j <= model.jointCount; ++j) {
        // Goes through the joints by number, so the supports are listed in ascending order
        // whatever their order in the file.
        if (model.supportFlag(j) == 1) report.writeLine(formatTemplate(fmtSupportRow, {long{j}}));
    }
}

void echoSupportsWithSprings(ReportChannel& report, const BridgeModel& model,
                             const ModelReadingStyle& style) {
    report.writeLine();
    report.tab(20);
    report.writeLine("SUPPORTS         SPRING CONSTANT (kN/meter)");
    report.tab(20);
    report.writeLine("Joint No.");
    report.writeLine();
    for (int j = 1; j <= model.jointCount; ++j) {
        // A spring at a joint that is not supported gets no row; the reader tests for such springs
        // only after this table is written.
        if (model.supportFlag(j) != 1) continue;
        // The flag is set for a constant that is not positive as well, so that constant appears
        // here above the warning about it.
        if (model.springFlag(j) == 1) {
            // A joint has two places in the stiffness table and its spring takes the first: joint
            // 3 uses place 5. The product undoes the reader's division: with a factor of 1000,
            // 5000 kN/m is stored as 5 and printed as 5000 again.
            const float springPerMetre =
                model.springStiffness(2 * j - 1) * style.units.lengthPerMetre;
            report.writeLine(
                formatTemplate(style.echo.springSupportRow, {long{j}, springPerMetre}));
        } else {
            report.writeLine(formatTemplate(fmtRigidSupportRow, {long{j}}));
        }
    }
}

void echoJointTable(ReportChannel& report, const BridgeModel& model, const ModelUnits& units) {
    report.writeLine();
    report.writeLine();
    report.writeLine("                    JOINT COORDINATES(meters)");
    report.writeLine();
    report.writeLine("                        JOINT        X            ");
    report.writeLine();
    for (int j = 1; j <= model.jointCount; ++j) {
        // Needs the coordinates already converted by the reader; before that, this division would
        // print them too small or too large by the factor.
        report.writeLine(
            formatTemplate(fmtJointRow, {long{j}, model.jointX(j) / units.lengthPerMetre}));
    }
}

void echoBeamTable(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                   const ModelReadingStyle& style) {
    report.writeLine();
    report.writeLine();
    report.writeLine("                         BEAM DATA        ");
    report.writeLine(style.echo.beamUnits);
    report.writeLine("        BEAM       J1         J2     Moment Iner    Length");
    report.writeLine();
    // For a symmetrical structure only the left half is listed: 21 joints with symmetry joint 11
    // give beams 1 to 10. Without symmetry the symmetry joint is the last joint, and the same
    // bound gives all 20.
    for (int m = 1; m <= model.symmetryJoint - 1; ++m) {
        const MemberRecord& record = members.read(m);
        report.writeLine(formatTemplate(
            style.echo.beamRow,
            {long{m}, long{record.startJoint}, long{record.endJoint},
             record.inertia / style.units.inertiaPerM4, record.length / style.units.lengthPerMetre}));
    }
    if (model.symmetryJoint != model.jointCount) {
        report.writeLine();
        report.tab(15);
        report.writeLine("Structure symmetrical about joint no. " + freeForm(model.symmetryJoint));
    }
}

}  // namespace

void echoSupports(ReportChannel& report, const BridgeModel& model, const ModelReadingStyle& style) {
    // The number of springs in the file picks the table, not their constants: one spring of
    // constant 0 already brings the table with the spring column.
    if (model.springCount == 0) {
        echoRigidSupports(report, model);
    } else {
        echoSupportsWithSprings(report, model, style);
    }
}

void echoModelTables(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                     const ModelReadingStyle& style) {
    // A style without this setting prints a table only if its section held entries: no coordinate
    // lines, no joint table; no inertia groups, no beam table.
    const bool always = style.echo.modelTablesAlways;
    if (always || model.coordinateLineCount > 0) echoJointTable(report, model, style.units);
    if (always || model.inertiaGroupCount > 0) echoBeamTable(report, model, members, style);
    report.writeLine();
    // Printed even when both tables are left out; the averaging it speaks of is done in
    // writeMemberRecords.
    report.writeLine("    Beam Moment of Inertia based on average of adj. nodal values");
    report.writeLine();
}

}  // namespace bridge
