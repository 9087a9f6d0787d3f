#pragma once
// Reading the bridge model from the input data file, with the
// input echo written between the reads and the MEMBERS records written as
// soon as their data are known. On return the channel stands at the first
// item after the support sections (the truck sections, then program B's).

#include <string>
#include <vector>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/run_results.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"

namespace bridge {

struct ModelReading {
    InputChannel& input;
    ReportChannel& report;
    MembersFile& members;
    BridgeModel& model;
    std::string inputFileName;  // as typed, for the heading
    std::string date;           // MM-DD-YYYY, for the heading
    // Filled by the reading: lines that say how data the analysis cannot use
    // as given are taken. They are on the report already; the program shows
    // them on the console as well.
    std::vector<std::string> warnings{};
    // The program's layout of the file, its units and its echo.
    ModelReadingStyle style{};
    // Filled by the reading: lines for the console only, about input taken
    // in a meaning the engineer may not have meant (a flag "y").
    std::vector<std::string> consoleWarnings{};
    // Records the echo's tables as numbers; null when nothing is recorded.
    RunResults* results = nullptr;
    // The line of the input data file each of `warnings` is about.
    std::vector<int> warningLines{};
};

void readBridgeModel(ModelReading& reading);

// Applies one coordinate generation line to jointX (metres, before conversion).
void generateCoordinates(BridgeModel& model, int count, int firstJoint, float x, float dx);
// Record m = (m, m + 1, average of the two nodal inertias, length 0).
void writeMemberRecords(const BridgeModel& model, MembersFile& members);
// spanCount, spanJoints and shearPointCount from supportFlag.
void buildSpanTable(BridgeModel& model);
// Every joint once, every interior support twice (truck/shear_points.h),
// from the joints and the supports.
Int16 shearPointCountOf(const BridgeModel& model);
// Sets each record's length from the joint coordinates.
void completeMemberRecords(const BridgeModel& model, MembersFile& members);

}  // namespace bridge
