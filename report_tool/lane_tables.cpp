// Lane loading: the loads, the span and support tables, and, when the
// engineer asked for them, the extents of the uniform load and the moments
// at every joint.
#include <string>

#include "common/report_texts/program_b_templates.h"
#include "report_tool/parse_cursor.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

// Through the templates program B prints them with; the lane loading's own
// (the load positions, the reactions) are stated here.
const RowTemplate kLaneLoads(fmtLaneLoads);
const RowTemplate kSpanMoment(fmtLaneSpanMoment);
// Opens a joint's block in both the negative moment and the shear table; a change to it affects
// both readers.
const RowTemplate kJointBanner(fmtLaneJointBanner);
const RowTemplate kNegativeMoment(fmtLaneNegativeMoment);
// One field, the distance. The line's own words tell the side, so readNegativeMoments tries this
// template and then the one for the right span.
const RowTemplate kOnLeftSpan("          ON LEFT SPAN (m):###.#");
const RowTemplate kOnRightSpan("         ON RIGHT SPAN (m):###.#");
const RowTemplate kLeftShear(fmtLaneLeftShear);
const RowTemplate kRightShear(fmtLaneRightShear);
// Two fields, joint and reaction, so a matched line is already a whole table row.
const RowTemplate kReaction("        JOINT No. ##  REACTION =####.#");
const RowTemplate kNodalMoments(fmtLaneNodalMoments);

// For messages such as "support 2 of 4".
std::string supportCount(const BridgeFacts& bridge) { return std::to_string(bridge.supportJoints.size()); }

// Reads the framed heading and the single row of loads. The start is noted before the first line
// of asterisks, so the table's heading range takes in the frame and the printer controls around
// the heading.
Table readLoads(LineCursor& cursor) {
    const std::size_t start = cursor.index();
    cursor.expectLine(kLaneRule, "a line of 78 asterisks");
    cursor.expectControl(PrinterControl::BoldOn, "bold on (ESC E) before the lane loading heading");
    cursor.expectLine(atColumn(20, "######### LANE LOADING #########"), "the heading \"LANE LOADING\"");
    cursor.expectControl(PrinterControl::BoldOff, "bold off (ESC F) after the lane loading heading");
    cursor.expectLine(kLaneRule, "a line of 78 asterisks");
    cursor.skipBlanks();
    cursor.expectLine("        UNIF. DISTRIBUTED LOAD      KNIFE EDGE LOAD", "the column heading of the lane loads");
    cursor.expectLine("                (kN/m)                   (kN)", "the unit line of the lane loads");
    cursor.skipBlanks();
    // Made after the blanks are skipped, so that the second index is the line of the row itself.
    Table table = forms::kLaneLoads.table("LANE LOADING", start, cursor.index());
    table.rows.push_back(cursor.expectRow(kLaneLoads, "the lane loads (uniform load, knife edge load)"));
    return table;
}

// Skips blanks before taking the index, so the table starts at its heading and not at an empty
// line above it.
Table readPositiveMoments(LineCursor& cursor, const BridgeFacts& bridge) {
    cursor.skipBlanks();
    Table table = forms::kLanePositiveMoments.table("POSITIVE MOMENT (kN.m)", cursor.index(), cursor.index());
    cursor.expectLine("                       POSITIVE MOMENT (kN.m)", "the heading \"POSITIVE MOMENT (kN.m)\"");
    cursor.skipBlanks();
    cursor.expectLine("            SPAN        LOCATION (m)            MOMENT", "the column heading of the span moments");
    cursor.expectLine("                      fr left of span", "the second column heading of the span moments");
    cursor.skipBlanks();
    readMatchingRows(cursor, kSpanMoment, table);
    // An upper bound, not an exact count: with three spans, two rows pass and four fail.
    if (table.rows.size() > bridge.spans.size()) cursor.fail("at most one positive moment row per span");
    return table;
}

