#pragma once
// The echo of the input data file at the head of every report, written while
// the file is read so that the report documents the model it was computed
// from. Values read from the file are printed as read (metres, m^4, MPa,
// kN/m); stored values are converted back from the program's units. The
// lines given as read are also recorded in `results` when it is not null.

#include <string>

#include "common/report_channel.h"
#include "common/run_results.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"

namespace bridge {

// Column at which a title of `length` characters starts when centred on 79
// columns: (79 - length) / 2 rounded half to even; a title too long to centre
// starts at column 1.
int centredTitleColumn(int length);

void echoHeading(ReportChannel& report, const BridgeModel& model, const std::string& inputFileName,
                 const std::string& date, const EchoStyle& style);
void echoCoordinateHeadings(ReportChannel& report);
void echoCoordinateLine(ReportChannel& report, RunResults* results, int count, int firstJoint,
                        float x, float dx);
void echoCoordinateEnd(ReportChannel& report);
void echoModulus(ReportChannel& report, RunResults* results, float modulusAsRead,
                 const EchoStyle& style);
void echoInertiaHeadings(ReportChannel& report);
void echoInertiaGroup(ReportChannel& report, RunResults* results, int firstJoint, int lastJoint,
                      float inertiaAsRead, const EchoStyle& style);
void echoHingeHeadings(ReportChannel& report);
void echoHinge(ReportChannel& report, RunResults* results, int member, float ratio);
void echoSupports(ReportChannel& report, const BridgeModel& model, const ModelReadingStyle& style);
void echoModelTables(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                     const ModelReadingStyle& style);

}  // namespace bridge
