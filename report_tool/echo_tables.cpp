// The input echo: the heading, the counts and the model tables that open
// every report, in program A's form or program C's.
#include "common/report_texts/program_a_templates.h"
#include "report_tool/parse_cursor.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

// The lines whose wording or spacing differs between the two programs. What is the same in both
// stands directly in the readers, so a change here touches one program's reports and a change
// there touches both.
struct EchoForm {
    const char* modulusLine;
    RowTemplate inertiaGroupRow;
    RowTemplate springSupportRow;
    RowTemplate beamRow;
    const char* beamUnitLine;
};

// Both forms are built once, on the first call, and live until the program ends, so the reference
// may be kept for the whole parse. Any value other than A gets program C's form.
const EchoForm& echoForm(ReportProgram program) {
    // The differences are small but count in the match: program C prints "Mpa" for "MPa", sets two
    // more blanks before the modulus text and one more before "(m)".
    static const EchoForm programA{
        "                  MODULUS OF ELASTICITY (MPa)= ",
        RowTemplate(fmtInertiaGroupRow),
        RowTemplate(fmtSpringSupportRow),
        RowTemplate(fmtBeamRow),
        "                                       (m^4)         (m)",
    };
    static const EchoForm programC{
        "                    MODULUS OF ELASTICITY (Mpa)= ",
        RowTemplate("           ###               ###             #######.#"),
        RowTemplate("                     ###               ##########"),
        RowTemplate("        ###       ###        ###    #######.#      ####.##"),
        "                                       (m^4)          (m)",
    };
    return program == ReportProgram::A ? programA : programC;
}

// Both programs print these rows through program A's templates.
const RowTemplate kGeneratedRow(fmtGeneratedRow);
const RowTemplate kHingeRow(atColumn(8, fmtHingeRow));
const RowTemplate kSupportRow(fmtSupportRow);
// The row of a rigid support inside a table that also lists springs. A bridge without springs has
// a different table, read with kSupportRow.
const RowTemplate kRigidSupportRow(fmtRigidSupportRow);
const RowTemplate kJointRow(fmtJointRow);

// Used twice by readHeading: to cut the signature off the file name's line, and to recognise it on
// a line of its own. The blank at the end is part of the text searched for.
const char* const kDoneBy = "DONE BY:     DATE: ";

// Reads one "LABEL= number" line as an integer; `what` names the line in words for the error
// message.
int countLine(LineCursor& cursor, const char* prefix, const char* what) {
    return printedInt(cursor.expectFreeNumber(prefix, what));
}

// Lines 1 to 7: titles in bold and underlined, the file name, the signatures.
void readHeading(LineCursor& cursor, BridgeFacts& bridge) {
    cursor.expectControl(PrinterControl::BoldOn,
                         "the bold-on line (ESC E) that opens a report of these programs: not a report");
    bridge.title = cursor.take("the first title line").text;
    // Drops the blanks that centre the title. For a title of blanks alone the search gives npos,
    // and erase(0, npos) leaves an empty string.
    bridge.title.erase(0, bridge.title.find_first_not_of(' '));
    cursor.expectControl(PrinterControl::BoldOff, "the bold-off line (ESC F) after the first title");
    const ReportLine& title2 = cursor.take("the underlined second title");
    // Unlike the bold codes, which are expected as lines of their own, underline on shares the
    // line with the title. It must be the one code there; a second code is refused as well.
    if (title2.controls.size() != 1 || title2.controls[0] != PrinterControl::UnderlineOn) {
        throw ReportError(title2.number, "expected the second title after underline on (ESC - 1)");
    }
    bridge.subtitle = title2.text;
    bridge.subtitle.erase(0, bridge.subtitle.find_first_not_of(' '));
    cursor.expectControl(PrinterControl::UnderlineOff, "the underline-off line (ESC - 0) after the second title");

    const std::string fileLabel = atColumn(10, "input data file: ");
    const ReportLine& fileLine = cursor.take("the input data file line");
    // rfind with position 0 tests just the start of the line, so the same words further along do
    // not count.
    if (fileLine.text.rfind(fileLabel, 0) != 0 || !fileLine.controls.empty()) {
        throw ReportError(fileLine.number, "expected \"input data file: \" at column 10");
    }
    // The last match is taken, so a file name that itself contains these words is not cut at the
    // wrong place. The test against the label's length keeps the subtraction below from wrapping
    // round.
    const std::size_t doneBy = fileLine.text.rfind(kDoneBy);
    const bool signatureBelow = doneBy == std::string::npos || doneBy < fileLabel.size();
    // With a label of 27 characters and the signature at position 46, the name is the 19
    // characters from position 27. With the signature below, it is the rest of the line.
    bridge.inputFile = fileLine.text.substr(fileLabel.size(), signatureBelow ? std::string::npos : doneBy - fileLabel.size());
    // Removes the padding after the name. If nothing but blanks is left, npos + 1 wraps to 0 and
    // the name becomes empty.
    bridge.inputFile.erase(bridge.inputFile.find_last_not_of(' ') + 1);
    if (signatureBelow) {
        // A long name pushes the signature line down, still at column 47.
        if (!cursor.nextStartsWith(atColumn(47, kDoneBy))) {
            cursor.fail("\"DONE BY:     DATE: \" at column 47");
        }
        // The line has just been seen to be there, so the description for a failed read can stay
        // empty.
        cursor.take("");
    }
    cursor.expectLine(atColumn(41, "INPUT CHK. BY:     DATE:"), "\"INPUT CHK. BY:     DATE:\" at column 41");
}

