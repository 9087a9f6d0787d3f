// Reading results files: the influence lines kept as asked (all, none, one
// joint's), the design values' tables of a small document whose every
// number is worked out by hand below, and documents that are no results
// file or are broken, each named with the item or byte where they fail.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "report_tool/csv_export.h"
#include "png_pixels.h"
#include "report_tool/design_diagrams.h"
#include "report_tool/diagram_parts.h"
#include "report_tool/diagrams.h"
#include "report_tool/influence_diagrams.h"
#include "report_tool/report_error.h"
#include "report_tool/results_item.h"
#include "report_tool/results_reader.h"
#include "report_tool/results_tables.h"
#include "round_trip.h"

namespace {

using namespace bridge::report;
using report_tool_test::csvRows;

// A simple span of L = 10 m: joints 1 (x = 0) and 2 (x = 10), supports at
// both, one intermediate point at 5 m (moment points 1, 2, 3; shear points
// at joints 1 and 2). EI = 1e5 kN.m2 (E = 2e5 MPa = 2e8 kN/m2, I = 5e-4 m4).
//
// Dead load w = 12 kN/m on the member: reactions wL/2 = 60 kN; moment at
// midspan wL^2/8 = 150 kN.m; shear 60 at joint 1 (right of it), 0 at
// midspan, -60 at joint 2 (left of it); midspan deflection
// 5wL^4/(384 EI) = 5 x 12 x 1e4 / 3.84e7 = 0.015625 m, a sag: -15.625 mm.
//
// One truck, one axle P = 100 kN: with the axle on the midspan point the
// moment there is PL/4 = 250 kN.m (critical, axle 1 on the point); the
// stepped grid missed it by a little: 249.0 with the front axle at 4.9 m.
// Its midspan deflection with the axle there, PL^3/(48 EI) = 1e5/4.8e6 m =
// -20.833333 mm.
//
// Influence lines at the load positions 0, 2.5, 5, 7.5, 10: a unit load at
// a gives at midspan the moment a(L - 5)/L = a/2 for a <= 5 and
// 5(L - a)/L = (10 - a)/2 beyond: 0, 1.25, 2.5, 1.25, 0; the reaction at
// joint 1 is 1 - a/L: 1, 0.75, 0.5, 0.25, 0.
//
// The combination ULTIMATE: dead load {1.25, 0.9}, live load 1.75,
// dynamic allowance 0.33, so the live factor is 1.75 x 1.33 = 2.3275.
// Midspan moment: max 1.25 x 150 + 2.3275 x 250 = 187.5 + 581.875 = 769.375,
// min 0.9 x 150 + 2.3275 x 0 = 135. Shear at joint 1: max 1.25 x 60 +
// 2.3275 x 100 = 307.75, min 0.9 x 60 = 54.
const char* const kDocument = R"({
 "format": "orvald-results", "formatVersion": 2,
 "run": {"programs": ["ORVALDA1", "ORVALDA2"], "inputFile": "span.dat", "reportFile": "span.txt",
         "status": "complete", "exitStatus": 0},
 "conventions": {},
 "model": {
  "titles": ["A TEN METRE SPAN", "WORKED BY HAND"],
  "counts": {"joints": 2, "hingedBeams": 0, "supports": 2, "springSupports": 0, "truckLoads": 1,
             "symmetryJoint": 2, "intermediatePoints": 1},
  "coordinateLines": {"units": {"x": "m", "deltaX": "m"},
                      "rows": [{"generated": 2, "firstJoint": 1, "jointIncrement": 1, "x": 0.0, "deltaX": 10.0}]},
  "inertiaGroups": {"units": {"inertia": "m^4"}, "rows": [{"firstJoint": 1, "lastJoint": 2, "inertia": 0.0005}]},
  "supports": {"units": {"springConstant": "kN/m"}, "rows": [{"joint": 1, "springConstant": null},
                                                             {"joint": 2, "springConstant": null}]},
  "joints": {"units": {"x": "m"}, "rows": [{"joint": 1, "x": 0.0}, {"joint": 2, "x": 10.0}]},
  "members": {"units": {}, "rows": [{"member": 1, "startJoint": 1, "endJoint": 2, "inertia": 0.0005, "length": 10.0}]}
 },
 "trucks": [{
  "truck": 1, "name": "ONE AXLE", "direction": "LR",
  "axles": {"units": {}, "rows": [{"axle": 1, "load": 100.0, "spacingToNext": null}]},
  "moments": {"units": {}, "rows": [
   {"joint": 1, "point": 1, "x": 0.0, "maxMoment": 0.0, "maxFrontAxle": 0.0, "minMoment": 0.0, "minFrontAxle": 0.0,
    "support": true,
    "critical": {"maxMoment": 0.0, "maxFrontAxle": 0.0, "maxAxleOnPoint": null, "minMoment": 0.0,
                 "minFrontAxle": 0.0, "minAxleOnPoint": null,
                 "atMax": {"frontAxle": 0.0, "shearLeft": null, "shearRight": 0.0},
                 "atMin": {"frontAxle": 0.0, "shearLeft": null, "shearRight": 0.0}}},
   {"point": 2, "x": 5.0, "maxMoment": 249.0, "maxFrontAxle": 4.9, "minMoment": 0.0, "minFrontAxle": 0.0,
    "critical": {"maxMoment": 250.0, "maxFrontAxle": 5.0, "maxAxleOnPoint": 1, "minMoment": 0.0,
                 "minFrontAxle": 0.0, "minAxleOnPoint": null,
                 "atMax": {"frontAxle": 5.0, "shearLeft": 50.0, "shearRight": -50.0},
                 "atMin": {"frontAxle": 0.0, "shearLeft": 0.0, "shearRight": 0.0}}},
   {"joint": 2, "point": 3, "x": 10.0, "maxMoment": 0.0, "maxFrontAxle": 0.0, "minMoment": 0.0, "minFrontAxle": 0.0,
    "support": true,
    "critical": {"maxMoment": 0.0, "maxFrontAxle": 0.0, "maxAxleOnPoint": null, "minMoment": 0.0,
                 "minFrontAxle": 0.0, "minAxleOnPoint": null,
                 "atMax": {"frontAxle": 0.0, "shearLeft": 0.0, "shearRight": null},
                 "atMin": {"frontAxle": 0.0, "shearLeft": 0.0, "shearRight": null}}}]},
  "shears": {"units": {}, "rows": [
   {"joint": 1, "side": "", "x": 0.0, "maxShear": 100.0, "maxFrontAxle": 0.0, "minShear": 0.0, "minFrontAxle": 10.0},
   {"joint": 2, "side": "", "x": 10.0, "maxShear": 0.0, "maxFrontAxle": 0.0, "minShear": -100.0, "minFrontAxle": 10.0}]},
  "reactions": {"units": {}, "rows": [
   {"joint": 1, "x": 0.0, "maxReaction": 100.0, "maxFrontAxle": 0.0, "minReaction": 0.0, "minFrontAxle": 10.0},
   {"joint": 2, "x": 10.0, "maxReaction": 100.0, "maxFrontAxle": 10.0, "minReaction": 0.0, "minFrontAxle": 0.0}]},
  "deflections": {"units": {}, "rows": [
   {"point": 1, "joint": 1, "x": 0.0, "maxDeflection": 0.0, "maxFrontAxle": 0.0, "minDeflection": 0.0, "minFrontAxle": 0.0},
   {"point": 2, "joint": null, "x": 5.0, "maxDeflection": 0.0, "maxFrontAxle": 0.0, "minDeflection": -20.833333,
    "minFrontAxle": 5.0},
   {"point": 3, "joint": 2, "x": 10.0, "maxDeflection": 0.0, "maxFrontAxle": 0.0, "minDeflection": 0.0,
    "minFrontAxle": 0.0}]}
 }],
 "influenceLines": {
  "units": {"x": "m", "moment": "kN.m/kN", "shear": "kN/kN", "reaction": "kN/kN"},
  "unitLoad": "1 kN downward",
  "loadPositions": [0.0, 2.5, 5.0, 7.5, 10.0],
  "moments": [{"point": 1, "joint": 1, "x": 0.0, "ordinates": [0, 0, 0, 0, 0]},
              {"point": 2, "joint": null, "x": 5.0, "ordinates": [0, 1.25, 2.5, 1.25, 0]},
              {"point": 3, "joint": 2, "x": 10.0, "ordinates": [0, 0, 0, 0, 0]}],
  "shearsLeft": [{"point": 1, "joint": 1, "x": 0.0, "ordinates": [null, null, null, null, null]},
                 {"point": 2, "joint": null, "x": 5.0, "ordinates": [0, -0.25, 0.5, 0.25, 0]},
                 {"point": 3, "joint": 2, "x": 10.0, "ordinates": [0, -0.25, -0.5, -0.75, -1]}],
  "shearsRight": [{"point": 1, "joint": 1, "x": 0.0, "ordinates": [0, 0.75, 0.5, 0.25, 0]},
                  {"point": 2, "joint": null, "x": 5.0, "ordinates": [0, -0.25, -0.5, 0.25, 0]},
                  {"point": 3, "joint": 2, "x": 10.0, "ordinates": [null, null, null, null, null]}],
  "reactions": [{"joint": 1, "x": 0.0, "ordinates": [1, 0.75, 0.5, 0.25, 0]},
                {"joint": 2, "x": 10.0, "ordinates": [0, 0.25, 0.5, 0.75, 1]}]
 },
 "deadLoad": {
  "loads": {"signs": "downward positive, as read", "units": {}, "uniformOnAllMembers": 12.0,
            "jointLoads": {"units": {}, "rows": []}, "concentratedLoads": {"units": {}, "rows": []},
            "partialUniformLoads": {"units": {}, "rows": []}},
  "memberEndForces": {"units": {}, "rows": [{"member": 1, "joint": 1, "shear": 60.0, "moment": 0.0},
                                            {"member": 1, "joint": 2, "shear": 60.0, "moment": 0.0}]},
  "reactions": {"units": {}, "rows": [{"joint": 1, "reaction": 60.0}, {"joint": 2, "reaction": 60.0}]},
  "pointEffects": {"units": {}, "rows": [
    {"point": 1, "joint": 1, "x": 0.0, "moment": 0.0, "shearLeft": null, "shearRight": 60.0, "deflection": 0.0},
    {"point": 2, "joint": null, "x": 5.0, "moment": 150.0, "shearLeft": 0.0, "shearRight": 0.0, "deflection": -15.625},
    {"point": 3, "joint": 2, "x": 10.0, "moment": 0.0, "shearLeft": -60.0, "shearRight": null, "deflection": 0.0}],
   "supports": {"units": {}, "rows": [{"joint": 1, "x": 0.0, "reaction": 60.0}, {"joint": 2, "x": 10.0, "reaction": 60.0}]}}
 },
 "combinations": [{
  "name": "ULTIMATE",
  "factors": {"deadLoad": {"max": 1.25, "min": 0.9}, "prestress": {"max": 1.0, "min": 1.0},
              "settlement": {"max": 1.0, "min": 1.0}, "liveLoad": {"max": 1.75, "min": 1.75}},
  "dynamicAllowance": 0.33, "liveLoadFrom": "larger", "notAnalysed": ["prestress", "settlement"],
  "moments": {"units": {}, "rows": [
   {"point": 1, "joint": 1, "x": 0.0, "maxMoment": 0.0, "maxTakes": [], "minMoment": 0.0, "minTakes": []},
   {"point": 2, "joint": null, "x": 5.0,
    "maxMoment": 769.375, "maxTakes": [{"effect": "deadLoad", "factor": 1.25, "value": 150.0},
      {"effect": "truck", "truck": 1, "frontAxle": 5.0, "critical": true, "axleOnPoint": 1, "factor": 1.75,
       "dynamicAllowance": 0.33, "value": 250.0}],
    "minMoment": 135.0, "minTakes": [{"effect": "deadLoad", "factor": 0.9, "value": 150.0}]},
   {"point": 3, "joint": 2, "x": 10.0, "maxMoment": 0.0, "maxTakes": [], "minMoment": 0.0, "minTakes": []}]},
  "shears": {"units": {}, "rows": [
   {"joint": 1, "side": "", "x": 0.0, "maxShear": 307.75,
    "maxTakes": [{"effect": "deadLoad", "factor": 1.25, "value": 60.0},
                 {"effect": "truck", "truck": 1, "frontAxle": 0.0, "critical": false, "factor": 1.75,
                  "dynamicAllowance": 0.33, "value": 100.0}],
    "minShear": 54.0, "minTakes": [{"effect": "deadLoad", "factor": 0.9, "value": 60.0}]},
   {"joint": 2, "side": "", "x": 10.0, "maxShear": -54.0,
    "maxTakes": [{"effect": "deadLoad", "factor": 0.9, "value": -60.0}],
    "minShear": -307.75, "minTakes": [{"effect": "deadLoad", "factor": 1.25, "value": -60.0},
                 {"effect": "truck", "truck": 1, "frontAxle": 10.0, "critical": false, "factor": 1.75,
                  "dynamicAllowance": 0.33, "value": -100.0}]}]},
  "reactions": {"units": {}, "rows": [
   {"joint": 1, "x": 0.0, "maxReaction": 307.75, "maxTakes": [], "minReaction": 54.0, "minTakes": []},
   {"joint": 2, "x": 10.0, "maxReaction": 307.75, "maxTakes": [], "minReaction": 54.0, "minTakes": []}]}
 }],
 "liveLoadDeflections": {"units": {}, "rows": [
  {"span": 1, "firstJoint": 1, "lastJoint": 2, "length": 10.0, "deflection": -20.833333, "x": 5.0,
   "from": {"effect": "truck", "truck": 1, "frontAxle": 5.0}, "ratio": 480, "ratioText": "L/480"}]}
})";

