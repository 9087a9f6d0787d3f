/*
 * Finds the influence lines of one joint in a results document and draws them over the beam. A
 * line's description in the JSON gives its place, and that place then indexes the ordinates
 * already read for the family. Ordinates are paired with the document's load positions to make a
 * series, which goes to diagramOn with the beam taken from the report's tables. The place found
 * among the moments serves both shear families too. Reactions are looked up on their own, because
 * a joint without one is no error.
 */
#include "report_tool/influence_diagrams.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "report_tool/diagram_parts.h"
#include "report_tool/report_error.h"
#include "report_tool/results_item.h"

namespace bridge::report {

namespace {

// Put in front of the sign convention of the moment, shear and reaction diagrams, so a reader sees
// which load the ordinates answer to.
const char* const kUnitLoad = "unit load 1 kN downward at x; ";

// The line of `family` that belongs to the joint, by its place in the file.
std::size_t lineOfJoint(const ResultsDocument& results, InfluenceFamily family, int joint, bool& found) {
    // With described joints 1, 2 and 3, joint 3 gives place 2. The place counts the lines skipped
    // too, so it matches the index that keptLine expects.
    const ResultsItem lines(results.document.at("influenceLines"), "influenceLines");
    const ResultsItem described = lines.at(influenceKey(family));
    for (std::size_t k = 0; k < described.size(); ++k) {
        const ResultsItem line = described.at(k);
        // The null test has to come first: a line may carry no joint number, and such a line is
        // passed over instead of being read as an integer.
        if (!line.at("joint").isNull() && line.at("joint").integer() == joint) {
            found = true;
            return k;
        }
    }
    // Place 0 is also a valid answer, so a caller must test `found` before using the result.
    found = false;
    return 0;
}

// The ordinates of a line as a series along the load positions; a null
// ordinate (a shear beyond the end of the bridge) is left out. The labels
// give an ordinate to three decimals: a simple span's midspan line peaks
// at L/4 per kN.
Series lineSeries(const ResultsDocument& results, const std::vector<float>& ordinates, const std::string& label,
                  unsigned colour) {
    Series series{Series::Style::Line, label, colour, {}, {}, {}, {}};
    // Stops at the shorter of the two lists, so an ordinate without a load position is not drawn.
    for (std::size_t p = 0; p < ordinates.size() && p < results.loadPositions.size(); ++p) {
        // A skipped ordinate adds to none of the four lists, which keeps values and printed labels
        // in step by index.
        if (std::isnan(ordinates[p])) continue;
        series.x.push_back(results.loadPositions[p]);
        series.y.push_back(ordinates[p]);
        series.printedX.push_back(labelNumber(results.loadPositions[p], 2));
        series.printedY.push_back(labelNumber(ordinates[p], 3));
    }
    // The 3 is the same number of decimals as the ordinate labels above; change both together.
    labelOnlyOffZero(series, 3);
    return series;
}

// A line can be described in the document and yet have no ordinates in memory. Both a place past
// the end and an empty line raise ResultsError naming the family and joint, so a diagram is not
// drawn from nothing.
const std::vector<float>& keptLine(const ResultsDocument& results, InfluenceFamily family, std::size_t line, int joint) {
    const auto& lines = results.lines(family);
    if (line >= lines.size() || lines[line].empty()) {
        throw ResultsError(std::string("influenceLines.") + influenceKey(family) + ": the line of joint " +
                           std::to_string(joint) + " was not read");
    }
    return lines[line];
}

}  // namespace

std::vector<Diagram> influenceDiagrams(const ResultsDocument& results, const ParsedReport& report, int joint,
                                       const DiagramOptions& options) {
    // Tested before the lookup, so that the message can name the option that makes a run write the
    // lines.
    if (!results.hasInfluenceLines) {
        throw ResultsError("influenceLines: missing; the run wrote none (ORVALDA1 or ORVALDB with --influence-lines)");
    }
    bool found = false;
    // The same place is used below for the shears left and right, so those families must list
    // their joints in the order of the moments.
    const std::size_t line = lineOfJoint(results, InfluenceFamily::Moments, joint, found);
    if (!found) {
        throw ResultsError("influenceLines.moments: no line of joint " + std::to_string(joint) + " (the bridge has joints 1 to " +
                           std::to_string(report.bridge.jointCount) + ")");
    }
    const JointPlaces joints = jointPlaces(report);
    const Beam beam = beamOf(report, joints, nullptr, nullptr);
    const std::string where = "joint " + std::to_string(joint) + " (x = " + labelNumber(joints.at(joint), 2) + " m)";
    const std::string prefix = "influence_joint" + std::to_string(joint) + "_";
    // A diagram names the table it draws: here the CSV files of the lines.
    const Table moments("influence_moments", "", {}, 0, 0);
    const Table shears("influence_shears", "", {}, 0, 0);
    const Table reactions("influence_reactions", "", {}, 0, 0);
    std::vector<Diagram> diagrams;

    Drawing moment = momentDrawing(prefix + "moment", moments, "Influence line of the moment at " + where, options);
    moment.yLabel = "moment (kN.m per kN)";
    // Keeps the wording momentDrawing chose and adds the load before it.
    moment.signConvention = kUnitLoad + moment.signConvention;
    diagrams.push_back(diagramOn(beam, moment,
                                 {lineSeries(results, keptLine(results, InfluenceFamily::Moments, line, joint),
                                             "moment at joint " + std::to_string(joint), kMaxColour)}));

    std::vector<Series> shearSeries;
    for (const auto& [family, side, colour] :
         {std::tuple{InfluenceFamily::ShearsLeft, "just left of", kMaxColour},
          std::tuple{InfluenceFamily::ShearsRight, "just right of", kMinColour}}) {
        Series series = lineSeries(results, keptLine(results, family, line, joint),
                                   std::string("shear ") + side + " joint " + std::to_string(joint), colour);
        // Without a support or a load on the joint the two are one line:
        // the second dashed over the first.
        series.dashed = family == InfluenceFamily::ShearsRight;
        // A side whose ordinates are all null leaves an empty series, for example left of the
        // first joint; it is dropped and the diagram shows the other side alone.
        if (!series.x.empty()) shearSeries.push_back(std::move(series));
    }
    diagrams.push_back(diagramOn(beam,
                                 {.name = prefix + "shears",
                                  .table = shears,
                                  .title = "Influence lines of the shears beside " + where,
                                  .yLabel = "shear (kN per kN)",
                                  .signConvention = std::string(kUnitLoad) + "positive: up on left side"},
                                 std::move(shearSeries)));

    // Overwrites `found`: from here it tells whether the joint has a reaction line, and if not,
    // the diagram is left out without an error.
    const std::size_t reaction = lineOfJoint(results, InfluenceFamily::Reactions, joint, found);
    if (found) {
        diagrams.push_back(diagramOn(beam,
                                     {.name = prefix + "reaction",
                                      .table = reactions,
                                      .title = "Influence line of the reaction at " + where,
                                      .yLabel = "reaction (kN per kN)",
                                      .signConvention = std::string(kUnitLoad) + "positive: up"},
                                     {lineSeries(results, keptLine(results, InfluenceFamily::Reactions, reaction, joint),
                                                 "reaction at joint " + std::to_string(joint), kValueColour)}));
    }
    // Set last, so the moment, shear and reaction diagrams share one axis label.
    for (Diagram& diagram : diagrams) diagram.xLabel = "x of the unit load (m)";
    return diagrams;
}

}  // namespace bridge::report