// Reads one block per joint: banner, moment, the position caption and the side with its distance.
// The number of blocks is not known beforehand, so the loop runs until a line that is not a
// banner, which it leaves for the shear table.
Table readNegativeMoments(LineCursor& cursor, const BridgeFacts& bridge) {
    cursor.skipBlanks();
    Table table = forms::kLaneNegativeMoments.table("NEGATIVE MOMENT (kN.m)", cursor.index(), cursor.index());
    cursor.expectLine("             ^^^^^^^^  NEGATIVE MOMENT (kN.m) ^^^^^^^^", "the heading \"NEGATIVE MOMENT (kN.m)\"");
    while (true) {
        cursor.skipBlanks();
        if (cursor.atEnd()) break;
        const ReportLine& line = cursor.peek("");
        // A line carrying printer controls ends the table even if its text would match the banner.
        const auto banner = line.controls.empty() ? kJointBanner.match(line.text) : std::nullopt;
        if (!banner) break;
        // Until a banner is found, the first row index stays equal to the heading index.
        // keepGroups uses the pair to hold a heading and its first row on one page.
        if (table.rows.empty()) table.firstRowLine = cursor.index();
        const std::string joint = banner->front();
        const std::string what = "joint " + joint + " of the negative moment table";
        cursor.take("");
        cursor.skipBlanks();
        const std::string moment = cursor.expectRow(kNegativeMoment, "the negative moment of " + what).front();
        cursor.expectLine("        POSITION OF CONCENTRATED LOAD(from left side of span):",
                          "\"POSITION OF CONCENTRATED LOAD(from left side of span):\" of " + what);
        const ReportLine& position = cursor.peek("the load position of " + what);
        // The side becomes a column of its own: 12.5 on the left span line of joint 4 gives the
        // row 4, moment, "left span", 12.5. A line matching neither template is an error.
        if (auto left = kOnLeftSpan.match(position.text)) {
            table.rows.push_back({joint, moment, "left span", left->front()});
        } else if (auto right = kOnRightSpan.match(position.text)) {
            table.rows.push_back({joint, moment, "right span", right->front()});
        } else {
            cursor.fail("\"ON LEFT SPAN (m):\" or \"ON RIGHT SPAN (m):\" of " + what);
        }
        // The line was only peeked at so that both templates could be tried; it is consumed here.
        cursor.take("");
    }
    // Spans meet at one support fewer than their number, so four spans allow three rows. The empty
    // test guards the unsigned subtraction, since 0 - 1 would wrap to a huge limit.
    if (!bridge.spans.empty() && table.rows.size() > bridge.spans.size() - 1) {
        cursor.fail("at most one negative moment per interior support");
    }
    return table;
}

// Unlike the negative moments, this table must have a block for each support joint of the bridge,
// in the bridge's order. A block holds a left shear, a right shear, or left then right.
Table readShears(LineCursor& cursor, const BridgeFacts& bridge) {
    cursor.skipBlanks();
    Table table = forms::kLaneShears.table("MAX SHEAR (kN) AT ROADWAY SUPPTS", cursor.index(), cursor.index());
    cursor.expectLine("        ^^^^^ MAX SHEAR (kN) AT ROADWAY SUPPTS ^^^^^^^", "the heading \"MAX SHEAR (kN) AT ROADWAY SUPPTS\"");
    cursor.expectLine("               (all values shown as positive)", "\"(all values shown as positive)\"");
    for (std::size_t s = 0; s < bridge.supportJoints.size(); ++s) {
        cursor.skipBlanks();
        const std::string what = "the shears of support joint " + std::to_string(bridge.supportJoints[s]) +
                                 " (support " + std::to_string(s + 1) + " of " + supportCount(bridge) + ")";
        if (s == 0) table.firstRowLine = cursor.index();
        const auto banner = cursor.expectRow(kJointBanner, "the banner of " + what);
        // A banner of the right form but for another joint is refused, so values cannot be filed
        // under the wrong support.
        if (printedInt(banner.front()) != bridge.supportJoints[s]) cursor.fail("the banner of " + what);
        cursor.skipBlanks();
        // A side that is not printed stays an empty text, so the row still has three columns. A
        // support 1 with a right shear alone gives 1, "", value.
        std::string left;
        std::string right;
        const ReportLine& first = cursor.peek("the left or right side shear of " + what);
        if (auto value = kLeftShear.match(first.text)) {
            left = value->front();
            cursor.take("");
            // The right shear is optional after the left one and must follow it directly. Any
            // other line is left in place for the next banner or the reactions heading.
            if (!cursor.atEnd()) {
                if (auto next = kRightShear.match(cursor.peek("").text)) {
                    right = next->front();
                    cursor.take("");
                }
            }
        } else if (auto value = kRightShear.match(first.text)) {
            right = value->front();
            cursor.take("");
        } else {
            cursor.fail("the left or right side shear of " + what);
        }
        table.rows.push_back({banner.front(), left, right});
    }
    return table;
}

