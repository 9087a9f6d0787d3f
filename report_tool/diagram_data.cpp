// Which diagrams a report gives, and their points, from the parsed tables.
#include <algorithm>

#include "report_tool/diagrams.h"

namespace bridge::report {

namespace {

constexpr unsigned kMaxColour = 0xC0392B;  // red
constexpr unsigned kMinColour = 0x1F5FA8;  // blue
constexpr unsigned kValueColour = 0x2E7D32;  // green

double number(const std::vector<std::string>& row, std::size_t column) { return printedNumber(row[column]); }

Series columnSeries(const Table& table, const std::string& label, unsigned colour, std::size_t xColumn,
                    std::size_t yColumn) {
    Series series{Series::Style::Line, label, colour, {}, {}};
    for (const auto& row : table.rows) {
        series.x.push_back(number(row, xColumn));
        series.y.push_back(number(row, yColumn));
    }
    return series;
}

// Whether the echo printed the joint's x.
bool hasX(const BridgeFacts& bridge, int joint) {
    return joint >= 1 && joint <= static_cast<int>(bridge.jointX.size());
}

double jointX(const BridgeFacts& bridge, int joint) {
    return hasX(bridge, joint) ? bridge.jointX[static_cast<std::size_t>(joint - 1)] : 0.0;
}

std::vector<double> supportsFromEcho(const BridgeFacts& bridge) {
    std::vector<double> x;
    for (const int joint : bridge.supportJoints) {
        if (hasX(bridge, joint)) x.push_back(jointX(bridge, joint));
    }
    return x;
}

void addTruckDiagrams(const ParsedReport& report, const TruckSection& truck, std::vector<Diagram>& diagrams) {
    const std::string prefix = "truck" + std::to_string(truck.ordinal) + "_";
    const Table* moments = report.find(prefix + "moments");
    const Table* shears = report.find(prefix + "shears");
    const Table* reactions = report.find(prefix + "reactions");
    if (moments == nullptr || shears == nullptr || reactions == nullptr) return;
    std::vector<double> supports;
    for (const auto& row : reactions->rows) supports.push_back(number(row, 1));
    const std::string truckName = "truck " + std::to_string(truck.ordinal) +
                                  (truck.name.empty() ? std::string() : " (" + truck.name + ")");
    diagrams.push_back({prefix + "moments", "Moment envelope, " + truckName, "x (m)",
                        "moment (kN.m), positive: tension on bottom",
                        {columnSeries(*moments, "maximum", kMaxColour, 3, 4),
                         columnSeries(*moments, "minimum", kMinColour, 3, 6)},
                        supports});
    diagrams.push_back({prefix + "shears", "Shear envelope, " + truckName, "x (m)",
                        "shear (kN), positive: up on left side",
                        {columnSeries(*shears, "maximum", kMaxColour, 2, 3),
                         columnSeries(*shears, "minimum", kMinColour, 2, 5)},
                        supports});
}

void addLaneDiagram(const ParsedReport& report, std::vector<Diagram>& diagrams) {
    const Table* nodal = report.find("lane_nodal_moments");
    if (nodal == nullptr || report.bridge.jointX.empty()) return;
    Series positive{Series::Style::Line, "positive", kMaxColour, {}, {}};
    Series negative{Series::Style::Line, "negative", kMinColour, {}, {}};
    for (const auto& row : nodal->rows) {
        const double x = jointX(report.bridge, static_cast<int>(number(row, 0)));
        positive.x.push_back(x);
        positive.y.push_back(number(row, 1));
        negative.x.push_back(x);
        negative.y.push_back(number(row, 2));
    }
    std::string title = "Lane loading, maximum moments at nodal points";
    if (report.bridge.symmetryJoint != report.bridge.jointCount) {
        title += " (symmetrical about joint " + std::to_string(report.bridge.symmetryJoint) + ")";
    }
    diagrams.push_back({"lane_nodal_moments", title, "x (m)", "moment (kN.m), positive: tension on bottom",
                        {positive, negative}, supportsFromEcho(report.bridge)});
}

// The member loads of a load case, as the report echoes them (kN, kN/m,
// positive downward; distances from the member start).
struct MemberLoads {
    double allMembers = 0;
    struct Point { int member; double load; double at; };
    struct Patch { int member; double w; double from; double to; };
    std::vector<Point> points;
    std::vector<Patch> patches;
};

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
    double moment = -startMoment + startShear * a - loads.allMembers * a * a / 2;
    for (const auto& point : loads.points) {
        if (point.member == member && a > point.at) moment -= point.load * (a - point.at);
    }
    for (const auto& patch : loads.patches) {
        if (patch.member != member || a <= patch.from) continue;
        const double loaded = std::min(a, patch.to) - patch.from;
        if (loaded > 0) moment -= patch.w * loaded * (a - patch.from - loaded / 2);
    }
    return moment;
}

void addLoadCaseDiagrams(const ParsedReport& report, const std::string& analysis, const std::string& caption,
                         const MemberLoads& loads, std::vector<Diagram>& diagrams) {
    const Table* forces = report.find(analysis + "_end_forces");
    const Table* reactions = report.find(analysis + "_reactions");
    const BridgeFacts& bridge = report.bridge;
    if (forces == nullptr || reactions == nullptr || bridge.jointX.empty()) return;
    constexpr int kSamples = 24;  // per member: smooth enough for a parabola
    Series moment{Series::Style::Line, "bending moment", kMaxColour, {}, {}};
    for (std::size_t r = 0; r + 1 < forces->rows.size(); r += 2) {
        const auto& start = forces->rows[r];
        const int member = static_cast<int>(number(start, 0));
        const double x0 = jointX(bridge, member);
        const double length = jointX(bridge, member + 1) - x0;
        for (int k = 0; k <= kSamples; ++k) {
            const double a = length * k / kSamples;
            moment.x.push_back(x0 + a);
            moment.y.push_back(memberMoment(member, number(start, 2), number(start, 3), a, loads));
        }
    }
    diagrams.push_back({analysis + "_moments", caption + ", bending moment", "x (m)",
                        "moment (kN.m), positive: tension on bottom", {moment}, supportsFromEcho(bridge)});
    Series values{Series::Style::Stems, "reaction", kValueColour, {}, {}};
    for (const auto& row : reactions->rows) {
        values.x.push_back(jointX(bridge, static_cast<int>(number(row, 0))));
        values.y.push_back(number(row, 1));
    }
    diagrams.push_back({analysis + "_reactions", caption + ", vertical reactions", "x (m)",
                        "reaction (kN), positive: up", {values}, supportsFromEcho(bridge)});
}

}  // namespace

std::vector<Diagram> buildDiagrams(const ParsedReport& report) {
    std::vector<Diagram> diagrams;
    for (const TruckSection& truck : report.trucks) addTruckDiagrams(report, truck, diagrams);
    addLaneDiagram(report, diagrams);
    addLoadCaseDiagrams(report, "dead", "Dead load", deadLoads(report), diagrams);
    addLoadCaseDiagrams(report, "settlement", "Settlement", MemberLoads{}, diagrams);
    return diagrams;
}

}  // namespace bridge::report
