#include "truck/envelope_report.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "common/numeric.h"
#include "common/report_texts/program_a_templates.h"
#include "common/report_texts/report_marks.h"
#include "common/run_results.h"
#include "common/span_deflection.h"
#include "common/template_format.h"
#include "truck/moment_point_text.h"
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

// The bold title, the sign note, an empty line, the column heading and the
// unit line.
void writeHeading(ReportChannel& report, const EnvelopeTableHeading& heading) {
    report.writeLine(kBoldOn);
    report.tab(heading.titleColumn);
    report.writeLine(heading.title);
    report.writeLine(kBoldOff);
    report.tab(heading.noteColumn);
    report.writeLine(heading.note);
    report.endLine();
    report.writeLine(heading.columns);
    report.writeLine(heading.units);
}

// The fields of one row. A table fills the same one for each of its rows,
// so that its rows cost no allocation of their own.
using RowValues = std::vector<FieldValue>;

// --- a batch run's results: each printed row as numbers, with the values
// concurrent with its extremes (ConcurrentValues) ---------------------------

// Where an extreme was found, as the front axle's distance from the left
// end, neither rounded nor zeroed.
float concurrentFrontAxle(const TruckDefinition& truck, float position, const EnvelopeReportStyle& style) {
    if (truck.directionCode == kRightToLeft) position = position - truck.truckLength;
    return position / style.lengthPerMetre;
}

ResultsJson concurrentAt(const TruckDefinition& truck, float position, const EnvelopeReportStyle& style) {
    ResultsJson at = ResultsJson::object();
    at["frontAxle"] = concurrentFrontAxle(truck, position, style);
    return at;
}

// A moment entry as its row prints it: front-axle positions, no position
// for a tiny extreme, in printed units.
EnvelopeEntry printedMomentEntry(const EnvelopeEntry& stored, const TruckDefinition& truck,
                                 const EnvelopeReportStyle& style) {
    EnvelopeEntry entry = frontAxleEntry(truck, stored);
    if (std::fabs(entry.maxValue) < kTinyMoment) entry.maxPosition = 0.0f;
    if (std::fabs(entry.minValue) < kTinyMoment) entry.minPosition = 0.0f;
    const float k = style.lengthPerMetre;
    return EnvelopeEntry{entry.maxValue / k, entry.maxPosition / k, entry.minValue / k, entry.minPosition / k};
}

// --- with --critical-placement, beside a row's extremes its critical ones:
// where the stepped extreme stands, its value and position as the row
// prints them and no axle; where an axle on the point gave more, that
// extreme at the front axle's position (unrounded) and the axle. --------

ResultsJson criticalExtremes(const CriticalEntry& critical, const EnvelopeEntry& printed, const std::string& quantity,
                             float valueScale, const TruckDefinition& truck, const EnvelopeReportStyle& style) {
    const EnvelopeEntry& e = critical.extremes;
    const auto axle = [](int number) { return number == 0 ? ResultsJson(nullptr) : ResultsJson(number); };
    ResultsJson record = ResultsJson::object();
    const bool maxMoved = critical.maxAxleOnPoint != 0;
    const bool minMoved = critical.minAxleOnPoint != 0;
    record["max" + quantity] = maxMoved ? e.maxValue / valueScale : printed.maxValue;
    record["maxFrontAxle"] = maxMoved ? concurrentFrontAxle(truck, e.maxPosition, style) : printed.maxPosition;
    record["maxAxleOnPoint"] = axle(critical.maxAxleOnPoint);
    record["min" + quantity] = minMoved ? e.minValue / valueScale : printed.minValue;
    record["minFrontAxle"] = minMoved ? concurrentFrontAxle(truck, e.minPosition, style) : printed.minPosition;
    record["minAxleOnPoint"] = axle(critical.minAxleOnPoint);
    return record;
}

ResultTable momentResults() {
    ResultTable table({{"joint", ""},
                       {"point", ""},
                       {"x", "m"},
                       {"maxMoment", "kN.m"},
                       {"maxFrontAxle", "m"},
                       {"minMoment", "kN.m"},
                       {"minFrontAxle", "m"}});
    table.addUnit("frontAxle", "m");
    table.addUnit("shearLeft", "kN");
    table.addUnit("shearRight", "kN");
    return table;
}

