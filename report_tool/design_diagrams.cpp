/*
 * Adds diagrams to a list that already holds the report's own, and changes some of those in place.
 * For a truck it first puts markers into the existing moment and shear diagrams, then inserts a
 * deflection envelope beside them; the lane, dead load, settlement and combination diagrams go to
 * the end of the list. Tables are found by name in the parsed report, and a missing table means
 * its diagram is left out without an error. The table names and column names used here must
 * therefore stay the same as those in design_tables.cpp.
 */
#include "report_tool/design_diagrams.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "report_tool/design_tables.h"
#include "report_tool/diagram_parts.h"

namespace bridge::report {

namespace {

const char* const kDeflectionLabel = "deflection (mm)";
const char* const kDeflectionConvention = "positive: upward; a sag is negative, drawn below the zero line";
const char* const kShearConvention = "positive: up on left side";

// Half the last digit the report prints a moment or a shear with: a
// critical extreme closer than that to the stepped one prints the same.
constexpr double kVisibleDifference = 0.05;

// Finds a column by its exact name, so that a diagram does not depend on the column order. A
// missing column is a mismatch between this code and the table forms, not bad input, hence the
// logic_error.
std::size_t columnOf(const Table& table, const std::string& name) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name == name) return c;
    }
    throw std::logic_error("the table " + table.name + " has no column \"" + name + "\"");
}

// Returns a pointer into the vector, or null when no diagram has the name. It holds until the
// vector grows or has something inserted, so use it before adding diagrams.
Diagram* named(std::vector<Diagram>& diagrams, const std::string& name) {
    const auto found = std::find_if(diagrams.begin(), diagrams.end(), [&](const Diagram& d) { return d.name == name; });
    return found == diagrams.end() ? nullptr : &*found;
}

// The critical extremes as markers where they differ from the stepped ones.
Series differing(const Table& stepped, const Table& critical, const std::string& column, const std::string& label,
                 unsigned colour, Series::Labels labels) {
    Series series{Series::Style::Markers, label, colour, {}, {}, {}, {}, labels};
    const std::size_t x = columnOf(critical, "x");
    const std::size_t was = columnOf(stepped, column);
    const std::size_t is = columnOf(critical, column);
    // Rows are paired by index: both tables must list the same places in the same order. Rows
    // beyond the end of the shorter table are left out.
    for (std::size_t r = 0; r < critical.rows.size() && r < stepped.rows.size(); ++r) {
        const auto& row = critical.rows[r];
        // An empty cell on either side has no number to compare, so the place gets no marker.
        if (row[is].empty() || stepped.rows[r][was].empty()) continue;
        // With 836.52 stepped and 836.55 critical the difference is 0.03 and no marker is drawn;
        // with 836.60 it is 0.08 and the point is kept.
        if (std::fabs(number(row, is) - number(stepped.rows[r], was)) < kVisibleDifference) continue;
        series.x.push_back(number(row, x));
        series.y.push_back(number(row, is));
    }
    return series;
}

void addCriticalMarkers(const ParsedReport& report, int truck, const std::string& quantity,
                        std::vector<Diagram>& diagrams) {
    // For truck 1 and "moments" this is "truck1_moments", the name of both the stepped table and
    // its diagram; the critical table is "truck1_moments_critical".
    const std::string stepped = "truck" + std::to_string(truck) + "_" + quantity;
    const Table* steppedTable = report.find(stepped);
    const Table* criticalTable = report.find(criticalTableName(truck, quantity));
    Diagram* diagram = named(diagrams, stepped);
    // The two series are taken to be the maximum and the minimum, in that order, as the labels
    // below depend on it. A diagram that already has markers no longer has two series, so a second
    // call leaves it unchanged.
    if (steppedTable == nullptr || criticalTable == nullptr || diagram == nullptr || diagram->series.size() != 2) return;
    // The table names use the plural and the column names the singular: "moments" loses its last
    // letter to give "max moment" and "min moment".
    const std::string singular = quantity.substr(0, quantity.size() - 1);  // "moment", "shear"
    diagram->series[0].label = "maximum, stepped";
    diagram->series[1].label = "minimum, stepped";
    // The loop variable is a copy because the elements of a braced list are const and could not be
    // moved from.
    for (Series series : {differing(*steppedTable, *criticalTable, "max " + singular, "maximum, an axle on the point",
                                    kCriticalMaxColour, Series::Labels::Highest),
                          differing(*steppedTable, *criticalTable, "min " + singular, "minimum, an axle on the point",
                                    kCriticalMinColour, Series::Labels::Lowest)}) {
        // Without a visible difference there is no series, which also keeps an empty entry out of
        // the diagram.
        if (!series.x.empty()) diagram->series.push_back(std::move(series));
    }
}

// A diagram of a table's maximum and minimum columns along x.
Diagram envelope(const ParsedReport& report, const Beam& beam, const Drawing& drawing, const std::string& quantity) {
    // The quantity is the singular used in the column names: "shear" reads "max shear" and "min
    // shear". A table without those columns or an "x" makes columnOf throw.
    const Table& table = drawing.table;
    const std::size_t x = columnOf(table, "x");
    std::vector<Series> series{
        columnSeries(table, "maximum", kMaxColour, x, columnOf(table, "max " + quantity), report.printedValues()),
        columnSeries(table, "minimum", kMinColour, x, columnOf(table, "min " + quantity), report.printedValues())};
    for (Series& line : series) labelOnlyOffZero(line, 2);
    return diagramOn(beam, drawing, std::move(series));
}