// One line per support joint, in the bridge's order; a missing or misplaced joint stops the
// reading.
Table readReactions(LineCursor& cursor, const BridgeFacts& bridge) {
    cursor.skipBlanks();
    Table table = forms::kLaneReactions.table("MAXIMUM REACTIONS (kN)", cursor.index(), cursor.index());
    cursor.expectLine("        ^^^^^ MAXIMUM REACTIONS (kN)^^^^^^", "the heading \"MAXIMUM REACTIONS (kN)\"");
    cursor.skipBlanks();
    for (std::size_t s = 0; s < bridge.supportJoints.size(); ++s) {
        const std::string what = "the reaction of support joint " + std::to_string(bridge.supportJoints[s]) +
                                 " (support " + std::to_string(s + 1) + " of " + supportCount(bridge) + ")";
        if (s == 0) table.firstRowLine = cursor.index();
        auto row = cursor.expectRow(kReaction, what);
        // The joint is checked while the row is still here; the next line moves it into the table.
        if (printedInt(row.front()) != bridge.supportJoints[s]) cursor.fail(what);
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

// The calls follow the order of the tables on the page, since each reader starts where the one
// before left the cursor. The tables are handed over after the last is read, so a failure part way
// adds none of them.
void parseLaneLoading(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    Table loads = readLoads(cursor);
    Table positive = readPositiveMoments(cursor, bridge);
    Table negative = readNegativeMoments(cursor, bridge);
    Table shears = readShears(cursor, bridge);
    Table reactions = readReactions(cursor, bridge);
    for (Table* table : {&loads, &positive, &negative, &shears, &reactions}) tables.push_back(std::move(*table));
}

// Turns each span's two printed lines, starts and ends, into one row per interior joint. Blanks
// are not skipped first, so the cursor must already be on the heading.
void parseLoadExtents(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    Table table = forms::kLaneExtents.table("START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT", cursor.index(),
                                            cursor.index());
    cursor.expectLine(kExtentHeading, "the extent heading");
    cursor.expectLine("                      ( for interior points )", "\"( for interior points )\"");
    for (std::size_t s = 0; s < bridge.spans.size(); ++s) {
        const int span = static_cast<int>(s + 1);
        const std::string what = "span " + std::to_string(span) + " of the extent table";
        cursor.skipBlanks();
        if (s == 0) table.firstRowLine = cursor.index();
        const std::string number =
            cursor.expectFreeNumber("                           SPAN No. ", "the \"SPAN No.\" line of " + what);
        if (printedInt(number) != span) cursor.fail("the \"SPAN No.\" line of " + what);
        cursor.expectBlank("an empty line after \"SPAN No.\" of " + what);
        const int first = bridge.spans[s].firstJoint;
        // Both end joints are left out: a span from joint 1 to joint 11 has 11 - 1 - 1 = 9
        // interior joints, 2 to 10.
        const int interior = bridge.spans[s].lastJoint - first - 1;
        std::string fields;
        // The row's width depends on the span, so its template is built here: nine interior joints
        // make nine fields of seven columns, the leading space included.
        for (int i = 0; i < interior; ++i) fields += " ####.#";
        const RowTemplate row(fields);
        const auto starts = cursor.expectRow(row, "the " + std::to_string(interior) + " start values of " + what);
        const auto ends = cursor.expectRow(row, "the " + std::to_string(interior) + " end values of " + what);
        for (int i = 0; i < interior; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Value k of both lines belongs to the same joint. In a span starting at joint 11, the
            // first pair goes to joint 12.
            table.rows.push_back({number, std::to_string(first + i + 1), starts[k], ends[k]});
        }
    }
    tables.push_back(std::move(table));
}

// The cursor must be on the heading when this is called. How far the rows run depends on the
// bridge's symmetry joint, which readRowsToSymmetryJoint takes from the same facts.
void parseLaneNodalMoments(LineCursor& cursor, const BridgeFacts& bridge, std::vector<Table>& tables) {
    Table table = forms::kLaneNodalMoments.table("LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS",
                                                 cursor.index(), cursor.index());
    cursor.expectLine(kNodalHeading, "the nodal moment heading");
    cursor.skipBlanks();
    cursor.expectLine("               JT No.     POSITIVE MOMENT         NEGATIVE MOMENT",
                      "the column heading of the nodal moments");
    cursor.skipBlanks();
    readRowsToSymmetryJoint(cursor, bridge, kNodalMoments, table, "the nodal moments");
    tables.push_back(std::move(table));
    // The symmetry line closes the table with two empty lines of its own, so
    // a report whose last part is this table ends after them.
    if (bridge.symmetryJoint != bridge.jointCount) {
        // Takes exactly two lines, not any run of blanks. With 21 joints and symmetry joint 11
        // they are required; with symmetry joint 21 nothing is read here.
        cursor.expectBlank("the first of the two empty lines after the symmetry line of the nodal moments");
        cursor.expectBlank("the second of the two empty lines after the symmetry line of the nodal moments");
    }
}

}  // namespace bridge::report