ResultsJson shearsBeside(const ShearsBesidePoint& shears, ResultsJson at) {
    at["shearLeft"] = resultReal(shears.left);
    at["shearRight"] = resultReal(shears.right);
    return at;
}

// atMax and atMin of a moment row, or of its critical extremes: the
// positions of `extremes`, the shears beside the point of `concurrent`.
void addMomentConcurrent(ResultsJson& target, const EnvelopeEntry& extremes, const ConcurrentValues& concurrent,
                         int point, const TruckDefinition& truck, const EnvelopeReportStyle& style) {
    target["atMax"] = shearsBeside(concurrent.atMaxMoment(point), concurrentAt(truck, extremes.maxPosition, style));
    target["atMin"] = shearsBeside(concurrent.atMinMoment(point), concurrentAt(truck, extremes.minPosition, style));
}

// A joint row names its joint; an intermediate row starts at its point.
void recordMomentRow(ResultTable& table, const RowValues& values, bool jointRow, bool support,
                     int point, const TruckEnvelope& envelope, const TruckDefinition& truck,
                     const EnvelopeReportStyle& style) {
    ResultsJson& row = jointRow ? table.add(values) : table.addFrom(1, values);
    if (jointRow) row["support"] = support;
    const EnvelopeEntry& stored = envelope.momentEnvelope(point);
    addMomentConcurrent(row, stored, envelope.concurrent, point, truck, style);
    const CriticalEnvelope& critical = envelope.critical;
    if (critical.moments.size() == 0) return;
    const CriticalEntry& entry = critical.moments(point);
    ResultsJson record = criticalExtremes(entry, printedMomentEntry(stored, truck, style), "Moment",
                                          style.lengthPerMetre, truck, style);
    addMomentConcurrent(record, entry.extremes, critical.concurrent, point, truck, style);
    row["critical"] = std::move(record);
}

ResultTable forceResults(const char* quantity, bool sideMark, const char* concurrentKey,
                         const char* concurrentUnit) {
    std::vector<ResultColumn> columns{{"joint", ""}};
    if (sideMark) columns.push_back({"side", ""});
    columns.push_back({"x", "m"});
    columns.push_back({std::string("max") + quantity, "kN"});
    columns.push_back({"maxFrontAxle", "m"});
    columns.push_back({std::string("min") + quantity, "kN"});
    columns.push_back({"minFrontAxle", "m"});
    ResultTable table(columns);
    table.addUnit("frontAxle", "m");
    table.addUnit(concurrentKey, concurrentUnit);
    return table;
}

void appendMomentValues(const EnvelopeEntry& stored, float x, const TruckDefinition& truck,
                        const EnvelopeReportStyle& style, RowValues& values) {
    const EnvelopeEntry printed = printedMomentEntry(stored, truck, style);
    values.emplace_back(x / style.lengthPerMetre);
    values.emplace_back(printed.maxValue);
    values.emplace_back(printed.maxPosition);
    values.emplace_back(printed.minValue);
    values.emplace_back(printed.minPosition);
}

void writeJointMomentRow(const BridgeModel& model, int joint, int point,
                         const TruckEnvelope& envelope, const TruckDefinition& truck,
                         const EnvelopeReportStyle& style, RowValues& values,
                         ReportChannel& report, ResultTable* results) {
    values.clear();
    values.emplace_back(long{joint});
    values.emplace_back(long{point});
    appendMomentValues(envelope.momentEnvelope(point), model.jointX(joint), truck, style, values);
    const bool support = model.supportFlag(joint) != 0;
    const std::string& row = support ? fmtSupportMomentRow : fmtJointMomentRow;
    report.writeLine(formatTemplate(row, values));
    if (results != nullptr) recordMomentRow(*results, values, true, support, point, envelope, truck, style);
}