Drawing deflectionDrawing(const std::string& name, const Table& table, const std::string& title) {
    return {.name = name, .table = table, .title = title, .yLabel = kDeflectionLabel, .signConvention = kDeflectionConvention};
}

Drawing shearDrawing(const std::string& name, const Table& table, const std::string& title) {
    return {.name = name, .table = table, .title = title, .yLabel = "shear (kN)", .signConvention = kShearConvention};
}

void addTruckDesignDiagrams(const ParsedReport& report, const Beam& beam, const TruckSection& truck,
                            std::vector<Diagram>& diagrams) {
    // The markers need the truck's stepped diagrams to be in the list already, so the report's own
    // diagrams must be added before these.
    addCriticalMarkers(report, truck.ordinal, "moments", diagrams);
    addCriticalMarkers(report, truck.ordinal, "shears", diagrams);
    const std::string name = "truck" + std::to_string(truck.ordinal) + "_deflections";
    const Table* deflections = report.find(name);
    if (deflections == nullptr) return;
    const std::string truckName = "truck " + std::to_string(truck.ordinal) +
                                  (truck.name.empty() ? std::string() : " (" + truck.name + ")");
    Diagram diagram =
        envelope(report, beam, deflectionDrawing(name, *deflections, "Deflection envelope, " + truckName), "deflection");
    // After the truck's own envelopes.
    const std::string after = "truck" + std::to_string(truck.ordinal) + "_shears";
    const auto at = std::find_if(diagrams.begin(), diagrams.end(), [&](const Diagram& d) { return d.name == after; });
    // Without a shear diagram for the truck, the envelope goes to the end. The insertion moves
    // later diagrams, so pointers from named are no longer good after it.
    diagrams.insert(at == diagrams.end() ? at : at + 1, std::move(diagram));
}

void addLaneDesignDiagrams(const ParsedReport& report, const Beam& beam, const DiagramOptions& options,
                           std::vector<Diagram>& diagrams) {
    if (const Table* moments = report.find("lane_point_moments")) {
        diagrams.push_back(envelope(
            report, beam,
            momentDrawing("lane_point_moments", *moments, "Lane loading, moment envelope at every result point", options),
            "moment"));
    }
    if (const Table* shears = report.find("lane_point_shears")) {
        diagrams.push_back(envelope(report, beam,
                                    shearDrawing("lane_point_shears", *shears, "Lane loading, shear envelope"), "shear"));
    }
    if (const Table* deflections = report.find("lane_point_deflections")) {
        diagrams.push_back(envelope(
            report, beam, deflectionDrawing("lane_point_deflections", *deflections, "Lane loading, deflection envelope"),
            "deflection"));
    }
}

void addDeflectionDiagram(const ParsedReport& report, const Beam& beam, const std::string& analysis,
                          const std::string& caption, std::vector<Diagram>& diagrams) {
    const Table* effects = report.find(analysis + "_point_effects");
    // The deflection is looked for in the last column, which is where the point effects table has
    // it when it has one at all.
    if (effects == nullptr || effects->columns.back().name != "deflection") return;
    Series deflection = columnSeries(*effects, "deflection", kValueColour, columnOf(*effects, "x"),
                                     columnOf(*effects, "deflection"), report.printedValues());
    labelOnlyOffZero(deflection, 2);
    diagrams.push_back(diagramOn(beam, deflectionDrawing(analysis + "_deflections", *effects, caption + ", deflection"),
                                 {std::move(deflection)}));
}

void addCombinationDiagrams(const ParsedReport& report, const Beam& beam, const DiagramOptions& options,
                            std::vector<Diagram>& diagrams) {
    const Table* list = report.find("combinations");
    if (list == nullptr) return;
    for (std::size_t c = 0; c < list->rows.size(); ++c) {
        // Column 0 holds the combination's number and column 1 its name.
        const std::string name = list->rows[c][1];
        // Table names count combinations from 1, so row 0 of the list belongs to
        // "combination1_moments".
        const std::string moments = combinationTableName(c + 1, "moments");
        const std::string shears = combinationTableName(c + 1, "shears");
        if (const Table* table = report.find(moments)) {
            diagrams.push_back(envelope(
                report, beam, momentDrawing(moments, *table, "Combination " + name + ", moments", options), "moment"));
        }
        if (const Table* table = report.find(shears)) {
            diagrams.push_back(
                envelope(report, beam, shearDrawing(shears, *table, "Combination " + name + ", shears"), "shear"));
        }
    }
}

}  // namespace

void addDesignDiagrams(const ParsedReport& report, const DiagramOptions& options, std::vector<Diagram>& diagrams) {
    // A report from another source is left as it is; the tables drawn here are those made from a
    // results file.
    if (report.source != ReportSource::Results) return;
    const JointPlaces joints = jointPlaces(report);
    const Beam beam = beamOf(report, joints, nullptr, nullptr);
    for (const TruckSection& truck : report.trucks) addTruckDesignDiagrams(report, beam, truck, diagrams);
    addLaneDesignDiagrams(report, beam, options, diagrams);
    addDeflectionDiagram(report, beam, "dead", "Dead load", diagrams);
    addDeflectionDiagram(report, beam, "settlement", "Settlement", diagrams);
    addCombinationDiagrams(report, beam, options, diagrams);
}

}  // namespace bridge::report