// Reads the counts in their printed order and finds out which program wrote the report. It must
// run before a form is chosen and before the tables, whose readers rely on the program and on the
// joint, hinge and spring counts.
void readCounts(LineCursor& cursor, BridgeFacts& bridge) {
    cursor.skipBlanks();
    bridge.jointCount = countLine(cursor, "                              NUMBER OF JOINTS= ", "the number of joints");
    bridge.hingeCount = countLine(cursor, "                        NUMBER OF HINGED BEAMS= ",
                                  "the number of hinged beams");
    // This line has to be there, but its number is not kept: the supports come from the rows of
    // their table.
    countLine(cursor, "                      TOTAL NUMBER OF SUPPORTS= ", "the total number of supports");
    bridge.springCount = countLine(cursor, "                     NUMBER OF SPRING SUPPORTS= ",
                                   "the number of spring supports");
    const char* truckPrefix = "                         NUMBER OF TRUCK LOADS= ";
    // The truck line is what tells the programs apart: present means A, absent means C. Its
    // absence is therefore not an error.
    if (cursor.nextStartsWith(truckPrefix)) {
        bridge.program = ReportProgram::A;
        bridge.truckCount = countLine(cursor, truckPrefix, "the number of truck loads");
    } else {
        bridge.program = ReportProgram::C;  // British loading: one truck, no count
    }
    // Fewer than two joints would leave no member between them, and the beam table is expected to
    // hold at least one.
    if (bridge.jointCount < 2) {
        cursor.fail("a bridge of two joints or more");
    }
    // Without a symmetry line the last joint stands in for the joint of symmetry, so that the
    // number of members is symmetryJoint - 1 in either case. For program C readBeamData sets it
    // again.
    bridge.symmetryJoint = bridge.jointCount;
    cursor.skipBlanks();
    const char* symmetryPrefix = "                   STRUCTURE SYMMETRICAL ABOUT JT, ";
    if (bridge.program == ReportProgram::A && cursor.nextStartsWith(symmetryPrefix)) {
        bridge.symmetryJoint = countLine(cursor, symmetryPrefix, "the joint of symmetry");
        cursor.skipBlanks();
    }
    bridge.intermediatePoints = countLine(cursor, "           No. OF INTERM. POINTS (betw joints)= ",
                                          "the number of intermediate points");
    cursor.skipBlanks();
    if (bridge.program == ReportProgram::C) {
        cursor.expectLine("            TRUCK MOVES ACROSS BRIDGE IN TWO FOOT INCREMENTS",
                          "\"TRUCK MOVES ACROSS BRIDGE IN TWO FOOT INCREMENTS\"");
    } else if (bridge.truckCount > 0) {
        // Program A's line is expected just when there are trucks; with a count of 0 the echo goes
        // straight on to the tables.
        cursor.expectLine("           TRUCK MOVES IN ONE FOOT INCREMENTS ACROSS STRUCTURE",
                          "\"TRUCK MOVES IN ONE FOOT INCREMENTS ACROSS STRUCTURE\"");
    }
}

// Both positions given to the form are the cursor's present line. Call it after the blanks are
// skipped and before the heading is read, or the table will not start at its heading.
Table startTable(const LineCursor& cursor, const TableForm& form, std::string title) {
    return form.table(std::move(title), cursor.index(), cursor.index());
}

// Returns the number of rows read. Zero is no error here: the table is still added, and
// parseInputEcho uses the count to tell whether program A goes on to print the joint table.
std::size_t readGeneratedCoordinates(LineCursor& cursor, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kGeneratedCoordinates, "GENERATED COORDINATES");
    cursor.expectLine(atColumn(23, "JOINT COORDINATES (meters)"), "the heading \"JOINT COORDINATES (meters)\"");
    cursor.skipBlanks();
    cursor.expectLine(atColumn(25, "GENERATED COORDINATES"), "the heading \"GENERATED COORDINATES\"");
    cursor.skipBlanks();
    cursor.expectLine("           No.Gen.  1st Jt.   Jt. Inc.   X-COORD    delta X  ",
                      "the column heading of the generated coordinates");
    cursor.expectLine("                                         1st Jt.",
                      "the second column heading of the generated coordinates");
    const std::size_t lines = readMatchingRows(cursor, kGeneratedRow, table);
    tables.push_back(std::move(table));
    return lines;
}

