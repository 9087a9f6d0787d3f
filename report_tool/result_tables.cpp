// Program B's single load cases: the sign convention, the dead load with its
// load echo, the prestressing moments, the settlement, and the results table
// set (displacements, member end forces, reactions) of a load case.
#include <string>

#include "common/report_texts/program_b_templates.h"
#include "report_tool/parse_cursor.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

// Through program B's templates: an end force row from column 15 and a
// reaction row from column 25 are built of their pieces, and the joint load
// echo stops where the third field of its template begins.
const RowTemplate kDisplacementRow(fmtDisplacementRow);
const RowTemplate kEndForceRow(std::string(14, ' ') + fmtMemberNumber + fmtMemberJoint + fmtMemberForce +
                               fmtMemberForce);
const RowTemplate kReactionRow(std::string(24, ' ') + fmtMemberNumber + fmtReaction);
// The cut falls just after the template's last blank, so the blanks in front of the dropped field
// still belong to the row. A template without a blank would leave nothing, as rfind's npos plus 1
// wraps to 0.
const RowTemplate kDeadJointLoad(fmtDeadJointLoad.substr(0, fmtDeadJointLoad.rfind(' ') + 1));
const RowTemplate kDeadConcLoad(fmtDeadConcLoad);
const RowTemplate kDeadUniformLoad(fmtDeadUniformLoad);
const RowTemplate kPrestressRow(fmtPrestressRow);

// The three tables of a solved load case, named "dead_..." or "settlement_...".
void parseResults(LineCursor& cursor, const BridgeFacts& bridge, const std::string& analysis,
                  std::vector<Table>& tables) {
    const std::string displacementHeading = "               JOINT DISPLACEMENTS (JOINT,DY,DMZ)";
    // The displacements are optional: when their heading does not come after the empty lines, no
    // such table is added and reading goes on with the member end forces, which must be there.
    if (cursor.skipBlanksTo(displacementHeading)) {
        // Made before the heading is taken, while cursor.index() still gives the heading's own
        // line.
        Table table = forms::kDisplacements.table("JOINT DISPLACEMENTS (JOINT,DY,DMZ)", cursor.index(), cursor.index(),
                                                  analysis + "_");
        cursor.take("");
        cursor.skipBlanks();
        table.firstRowLine = cursor.index();
        for (int joint = 1; joint <= bridge.jointCount; ++joint) {
            const std::string what = "the displacements of joint " + std::to_string(joint) + " of " +
                                     std::to_string(bridge.jointCount);
            auto row = cursor.expectRow(kDisplacementRow, what);
            // A row may fit the template and still carry another joint's number. Refusing it keeps
            // the rows in step with the joints: row k, counted from 0, is joint k + 1.
            if (printedInt(row.front()) != joint) cursor.fail(what);
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }

    cursor.skipBlanks();
    Table forces = forms::kEndForces.table("MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)", cursor.index(),
                                           cursor.index(), analysis + "_");
    cursor.expectLine("     MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)", "the member end force heading");
    cursor.skipBlanks();
    forces.firstRowLine = cursor.index();
    // Member m runs from joint m to joint m + 1 and has a row for each end, in that order. Member
    // 2 gives the rows that begin 2, 2 and 2, 3, which are rows 2 and 3 of the table counted from
    // 0; 4 members make 8 rows.
    for (int member = 1; member <= bridge.memberCount(); ++member) {
        for (const int joint : {member, member + 1}) {
            const std::string what = "the end forces of member " + std::to_string(member) + " at joint " +
                                     std::to_string(joint);
            auto row = cursor.expectRow(kEndForceRow, what);
            if (printedInt(row[0]) != member || printedInt(row[1]) != joint) cursor.fail(what);
            forces.rows.push_back(std::move(row));
        }
    }
    tables.push_back(std::move(forces));

    cursor.skipBlanks();
    Table reactions = forms::kReactions.table("VERTICAL REACTIONS", cursor.index(), cursor.index(), analysis + "_");
    cursor.expectLine("                        VERTICAL REACTIONS", "the heading \"VERTICAL REACTIONS\"");
    cursor.expectLine("                     JT. No.", "the column heading \"JT. No.\" of the reactions");
    // The number of rows is not known beforehand because of the spring joints, so it is compared
    // with the supports only after reading.
    readMatchingRows(cursor, kReactionRow, reactions);
    // Every support has its row; a spring joint may be listed besides.
    if (reactions.rows.size() < bridge.supportJoints.size()) {
        // With 3 supports and 2 rows read, the message asks for support 3 of 3.
        cursor.fail("the reaction row of support " + std::to_string(reactions.rows.size() + 1) + " of " +
                    std::to_string(bridge.supportJoints.size()));
    }
    tables.push_back(std::move(reactions));
}

}  // namespace