void printMomentTable(const BridgeModel& model, const TruckDefinition& truck,
                      const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                      ReportChannel& report, RunResults* results) {
    // The line end that opens the table also closes a one-axle truck's loads line.
    report.endLine();
    writeHeading(report, style.headings.moments);
    report.endLine();
    const int ni = model.intermediatePoints;
    const float parts = static_cast<float>(ni + 1);
    ResultTable table = results != nullptr ? momentResults() : ResultTable();
    ResultTable* recorded = results != nullptr ? &table : nullptr;
    RowValues values;
    int point = 0;
    for (int m = 1; m <= model.memberCount; ++m) {
        ++point;
        writeJointMomentRow(model, m, point, envelope, truck, style, values, report, recorded);
        const float start = model.jointX(m);
        const float span = model.jointX(m + 1) - start;
        for (int j = 1; j <= ni; ++j) {
            ++point;
            const float x = start + span * static_cast<float>(j) / parts;
            values.clear();
            values.emplace_back(long{point});
            appendMomentValues(envelope.momentEnvelope(point), x, truck, style, values);
            report.writeLine(formatTemplate(fmtPointMomentRow, values));
            if (recorded != nullptr) {
                recordMomentRow(table, values, false, false, point, envelope, truck, style);
            }
        }
    }
    writeJointMomentRow(model, model.jointCount, model.pointCount, envelope, truck, style, values,
                        report, recorded);
    if (results != nullptr) results->put("moments", table);
}

// Shear and reaction positions are front-axle positions, rounded to whole
// steps where the style asks for it, then converted.
float printedPosition(float position, const EnvelopeReportStyle& style) {
    if (style.roundShearPositions) position = static_cast<float>(roundHalfEven(position));
    return position / style.lengthPerMetre;
}

// A shear or reaction entry as its row prints it.
EnvelopeEntry printedForceEntry(const EnvelopeEntry& stored, const TruckDefinition& truck,
                                const EnvelopeReportStyle& style) {
    const EnvelopeEntry entry = frontAxleEntry(truck, stored);
    return EnvelopeEntry{entry.maxValue, printedPosition(entry.maxPosition, style), entry.minValue,
                         printedPosition(entry.minPosition, style)};
}

std::string forceRow(const std::string& row, long joint, const std::string* sideMark, float x,
                     const EnvelopeEntry& stored, const TruckDefinition& truck,
                     const EnvelopeReportStyle& style, RowValues& values) {
    const EnvelopeEntry entry = frontAxleEntry(truck, stored);
    values.clear();
    values.emplace_back(joint);
    if (sideMark != nullptr) values.emplace_back(*sideMark);
    values.emplace_back(x / style.lengthPerMetre);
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

// atMax and atMin of a shear row, or of its critical extremes: the moment
// at the shear point's joint.
void addShearConcurrent(ResultsJson& target, const EnvelopeEntry& extremes, const ConcurrentValues& concurrent,
                        int point, const TruckDefinition& truck, const EnvelopeReportStyle& style) {
    const float k = style.lengthPerMetre;
    target["atMax"] = concurrentAt(truck, extremes.maxPosition, style);
    target["atMax"]["moment"] = concurrent.momentAtMaxShear(point) / k;
    target["atMin"] = concurrentAt(truck, extremes.minPosition, style);
    target["atMin"]["moment"] = concurrent.momentAtMinShear(point) / k;
}

void printShearTable(const BridgeModel& model, const TruckDefinition& truck,
                     const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                     ReportChannel& report, RunResults* results) {
    writeHeading(report, style.headings.shears);
    report.endLine();
    ResultTable table = results != nullptr ? forceResults("Shear", true, "moment", "kN.m") : ResultTable();
    RowValues values;
    const ConcurrentValues& c = envelope.concurrent;
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        const EnvelopeEntry& stored = envelope.shearEnvelope(point);
        report.writeLine(forceRow(fmtShearRow, joint, &sideMarkOf(side), model.jointX(joint),
                                  stored, truck, style, values));
        if (results == nullptr) return;
        ResultsJson& row = table.add(values);
        addShearConcurrent(row, stored, c, point, truck, style);
        const CriticalEnvelope& critical = envelope.critical;
        if (critical.shears.size() == 0) return;
        const CriticalEntry& entry = critical.shears(point);
        ResultsJson record =
            criticalExtremes(entry, printedForceEntry(stored, truck, style), "Shear", 1.0f, truck, style);
        addShearConcurrent(record, entry.extremes, critical.concurrent, point, truck, style);
        row["critical"] = std::move(record);
    });
    if (results != nullptr) results->put("shears", table);
}

