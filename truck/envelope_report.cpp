#include "truck/envelope_report.h"

#include <cmath>
#include <vector>

#include "common/numeric.h"
#include "common/template_format.h"
#include "model/report_marks.h"
#include "model/report_templates.h"
#include "truck/shear_points.h"

namespace bridge {

namespace {

// A moment extreme this small (in stored units) has no meaningful position.
constexpr float kTinyMoment = 0.1f;

// The positions in the envelope are those of axle 1, the rightmost axle. The
// front axle of a truck moving from right to left is its leftmost axle.
EnvelopeEntry frontAxleEntry(const TruckDefinition& truck, EnvelopeEntry entry) {
    if (truck.directionCode == kRightToLeft) {
        entry.maxPosition = entry.maxPosition - truck.truckLength;
        entry.minPosition = entry.minPosition - truck.truckLength;
    }
    return entry;
}

void writeTitle(ReportChannel& report, int column, const std::string& title) {
    report.writeLine(kBoldOn);
    report.tab(column);
    report.writeLine(title);
    report.writeLine(kBoldOff);
}

// The fields of one row. A table fills the same one for each of its rows,
// so that its rows cost no allocation of their own.
using RowValues = std::vector<FieldValue>;

void appendMomentValues(const EnvelopeEntry& stored, float x, const TruckDefinition& truck,
                        const EnvelopeReportStyle& style, RowValues& values) {
    EnvelopeEntry entry = frontAxleEntry(truck, stored);
    if (std::fabs(entry.maxValue) < kTinyMoment) entry.maxPosition = 0.0f;
    if (std::fabs(entry.minValue) < kTinyMoment) entry.minPosition = 0.0f;
    const float k = style.storedPerPrinted;
    values.emplace_back(x / k);
    values.emplace_back(entry.maxValue / k);
    values.emplace_back(entry.maxPosition / k);
    values.emplace_back(entry.minValue / k);
    values.emplace_back(entry.minPosition / k);
}

void writeJointMomentRow(const BridgeModel& model, int joint, int point,
                         const EnvelopeEntry& entry, const TruckDefinition& truck,
                         const EnvelopeReportStyle& style, RowValues& values,
                         ReportChannel& report) {
    values.clear();
    values.emplace_back(long{joint});
    values.emplace_back(long{point});
    appendMomentValues(entry, model.jointX(joint), truck, style, values);
    const std::string& row =
        model.supportFlag(joint) != 0 ? fmtSupportMomentRow : fmtJointMomentRow;
    report.writeLine(formatTemplate(row, values));
}

void printMomentTable(const BridgeModel& model, const TruckDefinition& truck,
                      const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                      ReportChannel& report) {
    // The line end that opens the table also closes a one-axle truck's loads line.
    report.endLine();
    writeTitle(report, style.momentTitleColumn, "MAXIMUM AND MINIMUM MOMENTS");
    report.tab(style.momentNoteColumn);
    report.writeLine("POSITIVE MOMENT MEANS TENSION ON BOTTOM");
    report.endLine();
    report.writeLine(style.momentHeading);
    report.writeLine(style.momentUnits);
    report.endLine();
    const int ni = model.intermediatePoints;
    const float parts = static_cast<float>(ni + 1);
    RowValues values;
    int point = 0;
    for (int m = 1; m <= model.memberCount; ++m) {
        ++point;
        writeJointMomentRow(model, m, point, envelope.momentEnvelope(point), truck, style, values,
                            report);
        const float start = model.jointX(m);
        const float span = model.jointX(m + 1) - start;
        for (int j = 1; j <= ni; ++j) {
            ++point;
            const float x = start + span * static_cast<float>(j) / parts;
            values.clear();
            values.emplace_back(long{point});
            appendMomentValues(envelope.momentEnvelope(point), x, truck, style, values);
            report.writeLine(formatTemplate(fmtPointMomentRow, values));
        }
    }
    writeJointMomentRow(model, model.jointCount, model.pointCount,
                        envelope.momentEnvelope(model.pointCount), truck, style, values, report);
}

// Shear and reaction positions are front-axle positions, rounded to whole
// steps where the style asks for it, then converted.
float printedPosition(float position, const EnvelopeReportStyle& style) {
    if (style.roundShearPositions) position = static_cast<float>(roundHalfEven(position));
    return position / style.storedPerPrinted;
}

std::string forceRow(const std::string& row, long joint, const std::string* sideMark, float x,
                     const EnvelopeEntry& stored, const TruckDefinition& truck,
                     const EnvelopeReportStyle& style, RowValues& values) {
    const EnvelopeEntry entry = frontAxleEntry(truck, stored);
    values.clear();
    values.emplace_back(joint);
    if (sideMark != nullptr) values.emplace_back(*sideMark);
    values.emplace_back(x / style.storedPerPrinted);
    values.emplace_back(entry.maxValue);
    values.emplace_back(printedPosition(entry.maxPosition, style));
    values.emplace_back(entry.minValue);
    values.emplace_back(printedPosition(entry.minPosition, style));
    return formatTemplate(row, values);
}

const std::string& sideMarkOf(ShearSide side) {
    static const std::string blank = " ";
    static const std::string left = "L";
    static const std::string right = "R";
    if (side == ShearSide::kLeftOfSupport) return left;
    if (side == ShearSide::kRightOfSupport) return right;
    return blank;
}

void printShearTable(const BridgeModel& model, const TruckDefinition& truck,
                     const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                     ReportChannel& report) {
    writeTitle(report, 23, "MAXIMUM AND MINIMUM SHEARS");
    report.tab(17);
    report.writeLine("POSITIVE SHEAR : UP ON LEFT SIDE " + kShearSignMark);
    report.endLine();
    report.writeLine("    JT No.  X COORD   MAX SHEAR  pos front axle    MIN SHEAR  pos front axle");
    report.writeLine(style.shearUnits);
    report.endLine();
    RowValues values;
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        report.writeLine(forceRow(fmtShearRow, joint, &sideMarkOf(side), model.jointX(joint),
                                  envelope.shearEnvelope(point), truck, style, values));
    });
}

void printReactionTable(const BridgeModel& model, const TruckDefinition& truck,
                        const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                        ReportChannel& report) {
    report.endLine();
    writeTitle(report, 18, "MAXIMUM AND MINIMUM VERTICAL REACTIONS");
    report.tab(24);
    report.writeLine("POSITIVE REACTION MEANS UP");
    report.endLine();
    report.writeLine("    JT No.  X COORD   MAX VERT R pos front axle    MIN VERT R pos front axle");
    report.writeLine(style.reactionUnits);
    report.endLine();
    // Supports are numbered 1, 2, ... from the left, afresh for every table.
    RowValues values;
    walkSupports(model, [&](int support, int joint) {
        report.writeLine(forceRow(fmtReactionRow, joint, nullptr, model.jointX(joint),
                                  envelope.reactionEnvelope(support), truck, style, values));
    });
}

}  // namespace

void printTruckEnvelope(const BridgeModel& model, const TruckDefinition& truck,
                        const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                        ReportChannel& report) {
    printMomentTable(model, truck, envelope, style, report);
    printShearTable(model, truck, envelope, style, report);
    printReactionTable(model, truck, envelope, style, report);
}

}  // namespace bridge