// The lines must match their fixed texts, and no table comes of them. What counts is that the
// block was read: parseAfterEcho notes it, and checkOrder accepts a dead load only directly after
// it.
void parseSignConvention(LineCursor& cursor) {
    cursor.expectLine(kSignConventionRule, "a line of 78 \"~\"");
    for (const std::string& text : kSignConventionLines) {
        cursor.expectLine(text, "the sign convention line \"" + text + "\"");
    }
    cursor.expectLine(kSignConventionRule, "the line of 78 \"~\" that closes the sign convention");
}

// Reads the banner, the echo of the loads and the results in the order they are printed, adding
// each table once it is read. In the echo only the load on all members is required; the other
// loads are read when their headings are there.
void parseDeadLoad(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    cursor.expectLine(kDeadLoadRule, "a line of 78 \"^\"");
    cursor.expectControl(PrinterControl::BoldOn, "bold on (ESC E) before \"BRIDGE DEAD LOAD\"");
    cursor.expectLine(std::string(19, ' ') + "     BRIDGE DEAD LOAD   ", "the heading \"BRIDGE DEAD LOAD\"");
    cursor.expectControl(PrinterControl::BoldOff, "bold off (ESC F) after \"BRIDGE DEAD LOAD\"");
    cursor.expectLine(kDeadLoadRule, "a line of 78 \"^\"");

    if (cursor.skipBlanksTo("                          JOINT LOADS")) {
        Table table = forms::kDeadJointLoads.table("JOINT LOADS", cursor.index(), cursor.index());
        cursor.take("");
        cursor.skipBlanks();
        cursor.expectLine("                JOINT No.             FORCE", "the column heading of the joint loads");
        cursor.skipBlanks();
        readMatchingRows(cursor, kDeadJointLoad, table);
        // No rows under a printed heading means that the first one did not fit the template.
        // Failing here names the joint load row, not whatever the next step would have expected.
        if (table.rows.empty()) cursor.fail("a joint load row");
        tables.push_back(std::move(table));
    }
    if (cursor.skipBlanksTo("CONCENTRATED LOADS:   MEMBER      LOAD      DIST. FROM START")) {
        Table table = forms::kDeadConcentratedLoads.table("CONCENTRATED LOADS", cursor.index(), cursor.index());
        cursor.take("");
        cursor.skipBlanks();
        readMatchingRows(cursor, kDeadConcLoad, table);
        if (table.rows.empty()) cursor.fail("a concentrated load row");
        tables.push_back(std::move(table));
    }
    cursor.skipBlanks();
    // The load is in kN/m (the label's K/FT is historical).
    Table all = forms::kDeadAllMembers.table("UNIFORM MEMBER LOAD - ALL MEMBERS", cursor.index(), cursor.index());
    // This table has one row of one cell: the number stands on the title line itself, behind the
    // label.
    all.rows.push_back({cursor.expectFreeNumber("UNIFORM MEMBER LOAD - ALL MEMBERS (K/FT)= ",
                                                "the line \"UNIFORM MEMBER LOAD - ALL MEMBERS (K/FT)=\"")});
    tables.push_back(std::move(all));
    if (cursor.skipBlanksTo(" additional")) {
        cursor.take("");
        // The word above is taken first, so that the table's title line is the "UNIFORM LOADS"
        // heading and not " additional".
        Table table = forms::kDeadUniformLoads.table("UNIFORM LOADS", cursor.index(), cursor.index());
        cursor.expectLine("UNIFORM LOADS:   MEMBER      W(K/FT)  FROM START:START OF LOAD  END OF LOAD",
                          "the heading of the additional uniform loads");
        cursor.skipBlanks();
        readMatchingRows(cursor, kDeadUniformLoad, table);
        tables.push_back(std::move(table));
    }
    parseResults(cursor, bridge, "dead", tables);
}