// The reactions of every support at one position, in joint order.
ResultsJson reactionsAt(const BridgeModel& model, const Table2<float>& reactions, int support) {
    ResultsJson all = ResultsJson::array();
    walkSupports(model, [&](int other, int joint) {
        ResultsJson one = ResultsJson::object();
        one["joint"] = joint;
        one["reaction"] = reactions(support, other);
        all.push_back(std::move(one));
    });
    return all;
}

// atMax and atMin of a reaction row, or of its critical extremes: every
// support's reaction.
void addReactionConcurrent(ResultsJson& target, const EnvelopeEntry& extremes, const ConcurrentValues& concurrent,
                           const BridgeModel& model, int support, const TruckDefinition& truck,
                           const EnvelopeReportStyle& style) {
    target["atMax"] = concurrentAt(truck, extremes.maxPosition, style);
    target["atMax"]["reactions"] = reactionsAt(model, concurrent.reactionsAtMaxReaction, support);
    target["atMin"] = concurrentAt(truck, extremes.minPosition, style);
    target["atMin"]["reactions"] = reactionsAt(model, concurrent.reactionsAtMinReaction, support);
}

void printReactionTable(const BridgeModel& model, const TruckDefinition& truck,
                        const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                        ReportChannel& report, RunResults* results) {
    report.endLine();
    writeHeading(report, style.headings.reactions);
    report.endLine();
    // Supports are numbered 1, 2, ... from the left, afresh for every table.
    ResultTable table =
        results != nullptr ? forceResults("Reaction", false, "reaction", "kN") : ResultTable();
    RowValues values;
    const ConcurrentValues& c = envelope.concurrent;
    walkSupports(model, [&](int support, int joint) {
        const EnvelopeEntry& stored = envelope.reactionEnvelope(support);
        report.writeLine(forceRow(fmtReactionRow, joint, nullptr, model.jointX(joint), stored, truck,
                                  style, values));
        if (results == nullptr) return;
        ResultsJson& row = table.add(values);
        addReactionConcurrent(row, stored, c, model, support, truck, style);
        const CriticalEnvelope& critical = envelope.critical;
        if (critical.reactions.size() == 0) return;
        const CriticalEntry& entry = critical.reactions(support);
        ResultsJson record =
            criticalExtremes(entry, printedForceEntry(stored, truck, style), "Reaction", 1.0f, truck, style);
        addReactionConcurrent(record, entry.extremes, critical.concurrent, model, support, truck, style);
        row["critical"] = std::move(record);
    });
    if (results != nullptr) results->put("reactions", table);
}

// --- with --deflections: the deflection envelope, in mm, a table of the
// results alone, written straight as its text: the document carries it
// only to write it out. What the design values take from it, each span's
// largest deflection, is weighed beside it. ---------------------------------

// One point's row as the table gives it.
struct DeflectionRow {
    float maxDeflection = 0.0f;
    float maxFrontAxle = 0.0f;
    float minDeflection = 0.0f;
    float minFrontAxle = 0.0f;
};

DeflectionRow deflectionRow(const TruckEnvelope& envelope, int point, const TruckDefinition& truck,
                            const EnvelopeReportStyle& style) {
    const EnvelopeEntry& e = envelope.deflectionEnvelope(point);
    const float k = style.lengthPerMetre;
    return DeflectionRow{e.maxValue / k * 1000.0f, concurrentFrontAxle(truck, e.maxPosition, style),
                         e.minValue / k * 1000.0f, concurrentFrontAxle(truck, e.minPosition, style)};
}