InfluenceWanted allLines() { return {.lines = InfluenceWanted::Lines::All, .joints = {}}; }

std::map<std::string, std::vector<std::vector<std::string>>> csvTables(const ResultsDocument& results) {
    std::map<std::string, std::vector<std::vector<std::string>>> tables;
    std::vector<OutputFile> files = csvFiles(reportOfResults(results));
    for (OutputFile& file : influenceCsvFiles(results)) files.push_back(std::move(file));
    for (const OutputFile& file : files) tables[file.name] = csvRows(file.content);
    return tables;
}

const Diagram& named(const std::vector<Diagram>& diagrams, const std::string& name) {
    for (const Diagram& diagram : diagrams) {
        if (diagram.name == name) return diagram;
    }
    throw std::runtime_error("no diagram " + name);
}

double yAt(const Series& series, double x) {
    for (std::size_t i = 0; i < series.x.size(); ++i) {
        if (std::fabs(series.x[i] - x) < 1e-9) return series.y[i];
    }
    throw std::runtime_error("no point at x = " + std::to_string(x) + " in " + series.label);
}

TEST(ResultsReading, InfluenceLinesAreKeptAllNoneOrThoseOfTheJointsAskedFor) {
    const ResultsDocument all = readResultsText(kDocument, allLines());
    ASSERT_TRUE(all.hasInfluenceLines);
    EXPECT_EQ(all.loadPositions, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_EQ(all.lines(InfluenceFamily::Moments).at(1), (std::vector<float>{0, 1.25f, 2.5f, 1.25f, 0}));
    // Null ordinates (a shear beyond the end) are kept as NaN.
    EXPECT_TRUE(std::isnan(all.lines(InfluenceFamily::ShearsLeft).at(0).at(2)));
    // The document keeps each line's place, not its ordinates.
    EXPECT_FALSE(all.document["influenceLines"]["moments"][1].contains("ordinates"));
    EXPECT_FALSE(all.document["influenceLines"].contains("loadPositions"));

    const ResultsDocument none = readResultsText(kDocument, {});
    for (const InfluenceFamily family : kInfluenceFamilies) {
        for (const auto& line : none.lines(family)) EXPECT_TRUE(line.empty()) << influenceKey(family);
    }
    EXPECT_EQ(none.loadPositions.size(), 5u);  // the positions are always read

    // Joint 2: its moment point (the third) and its reaction (the second);
    // the midspan point is no joint and is not kept.
    const ResultsDocument two = readResultsText(kDocument, {.lines = InfluenceWanted::Lines::OfJoints, .joints = {2}});
    const auto kept = [&](InfluenceFamily family) {
        std::vector<bool> k;
        for (const auto& line : two.lines(family)) k.push_back(!line.empty());
        return k;
    };
    EXPECT_EQ(kept(InfluenceFamily::Moments), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(kept(InfluenceFamily::ShearsLeft), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(kept(InfluenceFamily::Reactions), (std::vector<bool>{false, true}));
}

TEST(ResultsReading, InfluenceDiagramsOfAJointDrawItsLinesAndItsReaction) {
    const ResultsDocument results = readResultsText(kDocument, {.lines = InfluenceWanted::Lines::OfJoints, .joints = {1}});
    const ParsedReport report = reportOfResults(results);
    const std::vector<Diagram> diagrams = influenceDiagrams(results, report, 1, {});
    ASSERT_EQ(diagrams.size(), 3u);
    EXPECT_EQ(diagrams[0].name, "influence_joint1_moment");
    EXPECT_EQ(diagrams[0].yLabel, "moment (kN.m per kN)");
    // Left of joint 1 there is no bridge: only the shear right of it.
    ASSERT_EQ(diagrams[1].series.size(), 1u);
    EXPECT_EQ(diagrams[1].series[0].y, (std::vector<double>{0, 0.75, 0.5, 0.25, 0}));
    EXPECT_EQ(diagrams[1].yLabel, "shear (kN per kN)");
    // The reaction at joint 1: 1 - a/L, labelled at its peak 1 at a = 0.
    EXPECT_EQ(diagrams[2].name, "influence_joint1_reaction");
    EXPECT_EQ(diagrams[2].series[0].y, (std::vector<double>{1, 0.75, 0.5, 0.25, 0}));
    const DiagramLayout layout = layoutDiagram(diagrams[2], kDiagramWidth, kDiagramHeight);
    ASSERT_FALSE(layout.extremes.empty());
    EXPECT_EQ(layout.extremes[0].text, "1.000 at 0.00 m");
    // A joint that is no moment point of the file is named.
    EXPECT_THROW(influenceDiagrams(results, report, 7, {}), ResultsError);
}

TEST(ResultsReading, DesignValuesGoToTablesWithTheirUnitsAndTheCombinationsTakesInWords) {
    const auto tables = csvTables(readResultsText(kDocument, allLines()));
    const auto& critical = tables.at("truck1_moments_critical.csv");
    EXPECT_EQ(critical[0].at(4), "max moment (kN.m)");
    EXPECT_EQ(critical[0].at(6), "max axle on point");
    // The midspan point: PL/4 = 250 with axle 1 on it, the shears just left
    // and right of it P/2 either way.
    EXPECT_EQ(critical[2], (std::vector<std::string>{"", "", "2", "5", "250", "5", "1", "0", "0", "", "50", "-50", "0", "0"}));
    EXPECT_EQ(critical[1].at(1), "S");
    EXPECT_EQ(tables.at("truck1_deflections.csv")[2].at(5), "-20.833333");
    EXPECT_EQ(tables.at("truck1_deflections.csv")[0].at(5), "min deflection (mm)");

    const auto& effects = tables.at("dead_point_effects.csv");
    EXPECT_EQ(effects[0], (std::vector<std::string>{"point", "joint", "x (m)", "moment (kN.m)", "shear left (kN)",
                                                    "shear right (kN)", "deflection (mm)"}));
    EXPECT_EQ(effects[2], (std::vector<std::string>{"2", "", "5", "150", "0", "0", "-15.625"}));
    EXPECT_EQ(tables.at("dead_point_reactions.csv")[1], (std::vector<std::string>{"1", "0", "60"}));

    EXPECT_EQ(tables.at("combinations.csv")[1],
              (std::vector<std::string>{"1", "ULTIMATE", "1.25", "0.9", "1", "1", "1", "1", "1.75", "1.75", "0.33",
                                        "larger", "prestress, settlement"}));
    const auto& moments = tables.at("combination1_moments.csv");
    EXPECT_EQ(moments[0], (std::vector<std::string>{"point", "joint", "x (m)", "max moment (kN.m)", "max takes",
                                                    "min moment (kN.m)", "min takes"}));
    EXPECT_EQ(moments[2].at(3), "769.375");
    EXPECT_EQ(moments[2].at(4),
              "dead load: 1.25 x 150; truck 1, front axle at 5 m, axle 1 on the point: 1.75 x (1 + 0.33) x 250");
    EXPECT_EQ(moments[2].at(5), "135");
    EXPECT_EQ(moments[2].at(6), "dead load: 0.9 x 150");
    const auto& shears = tables.at("combination1_shears.csv");
    EXPECT_EQ(shears[2].at(5), "-307.75");
    EXPECT_EQ(shears[2].at(6), "dead load: 1.25 x -60; truck 1, front axle at 10 m: 1.75 x (1 + 0.33) x -100");
    EXPECT_EQ(tables.at("combination1_reactions.csv")[1].at(2), "307.75");

    EXPECT_EQ(tables.at("live_load_deflections.csv")[1],
              (std::vector<std::string>{"1", "1", "2", "10", "-20.833333", "5", "truck 1, front axle at 5 m", "480",
                                        "L/480"}));
    // The influence lines: a row per load position, a column per line.
    const auto& lines = tables.at("influence_moments.csv");
    EXPECT_EQ(lines[0], (std::vector<std::string>{"load at x (m)", "point 1 at joint 1 (kN.m/kN)",
                                                  "point 2 at 5 m (kN.m/kN)", "point 3 at joint 2 (kN.m/kN)"}));
    EXPECT_EQ(lines[3], (std::vector<std::string>{"5", "0", "2.5", "0"}));
    // Beyond the end of the bridge there is no shear: an empty cell.
    EXPECT_EQ(tables.at("influence_shears_left.csv")[1].at(1), "");
    EXPECT_EQ(tables.at("influence_reactions.csv")[0].at(2), "joint 2 (kN/kN)");
}

TEST(ResultsReading, DesignDiagramsDrawTheCriticalExtremesWhereTheyDifferDeflectionsAndCombinations) {
    const ParsedReport report = reportOfResults(readResultsText(kDocument, {}));
    const std::vector<Diagram> diagrams = buildDiagrams(report);
    // The stepped 249.0 missed PL/4 = 250 at midspan: one marker, there.
    const Diagram& moments = named(diagrams, "truck1_moments");
    ASSERT_EQ(moments.series.size(), 3u);
    EXPECT_EQ(moments.series[0].label, "maximum, stepped");
    EXPECT_EQ(moments.series[2].style, Series::Style::Markers);
    EXPECT_EQ(moments.series[2].x, (std::vector<double>{5}));
    EXPECT_EQ(moments.series[2].y, (std::vector<double>{250}));
    EXPECT_EQ(moments.series[2].labels, Series::Labels::Highest);
    // Values of a results file carry no printed text: labels give them to
    // two decimals.
    const DiagramLayout layout = layoutDiagram(moments, kDiagramWidth, kDiagramHeight);
    const auto labelled = [&](const std::string& text) {
        for (const ExtremeLabel& label : layout.extremes) {
            if (label.text == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(labelled("249.00 at 5.00 m"));
    EXPECT_TRUE(labelled("250.00 at 5.00 m"));
    // The marker is drawn there, in its own colour.
    cairo_surface_t* image = pixel_test::pngImage(diagramPng(moments));
    const auto pixel = [](double points) { return static_cast<int>(std::lround(points * kPngScale)); };
    const double x = layout.px(5);
    const double y = layout.py(250);
    EXPECT_GT(pixel_test::pixelsNear(image, kCriticalMaxColour, 30, pixel(y - 6), pixel(y + 6), pixel(x - 6), pixel(x + 6)).count,
              10u);
    cairo_surface_destroy(image);

    // Deflections in mm, a sag below the zero line.
    const Diagram& deflections = named(diagrams, "truck1_deflections");
    EXPECT_EQ(deflections.yLabel, "deflection (mm)");
    EXPECT_FALSE(deflections.positiveDown);
    EXPECT_NEAR(yAt(deflections.series[1], 5), -20.833333, 1e-6);
    const DiagramLayout drawn = layoutDiagram(deflections, kDiagramWidth, kDiagramHeight);
    EXPECT_GT(drawn.py(-20.833333), drawn.py(0));
    EXPECT_NEAR(yAt(named(diagrams, "dead_deflections").series[0], 5), -15.625, 1e-9);

    const Diagram& combined = named(diagrams, "combination1_moments");
    EXPECT_EQ(combined.title, "Combination ULTIMATE, moments");
    EXPECT_EQ(yAt(combined.series[0], 5), 769.375);
    EXPECT_EQ(yAt(combined.series[1], 5), 135);
    const Diagram& shears = named(diagrams, "combination1_shears");
    EXPECT_EQ(yAt(shears.series[0], 0), 307.75);
    EXPECT_EQ(yAt(shears.series[1], 10), -307.75);
    // With sagging down, the combination's moments turn too.
    EXPECT_TRUE(named(buildDiagrams(report, {.saggingDown = true}), "combination1_moments").positiveDown);
}

TEST(ResultsReading, ADocumentThatIsNoResultsFileIsNamedWithTheItemOrByteWhereItFails) {
    const std::string good = kDocument;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from);
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string message;  // a part of it
    };
    const Case cases[] = {
        {"{\"format\": \"orvald-results\", ",
         "byte 30: parse error at line 1, column 30: syntax error while parsing object key - unexpected end of input"},
        {replaced("orvald-results", "something-else"), "\"format\": expected \"orvald-results\""},
        {replaced("\"formatVersion\": 2", "\"formatVersion\": 3"), "\"formatVersion\": expected 1 or 2"},
        {replaced("[0, 1.25, 2.5, 1.25, 0]", "[0, 1.25, 2.5]"),
         "influenceLines.moments[1].ordinates: 3 ordinates, expected one for each of the 5 load positions"},
        {replaced("[0, 1.25, 2.5, 1.25, 0]", "[0, \"1.25\", 2.5, 1.25, 0]"),
         "influenceLines.moments[1].ordinates: expected numbers (or null), found a text"},
        {replaced("\"maxMoment\": 249.0", "\"maxMoment\": \"249\""),
         "trucks[0].moments.rows[1].maxMoment: expected a number or null, found a text"},
        {replaced("\"minMoment\": 135.0, ", ""), "combinations[0].moments.rows[1].minMoment: missing"},
        {replaced("\"direction\": \"LR\"", "\"direction\": \"UP\""), "trucks[0].direction: expected \"LR\" or \"RL\""},
    };
    for (const Case& c : cases) {
        try {
            reportOfResults(readResultsText(c.text, allLines()));
            ADD_FAILURE() << "read: " << c.message;
        } catch (const ResultsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ResultsReading, NumbersReadBackAsTheyWereWritten) {
    // The shortest text that reads back to the same value: a float of the
    // file is written with the digits it was written with.
    EXPECT_EQ(shortestText(30.000002f), "30.000002");
    EXPECT_EQ(shortestText(std::strtod("30.000002", nullptr)), "30.000002");
    EXPECT_EQ(shortestText(0.1), "0.1");
    EXPECT_EQ(shortestText(-0.0), "0");
    EXPECT_EQ(shortestText(3.720703e-05f), "3.720703e-05");
}

}  // namespace