void parsePrestress(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    // A bridge with a hinge gets a message in place of the table.
    if (cursor.nextIs(kPrestressRefused)) {
        cursor.take("");
        // The empty line belongs to the message. Left unread at the end of a report, it would make
        // refuseEmptyLinesAtEnd report a part that was cut off.
        cursor.expectBlank("the empty line after \"CANNOT DO PRESTRESSING WITH HINGED MEMBERS\"");
        return;
    }
    Table table = forms::kPrestressMoments.table("PRESTRESSING MOMENTS(kN.m)", cursor.index(), cursor.index());
    cursor.expectLine(kPrestressHeading, "the heading \"PRESTRESSING MOMENTS(kN.m)\"");
    cursor.expectLine("                   (due to 1000 kN initial jacking force)", "\"(due to 1000 kN initial jacking force)\"");
    cursor.skipBlanks();
    cursor.expectLine("     JT No.      PRIMARY MOMENT       SECONDARY MOMENT      TOTAL MOMENT",
                      "the column heading of the prestressing moments");
    cursor.skipBlanks();
    readRowsToSymmetryJoint(cursor, bridge, kPrestressRow, table, "the prestressing moments");
    tables.push_back(std::move(table));
    // Both empty lines are taken as part of the block, for the same reason as the one after the
    // refusal message.
    cursor.expectBlank("the first of the two empty lines that close the prestressing moments");
    cursor.expectBlank("the second of the two empty lines that close the prestressing moments");
}

// The imposed displacements are read into a table first, then the results of the load case, unless
// the report says that the settled joint is no support.
void parseSettlement(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    Table imposed = forms::kSettlementImposed.table("SETTLEMENT ANALYSIS", cursor.index(), cursor.index());
    cursor.expectLine(kSettlementHeading, "the heading \"SETTLEMENT ANALYSIS\"");
    cursor.skipBlanks();
    const ReportLine& titleLine = cursor.take("the settlement title line");
    const std::string open = "       ^^^^^^^^^  ";
    const std::string close = "  ^^^^^^^^^";
    // The marks take 18 and 11 characters, so a title line has at least 29. Without the length
    // test a line of 27, whose two marks share the same two blanks, would pass both comparisons.
    if (titleLine.text.size() < open.size() + close.size() || titleLine.text.rfind(open, 0) != 0 ||
        titleLine.text.compare(titleLine.text.size() - close.size(), close.size(), close) != 0) {
        // The title line is already taken, so the error is given that line's own number.
        throw ReportError(titleLine.number, "expected the settlement title between \"^^^^^^^^^\" marks");
    }
    cursor.skipBlanks();
    cursor.expectLine("          downward is negative", "\"downward is negative\"");
    imposed.firstRowLine = cursor.index();
    const std::string firstPrefix = "         IMPOSED DISPL.: JOINT NO. ";
    const std::string laterPrefix = "                         JOINT NO. ";
    // The words "IMPOSED DISPL.:" stand on the first line only, so the prefix depends on whether a
    // row has been read. The first line without the prefix ends the list, an empty one too; the
    // rows must therefore follow "downward is negative" directly.
    while (!cursor.atEnd()) {
        const ReportLine& line = cursor.peek("");
        const std::string& prefix = imposed.rows.empty() ? firstPrefix : laterPrefix;
        if (line.text.rfind(prefix, 0) != 0) break;
        const auto joint = readFreeNumber(line.text, prefix.size());
        const std::string amountLabel = "    AMOUNT ";
        // Each step needs the one before: in "JOINT NO. 3    AMOUNT -0.5" the label is looked for
        // where the 3 ends, and the amount where the label ends. The amount must also reach the
        // end of the line, so trailing text is refused.
        const bool labelled = joint && line.text.compare(joint->end, amountLabel.size(), amountLabel) == 0;
        const auto amount = labelled ? readFreeNumber(line.text, joint->end + amountLabel.size()) : std::nullopt;
        if (!amount || amount->end != line.text.size()) {
            cursor.fail("a settlement line \"JOINT NO. j    AMOUNT d\"");
        }
        // An amount is there only if the joint was read, so joint can be used without another
        // test.
        imposed.rows.push_back({joint->value, amount->value});
        cursor.take("");
    }
    if (imposed.rows.empty()) cursor.fail("the line \"IMPOSED DISPL.: JOINT NO.\"");
    // Added before the test for a joint that is no support, so the imposed displacements are kept
    // even when no results follow.
    tables.push_back(std::move(imposed));
    // A settlement at a joint that is no support ends the run here.
    if (cursor.nextIs(kSettlementNotASupport)) {
        cursor.take("");
        return;
    }
    // At a settled spring support the spring is ignored, as the report says
    // before the results.
    if (cursor.skipBlanksTo(kSpringIgnored)) cursor.take("");
    // The prefix keeps these names apart from the dead load's; ParsedReport::find returns the
    // first table of a name, so equal names would hide the later one.
    parseResults(cursor, bridge, "settlement", tables);
}

}  // namespace bridge::report