void writeDeflectionTable(JsonText& out, const BridgeModel& model, const TruckDefinition& truck,
                          const TruckEnvelope& envelope, const EnvelopeReportStyle& style) {
    out.beginObject();
    out.key("units");
    out.beginObject();
    for (const auto& [name, unit] : {std::pair{"x", "m"}, std::pair{"maxDeflection", "mm"},
                                     std::pair{"maxFrontAxle", "m"}, std::pair{"minDeflection", "mm"},
                                     std::pair{"minFrontAxle", "m"}}) {
        out.key(name);
        out.text(unit);
    }
    out.endObject();
    out.key("rows");
    out.beginArray();
    walkMomentPoints(model, [&](int point, int joint, float x) {
        const DeflectionRow row = deflectionRow(envelope, point, truck, style);
        out.beginObject();
        writeMomentPointPlace(out, point, joint, x / style.lengthPerMetre);
        out.key("maxDeflection");
        out.real(row.maxDeflection);
        out.key("maxFrontAxle");
        out.real(row.maxFrontAxle);
        out.key("minDeflection");
        out.real(row.minDeflection);
        out.key("minFrontAxle");
        out.real(row.minFrontAxle);
        out.endObject();
    });
    out.endArray();
    out.endObject();
}

// The truck's deflections weighed into each span's largest, the minimum
// of a point before its maximum; a value that is no number (null in the
// table) is not weighed, and a position that is none stays NaN.
void weighTruckDeflections(const BridgeModel& model, int truckNumber, const TruckDefinition& truck,
                           const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                           std::vector<SpanDeflection>& largest) {
    largest.resize(static_cast<std::size_t>(model.spanCount));
    const auto weigh = [&](SpanDeflection& span, int point, float deflection, float position) {
        if (!std::isfinite(deflection)) return;
        const float nowhere = std::numeric_limits<float>::quiet_NaN();
        weighDeflection(span, SpanDeflection{true, deflection, point, truckNumber,
                                             std::isfinite(position) ? position : nowhere});
    };
    for (int s = 1; s <= model.spanCount; ++s) {
        SpanDeflection& span = largest[static_cast<std::size_t>(s - 1)];
        const int last = momentPointOfJoint(model, model.spanJoints(s, 2));
        for (int point = momentPointOfJoint(model, model.spanJoints(s, 1)); point <= last; ++point) {
            const DeflectionRow row = deflectionRow(envelope, point, truck, style);
            weigh(span, point, row.minDeflection, row.minFrontAxle);
            weigh(span, point, row.maxDeflection, row.maxFrontAxle);
        }
    }
}

void recordDeflectionTable(const BridgeModel& model, const TruckDefinition& truck, const TruckEnvelope& envelope,
                           const EnvelopeReportStyle& style, RunResults& results) {
    // The truck's number as its entry in the document gives it.
    const int truckNumber = results.current().at("truck").get<int>();
    results.putTextInSection("deflections",
                             [&](JsonText& out) { writeDeflectionTable(out, model, truck, envelope, style); });
    weighTruckDeflections(model, truckNumber, truck, envelope, style, results.truckDeflections());
    results.addConvention(
        "deflection",
        "a truck's deflections are the vertical displacements of every moment point over the stepped "
        "positions, in mm, upward positive (a sag is negative); at an intermediate point from the "
        "elastic curve of its member, exactly; maxFrontAxle and minFrontAxle are the front axle's "
        "distances from the left end, unrounded");
}

}  // namespace

void printTruckEnvelope(const BridgeModel& model, const TruckDefinition& truck,
                        const TruckEnvelope& envelope, const EnvelopeReportStyle& style,
                        ReportChannel& report, RunResults* results) {
    printMomentTable(model, truck, envelope, style, report, results);
    printShearTable(model, truck, envelope, style, report, results);
    printReactionTable(model, truck, envelope, style, report, results);
    if (results == nullptr) return;
    if (envelope.critical.moments.size() != 0) {
        results->addConvention(
            "criticalPlacement",
            "critical in a truck table's row: the extremes over the stepped positions and every "
            "position with one axle exactly on the point (a moment point at its x, a shear point or a "
            "support at its joint), the first in axle order among equal ones. maxAxleOnPoint and "
            "minAxleOnPoint name the axle (1 the rightmost) of a placement that went strictly beyond "
            "the stepped extreme; null where the stepped extreme stands, with its value and position "
            "as the row gives them; otherwise maxFrontAxle and minFrontAxle are the front axle's "
            "distances from the left end, unrounded. atMax and atMin hold the concurrent values at "
            "the critical positions");
    }
    if (envelope.deflectionEnvelope.size() != 0) recordDeflectionTable(model, truck, envelope, style, *results);
}

}  // namespace bridge