// Works like readGeneratedCoordinates, but its count decides whether program A's beam table
// follows.
std::size_t readInertiaGroups(LineCursor& cursor, const EchoForm& form, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kNodalInertia, "NODAL INERTIA PROPERTIES");
    cursor.expectLine(atColumn(25, "NODAL INERTIA PROPERTIES"), "the heading \"NODAL INERTIA PROPERTIES\"");
    cursor.skipBlanks();
    cursor.expectLine("       1st Nd in Grp    Last Nd in Grp   Mom Inertia (m^4)",
                      "the column heading of the nodal inertias");
    const std::size_t groups = readMatchingRows(cursor, form.inertiaGroupRow, table);
    tables.push_back(std::move(table));
    return groups;
}

// Call this with a hinge count above zero. As the count is known, each row is demanded rather than
// read for as long as rows match, and a missing one is reported by its place, such as "hinge row 2
// of 3".
void readHinges(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kHinges, "MEMBERS WITH FLEXURAL HINGES");
    cursor.expectLine(atColumn(7, "               MEMBERS WITH FLEXURAL HINGES"),
                      "the heading \"MEMBERS WITH FLEXURAL HINGES\"");
    cursor.skipBlanks();
    cursor.expectLine(atColumn(7, "     Member No.     Ratio Distance of Hinge from Start"),
                      "the column heading of the hinges");
    cursor.skipBlanks();
    for (int i = 1; i <= bridge.hingeCount; ++i) {
        // The index must be taken before expectRow moves the cursor past the first row.
        if (i == 1) table.firstRowLine = cursor.index();
        table.rows.push_back(cursor.expectRow(kHingeRow, "hinge row " + std::to_string(i) + " of " +
                                                             std::to_string(bridge.hingeCount)));
    }
    tables.push_back(std::move(table));
}

// The number of springs decides the form of the table: a plain list of joints without any, a
// second column with the constants otherwise. Both end at the first line that is not a row, and
// both fill supportJoints.
void readSupports(LineCursor& cursor, const EchoForm& form, BridgeFacts& bridge, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kSupports, "SUPPORTS");
    if (bridge.springCount == 0) {
        cursor.expectLine(atColumn(30, "SUPPORTS"), "the heading \"SUPPORTS\"");
        cursor.skipBlanks();
        cursor.expectLine(atColumn(30, "Joint No."), "the column heading \"Joint No.\" of the supports");
        cursor.skipBlanks();
        readMatchingRows(cursor, kSupportRow, table);
    } else {
        table.title = "SUPPORTS         SPRING CONSTANT (kN/meter)";
        // Added to this table alone; without springs the table keeps the columns of its form.
        table.columns.push_back(forms::kSpringConstant);
        cursor.expectLine(atColumn(20, table.title), "the heading \"SUPPORTS   SPRING CONSTANT (kN/meter)\"");
        cursor.expectLine(atColumn(20, "Joint No."), "the column heading \"Joint No.\" of the supports");
        cursor.skipBlanks();
        table.firstRowLine = cursor.index();
        while (!cursor.atEnd()) {
            const ReportLine& line = cursor.peek("");
            // A line with printer codes ends the table even if its text looks like a row.
            if (!line.controls.empty()) break;
            if (auto spring = form.springSupportRow.match(line.text)) {
                table.rows.push_back(*spring);
            } else if (auto rigid = kRigidSupportRow.match(line.text)) {
                // The empty second cell gives a rigid support as many cells as the table has
                // columns.
                table.rows.push_back({rigid->front(), ""});
            } else {
                break;
            }
            cursor.take("");
        }
    }
    // Covers both branches: whichever form was read, a bridge without a single support row is
    // refused.
    if (table.rows.empty()) cursor.fail("a row of the support table");
    for (const auto& row : table.rows) bridge.supportJoints.push_back(printedInt(row[0]));
    tables.push_back(std::move(table));
}

