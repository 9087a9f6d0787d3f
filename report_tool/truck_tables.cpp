// A truck's section: its heading and axle echo, then the envelope tables of
// moments, shears and reactions (program A per truck, program C once).
#include <string>

#include "common/cp437.h"
#include "common/report_texts/envelope_headings.h"
#include "common/report_texts/program_a_templates.h"
#include "common/report_texts/report_marks.h"
#include "report_tool/parse_cursor.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

// The envelope rows, through the templates that print them.
const RowTemplate kSupportMomentRow(fmtSupportMomentRow);
const RowTemplate kJointMomentRow(fmtJointMomentRow);
const RowTemplate kPointMomentRow(fmtPointMomentRow);
const RowTemplate kShearRow(fmtShearRow);
const RowTemplate kReactionRow(fmtReactionRow);

// The texts in which program C's truck report differs from program A's.
struct TruckForm {
    // Held by reference and not copied, so the headings must live at least as long as the form.
    const EnvelopeHeadings& headings;
    // Used for a truck moving left to right; the spacing heading for the other direction stands at
    // column 20 in both programs.
    int lrSpacingColumn;
};

const TruckForm kProgramA{kProgramAEnvelopeHeadings, 7};
const TruckForm kProgramC{kBritishEnvelopeHeadings, 12};

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::string prefixOf(int ordinal) { return "truck" + std::to_string(ordinal) + "_"; }

// Program C prints no truck number, so its truck is given ordinal 1 and the rest of the line is
// the name. Program A prints the number after the label: " 2 ABC" there gives ordinal 2 and name
// "ABC", as the number's end lies past its trailing blank.
void readLiveLoadLine(LineCursor& cursor, ReportProgram program, TruckSection& truck) {
    if (program == ReportProgram::C) {
        const std::string label = "                    LIVE LOAD: ";
        const ReportLine& line = cursor.take("the \"LIVE LOAD:\" line of the truck");
        if (line.text.rfind(label, 0) != 0) cursor.fail("the \"LIVE LOAD:\" line of the truck");
        truck.ordinal = 1;
        truck.name = line.text.substr(label.size());
        return;
    }
    const std::string label = "                    LIVE LOAD TYPE";
    const ReportLine& line = cursor.peek("the \"LIVE LOAD TYPE\" line of the truck");
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test;
    // the number is looked for only when the label is there.
    const auto ordinal = line.text.rfind(label, 0) == 0 ? readFreeNumber(line.text, label.size()) : std::nullopt;
    if (!ordinal) cursor.fail("the \"LIVE LOAD TYPE\" line with the truck's number");
    truck.ordinal = printedInt(ordinal->value);
    truck.name = line.text.substr(ordinal->end);
    // The line was only peeked at so far; this moves the cursor past it.
    cursor.take("");
}

// The axle loads as they stand on the bridge from the left, and the spacings.
void readAxles(LineCursor& cursor, const TruckForm& form, const TruckSection& truck, Table& table) {
    const bool leftToRight = truck.direction == "LR";
    cursor.skipBlanks();
    cursor.expectLine(atColumn(7, "AXLE LOADS(kN) ") +
                          repeated(cp437TextToUtf8(leftToRight ? kArrowRight : kArrowLeft), 9),
                      "the axle load heading with nine direction arrows");
    cursor.skipBlanks();
    // Replaces the section's start line, which the table was created with, by the line of the
    // loads.
    table.firstRowLine = cursor.index();
    const ReportLine& loadsLine = cursor.peek("the line of axle loads");
    std::optional<std::vector<std::string>> loads;
    // The number of axles is found by trial: templates of 1, 2, 3 and more fields are matched
    // until one fits the whole line. With three loads printed, the templates of one and two fields
    // leave text over and fail, the third matches, and the size of its result is the axle count.
    for (int axles = 1; axles <= 20 && !loads; ++axles) {
        loads = RowTemplate(repeated("   ###.##  ", axles)).match(loadsLine.text);
    }
    if (!loads || !loadsLine.controls.empty()) cursor.fail("the line of 1 to 20 axle loads");
    cursor.take("");
    const int axles = static_cast<int>(loads->size());
    std::vector<std::string> spacings;
    // A single axle has no spacing, so neither the heading nor the row is expected for it.
    if (axles > 1) {
        cursor.skipBlanks();
        cursor.expectLine(leftToRight ? atColumn(form.lrSpacingColumn, "DISTANCE BETWEEN AXLES(meters)")
                                      : atColumn(20, "DISTANCE BETWEEN AXLES"),
                          "the heading of the axle spacings");
        cursor.skipBlanks();
        // The first field is written out and axles - 2 more follow, because its lead of blanks is
        // wider: four axles give 1 + 2 = 3 spacings, two axles give just the first.
        spacings = cursor.expectRow(RowTemplate("        ###.##" + repeated("     ###.##", axles - 2)),
                                    "the line of " + std::to_string(axles - 1) + " axle spacings");
    }
    // Spacing i lies between axle i and the next one, so the last axle gets an empty cell and all
    // rows keep three cells.
    for (int i = 0; i < axles; ++i) {
        table.rows.push_back({std::to_string(i + 1), (*loads)[static_cast<std::size_t>(i)],
                              i + 1 < axles ? spacings[static_cast<std::size_t>(i)] : ""});
    }
}

