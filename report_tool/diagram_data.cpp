// Which diagrams a report gives, and their points, from the parsed tables.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report_tool/diagram_parts.h"
#include "report_tool/design_diagrams.h"

namespace bridge::report {

// Turns the parsed tables of a report into a list of diagrams, each holding its series of points,
// labels, sign convention, supports and hinges. buildDiagrams first resolves where the joints lie,
// then lets one adder per kind of result append to the shared list; an adder whose tables are
// missing appends nothing. The adders pair a beam from beamOf with a Drawing that holds the titles
// and signs, and diagramOn joins the two with the series. Truck envelopes are read straight from
// table columns, while joint results need the joint coordinates. Load case moments are computed by
// statics from the member end forces.
std::string momentConvention(bool saggingDown) {
    return std::string("positive: tension on bottom (sagging), drawn ") + (saggingDown ? "downward" : "upward");
}

// Keeps the numeric x of each joint beside its text as printed in the report. Without printed
// values or without the coordinate table the texts stay empty, while the numbers still come from
// the bridge facts.
JointPlaces jointPlaces(const ParsedReport& report) {
    JointPlaces places;
    places.x = report.bridge.jointX;
    const Table* joints = report.find("joint_coordinates");
    if (joints != nullptr && report.printedValues()) {
        for (const auto& row : joints->rows) places.printed.push_back(row[1]);
    }
    // Pads with empty strings or cuts the surplus, so that both lists have one entry per joint
    // whatever the table held.
    places.printed.resize(places.x.size());
    return places;
}

namespace {

// The first row with this joint number decides: text in the second column means a spring. A
// missing table, a table with a single column or an unlisted joint all count as rigid.
bool isSpring(const ParsedReport& report, int joint) {
    const Table* supports = report.find("supports");
    if (supports == nullptr || supports->columns.size() < 2) return false;
    for (const auto& row : supports->rows) {
        if (static_cast<int>(number(row, 0)) == joint) return !row[1].empty();
    }
    return false;
}

}  // namespace

// Uses the joint coordinates when there are any, and only otherwise falls back on the truck
// tables, which carry their own x values. Either table may be null; the beam then keeps its
// default ends or gets no supports. The fallback gives no hinges, since their places depend on the
// joints.
Beam beamOf(const ParsedReport& report, const JointPlaces& joints, const Table* truckMoments,
            const Table* truckReactions) {
    Beam beam;
    const auto kind = [&](int joint) {
        return isSpring(report, joint) ? BeamSupport::Kind::Spring : BeamSupport::Kind::Rigid;
    };
    if (!joints.x.empty()) {
        beam.xFirst = joints.x.front();
        beam.xLast = joints.x.back();
        for (const int joint : report.bridge.supportJoints) {
            if (joints.has(joint)) beam.supports.push_back({kind(joint), joints.at(joint)});
        }
        if (const Table* hinges = report.find("hinges")) {
            for (const auto& row : hinges->rows) {
                const int member = static_cast<int>(number(row, 0));
                // Member n runs from joint n to joint n + 1, so a hinge can be placed only when
                // both joints are known.
                if (!joints.has(member) || !joints.has(member + 1)) continue;
                // The second column is a fraction of the member's length: 0.4 on a member from x =
                // 10 to x = 30 puts the hinge at 18.
                beam.hingeX.push_back(joints.at(member) + number(row, 1) * (joints.at(member + 1) - joints.at(member)));
            }
        }
        return beam;
    }
    if (truckMoments != nullptr && !truckMoments->rows.empty()) {
        // Takes the first and last rows as the beam's ends without searching, so the rows must run
        // in order of x.
        beam.xFirst = number(truckMoments->rows.front(), 3);
        beam.xLast = number(truckMoments->rows.back(), 3);
    }
    if (truckReactions != nullptr) {
        for (const auto& row : truckReactions->rows) {
            beam.supports.push_back({kind(static_cast<int>(number(row, 0))), number(row, 1)});
        }
    }
    return beam;
}

// The one place where a Diagram is put together. Of the table only the name is kept, and the
// beam's supports and hinges are copied, so several diagrams can share one beam.
Diagram diagramOn(const Beam& beam, const Drawing& drawing, std::vector<Series> series) {
    Diagram diagram;
    diagram.name = drawing.name;
    diagram.table = drawing.table.name;
    diagram.title = drawing.title;
    diagram.xLabel = "x (m)";
    diagram.yLabel = drawing.yLabel;
    diagram.signConvention = drawing.signConvention;
    diagram.positiveDown = drawing.positiveDown;
    diagram.series = std::move(series);
    diagram.xFirst = beam.xFirst;
    diagram.xLast = beam.xLast;
    diagram.supports = beam.supports;
    diagram.hingeX = beam.hingeX;
    return diagram;
}

// The convention's wording and the drawing direction both come from saggingDown, so the text
// beside a moment diagram agrees with the way it is drawn.
Drawing momentDrawing(std::string name, const Table& table, std::string title, const DiagramOptions& options) {
    return {.name = std::move(name),
            .table = table,
            .title = std::move(title),
            .yLabel = kMomentLabel,
            .signConvention = momentConvention(options.saggingDown),
            .positiveDown = options.saggingDown};
}

Series columnSeries(const Table& table, const std::string& label, unsigned colour, std::size_t xColumn,
                    std::size_t yColumn, bool printed) {
    Series series{Series::Style::Line, label, colour, {}, {}, {}, {}};
    for (const auto& row : table.rows) {
        // A row without a value gives no point at all, not a zero, so the line runs straight from
        // the point before to the one after.
        if (row[yColumn].empty()) continue;
        series.x.push_back(number(row, xColumn));
        series.y.push_back(number(row, yColumn));
        // Numbers and texts are pushed together to keep the four lists the same length; without
        // printed values the texts are empty placeholders.
        series.printedX.push_back(printed ? row[xColumn] : std::string());
        series.printedY.push_back(printed ? row[yColumn] : std::string());
    }
    return series;
}

// Compares the extremes as labels, not as raw numbers, so a value that rounds to zero counts as
// zero. A series from -125.3 to 0 keeps only its lowest label. When both extremes or neither read
// as zero, the label setting is left as it was.
void labelOnlyOffZero(Series& series, int decimals) {
    // minmax_element returns the end iterator for an empty range, which must not be dereferenced
    // below.
    if (series.y.empty()) return;
    const std::string zero = labelNumber(0.0, decimals);
    const auto [low, high] = std::minmax_element(series.y.begin(), series.y.end());
    const bool highIsZero = labelNumber(*high, decimals) == zero;
    const bool lowIsZero = labelNumber(*low, decimals) == zero;
    if (highIsZero && !lowIsZero) series.labels = Series::Labels::Lowest;
    if (lowIsZero && !highIsZero) series.labels = Series::Labels::Highest;
}

// For tables whose first column is a joint number instead of an x. The joint is looked up without
// a check, so each number in the table must be one that joints holds; the callers here return
// early when there are no coordinates. Unlike columnSeries, this keeps rows with an empty value
// cell.
Series jointSeries(const Table& table, const JointPlaces& joints, const std::string& label, unsigned colour,
                   std::size_t yColumn, bool printed, Series::Style style) {
    Series series{style, label, colour, {}, {}, {}, {}};
    for (const auto& row : table.rows) {
        const int joint = static_cast<int>(number(row, 0));
        series.x.push_back(joints.at(joint));
        series.y.push_back(number(row, yColumn));
        series.printedX.push_back(joints.printedAt(joint));
        series.printedY.push_back(printed ? row[yColumn] : std::string());
    }
    return series;
}

namespace {

// A symmetry joint equal to the joint count, the last joint, means there is nothing to note. With
// 5 joints and symmetry joint 3 the result is " (symmetrical about joint 3)"; the leading space
// lets callers append it directly to a title.
std::string symmetryNote(const BridgeFacts& bridge) {
    if (bridge.symmetryJoint == bridge.jointCount) return "";
    return " (symmetrical about joint " + std::to_string(bridge.symmetryJoint) + ")";
}

void addTruckDiagrams(const ParsedReport& report, const JointPlaces& joints, const TruckSection& truck,
                      const DiagramOptions& options, std::vector<Diagram>& diagrams) {
    const std::string prefix = "truck" + std::to_string(truck.ordinal) + "_";
    const Table* moments = report.find(prefix + "moments");
    const Table* shears = report.find(prefix + "shears");
    const Table* reactions = report.find(prefix + "reactions");
    // All three tables are required, although reactions get no diagram here: they supply the
    // support places when the report has no joint coordinates.
    if (moments == nullptr || shears == nullptr || reactions == nullptr) return;
    const Beam beam = beamOf(report, joints, moments, reactions);
    const bool printed = report.printedValues();
    const std::string truckName = "truck " + std::to_string(truck.ordinal) +
                                  (truck.name.empty() ? std::string() : " (" + truck.name + ")");

    // The column numbers are tied to the table layouts: x, maximum and minimum are columns 3, 4
    // and 6 for moments, but 2, 3 and 5 for shears.
    diagrams.push_back(diagramOn(beam, momentDrawing(prefix + "moments", *moments, "Moment envelope, " + truckName, options),
                                 {columnSeries(*moments, "maximum", kMaxColour, 3, 4, printed),
                                  columnSeries(*moments, "minimum", kMinColour, 3, 6, printed)}));
    diagrams.push_back(diagramOn(beam,
                                 {.name = prefix + "shears",
                                  .table = *shears,
                                  .title = "Shear envelope, " + truckName,
                                  .yLabel = "shear (kN)",
                                  .signConvention = "positive: up on left side"},
                                 {columnSeries(*shears, "maximum", kMaxColour, 2, 3, printed),
                                  columnSeries(*shears, "minimum", kMinColour, 2, 5, printed)}));
}

void addLaneDiagram(const ParsedReport& report, const JointPlaces& joints, const DiagramOptions& options,
                    std::vector<Diagram>& diagrams) {
    const Table* nodal = report.find("lane_nodal_moments");
    // The table names joints, not distances, so without coordinates there is nowhere to put its
    // values.
    if (nodal == nullptr || joints.x.empty()) return;
    diagrams.push_back(diagramOn(beamOf(report, joints, nullptr, nullptr),
                                 momentDrawing("lane_nodal_moments", *nodal,
                                               "Lane loading, maximum moments at nodal points" + symmetryNote(report.bridge),
                                               options),
                                 {jointSeries(*nodal, joints, "positive", kMaxColour, 1, report.printedValues()),
                                  jointSeries(*nodal, joints, "negative", kMinColour, 2, report.printedValues())}));
}

// The member loads of a load case, as the report echoes them (kN, kN/m,
// positive downward; distances from the member start).
struct MemberLoads {
    // Uniform load over the full length of each member; zero when the case has none.
    double allMembers = 0;
    struct Point { int member; double load; double at; };
    // Both from and to are distances from the member start, so the loaded length is to - from.
    struct Patch { int member; double w; double from; double to; };
    std::vector<Point> points;
    std::vector<Patch> patches;
};

// Each of the three tables is optional, and a missing one simply adds no load. The table for all
// members must have a row when it is present, as its first row is read unchecked.
MemberLoads deadLoads(const ParsedReport& report) {
    MemberLoads loads;
    if (const Table* all = report.find("dead_load_all_members")) loads.allMembers = number(all->rows.front(), 0);
    if (const Table* points = report.find("dead_concentrated_loads")) {
        for (const auto& row : points->rows) {
            loads.points.push_back({static_cast<int>(number(row, 0)), number(row, 1), number(row, 2)});
        }
    }
    if (const Table* patches = report.find("dead_uniform_loads")) {
        for (const auto& row : patches->rows) {
            loads.patches.push_back({static_cast<int>(number(row, 0)), number(row, 1), number(row, 2), number(row, 3)});
        }
    }
    return loads;
}

// The bending moment (tension on bottom positive) at a distance a from the
// member start, by statics of the part left of it: the start moment acts
// counterclockwise on the member, so the beam moment there is its negative;
// the start shear acts upward; the loads act downward.
double memberMoment(int member, double startShear, double startMoment, double a, const MemberLoads& loads) {
    // With a start shear of 60, no start moment and 10 kN/m throughout, the moment at a = 6 is 60
    // * 6 - 10 * 36 / 2 = 180.
    double moment = -startMoment + startShear * a - loads.allMembers * a * a / 2;
    for (const auto& point : loads.points) {
        if (point.member == member && a > point.at) moment -= point.load * (a - point.at);
    }
    for (const auto& patch : loads.patches) {
        if (patch.member != member || a <= patch.from) continue;
        // Only the part of the patch left of a counts, acting at its middle. For 10 kN/m from 2 to
        // 6, a = 4 takes off 20 * 1 = 20, and a = 8 takes off 40 * 4 = 160.
        const double loaded = std::min(a, patch.to) - patch.from;
        if (loaded > 0) moment -= patch.w * loaded * (a - patch.from - loaded / 2);
    }
    return moment;
}

// The shear just right of a, the slope of memberMoment there.
double memberShear(int member, double startShear, double a, const MemberLoads& loads) {
    double shear = startShear - loads.allMembers * a;
    for (const auto& point : loads.points) {
        // A load exactly at a is already included, because samplePlaces starts from the shear at a
        // break and follows it to the right.
        if (point.member == member && a >= point.at) shear -= point.load;
    }
    for (const auto& patch : loads.patches) {
        if (patch.member == member && a > patch.from) shear -= patch.w * (std::min(a, patch.to) - patch.from);
    }
    return shear;
}

// The places along a member where its moment is drawn: even steps, and
// where the shear passes zero, so that a peak between the steps is drawn
// (and labelled) at its true value.
std::vector<double> samplePlaces(int member, double length, double startShear, const MemberLoads& loads) {
    constexpr int kSamples = 24;  // per member: smooth enough for a parabola
    std::vector<double> places;
    for (int k = 0; k <= kSamples; ++k) places.push_back(length * k / kSamples);
    // The member is cut wherever a load begins, ends or acts, so that within each piece the shear
    // is a straight line with at most one crossing to solve for.
    std::vector<double> breaks{0, length};
    for (const auto& point : loads.points) {
        if (point.member == member && point.at > 0 && point.at < length) breaks.push_back(point.at);
    }
    for (const auto& patch : loads.patches) {
        if (patch.member != member) continue;
        for (const double at : {patch.from, patch.to}) {
            if (at > 0 && at < length) breaks.push_back(at);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double from = breaks[i];
        const double to = breaks[i + 1];
        double intensity = loads.allMembers;
        for (const auto& patch : loads.patches) {
            // Patch ends are breaks themselves, so a patch covers a piece wholly or not at all,
            // and overlapping patches add up.
            if (patch.member == member && patch.from <= from && patch.to >= to) intensity += patch.w;
        }
        // Without distributed load the shear is constant, so there is no single crossing, and the
        // division below would be by zero.
        if (intensity == 0) continue;
        // Shear falls by the intensity per metre: 60 kN at the start under 10 kN/m reaches zero at
        // 6 m. On a 10 m member that lies between two even steps.
        const double zero = from + memberShear(member, startShear, from, loads) / intensity;
        // A zero outside the piece comes from extending its line past where its loading holds, so
        // it is dropped.
        if (zero > from && zero < to) places.push_back(zero);
    }
    std::sort(places.begin(), places.end());
    // Merges a crossing that coincides with an even step; on a 10 m member, places closer than
    // 1e-8 m count as one. unique compares only neighbours, hence the sort first.
    places.erase(std::unique(places.begin(), places.end(),
                             [length](double a, double b) { return std::fabs(a - b) < length * 1e-9; }),
                 places.end());
    return places;
}

// The analysis string is the prefix for both the tables looked up and the diagrams' names. The
// loads must be those behind the end forces, since the moments between the joints are rebuilt from
// them.
void addLoadCaseDiagrams(const ParsedReport& report, const JointPlaces& joints, const std::string& analysis,
                         const std::string& caption, const MemberLoads& loads, const DiagramOptions& options,
                         std::vector<Diagram>& diagrams) {
    const Table* forces = report.find(analysis + "_end_forces");
    const Table* reactions = report.find(analysis + "_reactions");
    if (forces == nullptr || reactions == nullptr || joints.x.empty()) return;
    const Beam beam = beamOf(report, joints, nullptr, nullptr);
    Series moment{Series::Style::Line, "bending moment", kMaxColour, {}, {}, {}, {}};
    // Rows come in pairs, a member's start and then its end, so the order of the table matters. A
    // last row without a partner is ignored.
    for (std::size_t r = 0; r + 1 < forces->rows.size(); r += 2) {
        const auto& start = forces->rows[r];
        const int member = static_cast<int>(number(start, 0));
        const double x0 = joints.at(member);
        const double length = joints.at(member + 1) - x0;
        const double startShear = number(start, 2);
        // Passed on with its printed sign, as memberMoment negates it; the end row's moment is
        // compared below without a change of sign.
        const double startMoment = number(start, 3);
        // Statics from the start reaches the member's end within the
        // printing's round-off of the start values; that difference, spread
        // along the member, makes the curve end at the printed end moment.
        const double endMiss = number(forces->rows[r + 1], 3) - memberMoment(member, startShear, startMoment, length, loads);
        for (const double a : samplePlaces(member, length, startShear, loads)) {
            // These points are computed, not read from a table, so the series carries no printed
            // texts.
            moment.x.push_back(x0 + a);
            const double share = length > 0 ? a / length : 0;
            // The start gets none of the difference and the end all of it: a miss of 0.2 adds 0.1
            // at midspan.
            moment.y.push_back(memberMoment(member, startShear, startMoment, a, loads) + share * endMiss);
        }
    }
    diagrams.push_back(
        diagramOn(beam, momentDrawing(analysis + "_moments", *forces, caption + ", bending moment", options), {moment}));
    // Reactions act only at the joints listed, so they are drawn as stems and not joined by a
    // line.
    diagrams.push_back(diagramOn(beam,
                                 {.name = analysis + "_reactions",
                                  .table = *reactions,
                                  .title = caption + ", vertical reactions",
                                  .yLabel = "reaction (kN)",
                                  .signConvention = "positive: up"},
                                 {jointSeries(*reactions, joints, "reaction", kValueColour, 1, report.printedValues(), Series::Style::Stems)}));
}

// The secondary moments vary linearly along each member (the supports'
// reactions are their only cause), so the joints' values drawn straight
// between are the diagram.
void addPrestressDiagram(const ParsedReport& report, const JointPlaces& joints, const DiagramOptions& options,
                         std::vector<Diagram>& diagrams) {
    const Table* prestress = report.find("prestress_moments");
    if (prestress == nullptr || joints.x.empty()) return;
    diagrams.push_back(diagramOn(
        beamOf(report, joints, nullptr, nullptr),
        momentDrawing("prestress_secondary_moments", *prestress,
                      "Prestressing, secondary moments for 1000 kN jacking force" + symmetryNote(report.bridge), options),
        {jointSeries(*prestress, joints, "secondary moment", kMaxColour, 2, report.printedValues())}));
}

}  // namespace

// The order of the calls is the order of the diagrams in the result, with all trucks first. A
// report with none of the needed tables is not an error for the adders here; they leave the list
// as it was.
std::vector<Diagram> buildDiagrams(const ParsedReport& report, const DiagramOptions& options) {
    const JointPlaces joints = jointPlaces(report);
    std::vector<Diagram> diagrams;
    for (const TruckSection& truck : report.trucks) addTruckDiagrams(report, joints, truck, options, diagrams);
    addLaneDiagram(report, joints, options, diagrams);
    addLoadCaseDiagrams(report, joints, "dead", "Dead load", deadLoads(report), options, diagrams);
    addPrestressDiagram(report, joints, options, diagrams);
    // Settlement has no member loads, so the empty set makes each member's moment a straight line
    // between its end values.
    addLoadCaseDiagrams(report, joints, "settlement", "Settlement", MemberLoads{}, options, diagrams);
    addDesignDiagrams(report, options, diagrams);
    return diagrams;
}

}  // namespace bridge::report