void readJointCoordinates(LineCursor& cursor, BridgeFacts& bridge, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kJointCoordinates, "JOINT COORDINATES(meters)");
    cursor.expectLine("                    JOINT COORDINATES(meters)", "the heading \"JOINT COORDINATES(meters)\"");
    cursor.skipBlanks();
    cursor.expectLine("                        JOINT        X            ", "the column heading of the joint table");
    cursor.skipBlanks();
    for (int j = 1; j <= bridge.jointCount; ++j) {
        if (j == 1) table.firstRowLine = cursor.index();
        auto row = cursor.expectRow(kJointRow, "the row of joint " + std::to_string(j) + " of " +
                                                   std::to_string(bridge.jointCount));
        // jointX is filled by position, joint j at index j - 1, so a skipped or repeated number
        // would give the later joints a wrong place.
        if (printedInt(row[0]) != j) cursor.fail("the row of joint " + std::to_string(j));
        bridge.jointX.push_back(printedNumber(row[1]));
        table.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(table));
}

// The number of members is checked after the rows, because program C states its joint of symmetry
// below them. The rows are therefore read for as long as they match.
void readBeamData(LineCursor& cursor, const EchoForm& form, BridgeFacts& bridge, std::vector<Table>& tables) {
    cursor.skipBlanks();
    Table table = startTable(cursor, forms::kBeamData, "BEAM DATA");
    cursor.expectLine("                         BEAM DATA        ", "the heading \"BEAM DATA\"");
    cursor.expectLine(form.beamUnitLine, "the unit line of the beam data");
    cursor.expectLine("        BEAM       J1         J2     Moment Iner    Length", "the column heading of the beam data");
    cursor.skipBlanks();
    table.firstRowLine = cursor.index();
    readMatchingRows(cursor, form.beamRow, table);
    // Rows numbered 1, 2, 4 fail at m = 2, where member 3 is due.
    for (std::size_t m = 0; m < table.rows.size(); ++m) {
        if (printedInt(table.rows[m][0]) != static_cast<int>(m + 1)) {
            throw ReportError(cursor.peek("").number, "the beam data rows are not members 1, 2, ... in order");
        }
    }
    const std::string symmetryPrefix = atColumn(15, "Structure symmetrical about joint no. ");
    cursor.skipBlanks();
    int symmetry = bridge.jointCount;
    if (cursor.nextStartsWith(symmetryPrefix)) {
        symmetry = printedInt(cursor.expectFreeNumber(symmetryPrefix, "the symmetry line of the beam data"));
    }
    // Program C names the joint of symmetry nowhere but here, so its value is taken over. Program
    // A gave it among the counts, and the two must agree.
    if (bridge.program == ReportProgram::C) bridge.symmetryJoint = symmetry;
    // Of 11 joints, a structure symmetrical about joint 6 must list members 1 to 5, and one
    // without symmetry members 1 to 10. For program C the first comparison cannot fail after the
    // assignment above, which leaves the number of rows as its check.
    if (symmetry != bridge.symmetryJoint || static_cast<int>(table.rows.size()) != symmetry - 1) {
        cursor.fail("the beam data of members 1 to " + std::to_string(bridge.symmetryJoint - 1));
    }
    tables.push_back(std::move(table));
}

}  // namespace

// Reads the echo from top to bottom, filling `bridge` and appending the tables in printed order.
// The order of the calls is that of the printed sections, and later steps depend on what earlier
// ones found: the program, the counts and the numbers of rows. On return the cursor stands after
// the empty line that closes the echo.
void parseInputEcho(LineCursor& cursor, BridgeFacts& bridge, std::vector<Table>& tables) {
    readHeading(cursor, bridge);
    readCounts(cursor, bridge);
    const EchoForm& form = echoForm(bridge.program);
    const std::size_t coordinateLines = readGeneratedCoordinates(cursor, tables);
    cursor.skipBlanks();
    // The modulus is required to be there and to be a number, but its value is not stored.
    cursor.expectFreeNumber(form.modulusLine, "the modulus of elasticity line");
    const std::size_t inertiaGroups = readInertiaGroups(cursor, form, tables);
    // With no hinges there is no such section, not even its heading.
    if (bridge.hingeCount != 0) readHinges(cursor, bridge, tables);
    readSupports(cursor, form, bridge, tables);
    // Program C prints both model tables always, program A only from data.
    if (bridge.program == ReportProgram::C || coordinateLines > 0) readJointCoordinates(cursor, bridge, tables);
    // The two tables are decided separately: a report of program A with inertia groups but no
    // generated coordinates has beam data and no joint table.
    if (bridge.program == ReportProgram::C || inertiaGroups > 0) readBeamData(cursor, form, bridge, tables);
    cursor.skipBlanks();
    cursor.expectLine("    Beam Moment of Inertia based on average of adj. nodal values",
                      "the closing line of the input echo");
    cursor.expectBlank("the empty line that ends the input echo");
    // Must stay last, when the supports, the joint of symmetry and any printed joint coordinates
    // are in `bridge`.
    bridge.buildSpans();
}

}  // namespace bridge::report