void readTableTitle(LineCursor& cursor, int column, const std::string& title) {
    cursor.skipBlanks();
    cursor.expectControl(PrinterControl::BoldOn, "bold on (ESC E) before \"" + title + "\"");
    cursor.expectLine(atColumn(column, title), "the heading \"" + title + "\"");
    cursor.expectControl(PrinterControl::BoldOff, "bold off (ESC F) after \"" + title + "\"");
}

// A table's fixed lines as the programs print them (`name`: "moment",
// "shear" or "reaction").
void readHeading(LineCursor& cursor, const EnvelopeTableHeading& heading, const std::string& name) {
    // The sign note must follow the title directly and the units the column heading, as blanks are
    // skipped only before the title, after the note and after the units. That last skip leaves the
    // cursor on the first row, which is why callers take firstRowLine right after this call.
    readTableTitle(cursor, heading.titleColumn, heading.title);
    cursor.expectLine(atColumn(heading.noteColumn, cp437TextToUtf8(heading.note)),
                      "the sign note of the " + name + " table");
    cursor.skipBlanks();
    cursor.expectLine(heading.columns, "the column heading of the " + name + " table");
    cursor.expectLine(heading.units, "the unit line of the " + name + " table");
    cursor.skipBlanks();
}

// Moment points are numbered in one run along the bridge, and a member's number doubles as that of
// its left joint; the last joint is read after the loop. Two members with 3 intermediate points
// give joint 1 as point 1, points 2 to 4, joint 2 as point 5, points 6 to 8 and joint 3 as point
// 9.
void readMoments(LineCursor& cursor, const TruckForm& form, const BridgeFacts& bridge, Table& table) {
    readHeading(cursor, form.headings.moments, "moment");
    table.firstRowLine = cursor.index();
    int point = 0;
    auto jointRow = [&](int joint) {
        const bool support = bridge.isSupport(joint);
        // Building this text also advances `point`, which the check below relies on; the increment
        // must survive any change to the message.
        const std::string what = "the moment row of " + std::string(support ? "support " : "joint ") +
                                 std::to_string(joint) + " (moment point " + std::to_string(++point) + ")";
        auto row = cursor.expectRow(support ? kSupportMomentRow : kJointMomentRow, what);
        // This has to come before the insertion, while row[1] is still the printed point number.
        if (printedInt(row[0]) != joint || printedInt(row[1]) != point) cursor.fail(what);
        row.insert(row.begin() + 1, support ? "S" : "");
        table.rows.push_back(std::move(row));
    };
    for (int member = 1; member <= bridge.memberCount(); ++member) {
        jointRow(member);
        for (int i = 1; i <= bridge.intermediatePoints; ++i) {
            // As in jointRow, the point counter is advanced inside the message.
            const std::string what = "the moment row of moment point " + std::to_string(++point) +
                                     " (inside member " + std::to_string(member) + ")";
            auto row = cursor.expectRow(kPointMomentRow, what);
            if (printedInt(row[0]) != point) cursor.fail(what);
            row.insert(row.begin(), {"", ""});
            table.rows.push_back(std::move(row));
        }
    }
    jointRow(bridge.jointCount);
}

void readShears(LineCursor& cursor, const TruckForm& form, const BridgeFacts& bridge, Table& table) {
    readHeading(cursor, form.headings.shears, "shear");
    table.firstRowLine = cursor.index();
    auto shearRow = [&](int joint, const char* side) {
        const std::string what = "the shear row of joint " + std::to_string(joint) +
                                 (*side == '\0' ? std::string() : std::string(" side ") + side);
        auto row = cursor.expectRow(kShearRow, what);
        // The side is compared by content, so a row expected without a side must have that field
        // blank.
        if (printedInt(row[0]) != joint || row[1] != side) cursor.fail(what);
        table.rows.push_back(std::move(row));
    };
    for (int joint = 1; joint <= bridge.jointCount; ++joint) {
        // The shear is printed on both sides of a support only inside the bridge. With 5 joints
        // and supports at 1, 3 and 5 the rows are 1, 2, 3 L, 3 R, 4 and 5.
        const bool interiorSupport = joint > 1 && joint < bridge.jointCount && bridge.isSupport(joint);
        if (interiorSupport) {
            shearRow(joint, "L");
            shearRow(joint, "R");
        } else {
            shearRow(joint, "");
        }
    }
}

void readReactions(LineCursor& cursor, const TruckForm& form, const BridgeFacts& bridge, Table& table) {
    readHeading(cursor, form.headings.reactions, "reaction");
    table.firstRowLine = cursor.index();
    // The rows must come in the order of supportJoints, one for each.
    for (const int joint : bridge.supportJoints) {
        const std::string what = "the reaction row of support joint " + std::to_string(joint);
        auto row = cursor.expectRow(kReactionRow, what);
        if (printedInt(row[0]) != joint) cursor.fail(what);
        table.rows.push_back(std::move(row));
    }
}

}  // namespace

// Reads the section strictly in printed order, each step starting where the one before left the
// cursor. The direction has to be known before readAxles, which picks the arrows and the spacing
// heading by it.
void parseTruckSection(LineCursor& cursor, const BridgeFacts& bridge, ParsedReport& report) {
    const bool british = bridge.program == ReportProgram::C;
    const TruckForm& form = british ? kProgramC : kProgramA;
    const std::size_t start = cursor.index();
    if (british) {
        for (const std::string& line : kBritishLoadingBanner) {
            cursor.expectLine(line, "the British loading banner line \"" + line + "\"");
        }
        cursor.skipBlanks();
    }
    cursor.expectLine(kTruckRule, "the line of 55 asterisks that opens a truck");
    cursor.skipBlanks();
    cursor.expectControl(PrinterControl::BoldOn, "bold on (ESC E) before the truck's load type");
    TruckSection truck;
    readLiveLoadLine(cursor, bridge.program, truck);
    // Trucks must be numbered 1, 2, 3 in the order they appear. Program C's ordinal is fixed at 1,
    // so a second such section in one report is refused.
    const int expectedOrdinal = static_cast<int>(report.trucks.size()) + 1;
    if (truck.ordinal != expectedOrdinal) {
        // The live load line has been taken already, so the line at fault is the one before the
        // cursor.
        throw ReportError(cursor.peek("").number - 1, "expected truck " + std::to_string(expectedOrdinal) +
                                                          ", found truck " + std::to_string(truck.ordinal));
    }
    cursor.expectControl(PrinterControl::BoldOff, "bold off (ESC F) after the truck's load type");
    if (cursor.nextIs("         !!!!!!!   TRUCK MOVES FROM LEFT TO RIGHT   !!!!!!!")) {
        truck.direction = "LR";
    } else if (cursor.nextIs("         !!!!!!!   TRUCK MOVES FROM RIGHT TO LEFT   !!!!!!!")) {
        truck.direction = "RL";
    } else {
        cursor.fail("the line saying which way the truck moves");
    }
    // nextIs only tests the line; this one step passes it for either direction.
    cursor.take("");

    const std::string prefix = prefixOf(truck.ordinal);
    Table axles = forms::kAxles.table("AXLE LOADS(kN)", start, start, prefix);
    readAxles(cursor, form, truck, axles);

    // Both line numbers start at the cursor, before the blanks ahead of the title; readMoments
    // then sets firstRowLine to the real first row.
    Table moments = forms::kTruckMoments.table(form.headings.moments.title, cursor.index(), cursor.index(), prefix);
    readMoments(cursor, form, bridge, moments);
    Table shears = forms::kTruckShears.table(form.headings.shears.title, cursor.index(), cursor.index(), prefix);
    readShears(cursor, form, bridge, shears);
    Table reactions =
        forms::kTruckReactions.table(form.headings.reactions.title, cursor.index(), cursor.index(), prefix);
    readReactions(cursor, form, bridge, reactions);

    // The report is changed only after all four tables have been read, so an exception on the way
    // leaves it without half a truck. The list holds pointers because elements of an initializer
    // list are const and could not be moved from.
    for (Table* table : {&axles, &moments, &shears, &reactions}) report.tables.push_back(std::move(*table));
    report.trucks.push_back(truck);
}

}  // namespace bridge::report
