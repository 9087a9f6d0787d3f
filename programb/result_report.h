#pragma once
// The full result of one load case (dead load, settlement): joint
// displacements, member end forces and vertical reactions, printed as the
// engine left them in kN and metres; and the sign-convention block printed
// once before the first of them.

#include <string>

#include "common/report_channel.h"
#include "common/run_results.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

// The two flags that can suppress the displacement table; each is empty
// until its section has been read.
struct DisplacementFlags {
    std::string deadLoad;
    std::string settlement;

    // Either flag exactly "N" (case-sensitive) suppresses the table, for the
    // rest of the run.
    bool showDisplacements() const { return deadLoad != "N" && settlement != "N"; }
};

void printSignConvention(ReportChannel& report);

// The three tables of the last solved load case, in one real type; each
// also recorded in `recorded`, when given, from the values it is printed
// from. Values beyond the report's range throw ResultBeyondRange before
// anything is printed (common/result_range.h).
template <class Real>
void printResults(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                  const EngineResults<Real>& results, const DisplacementFlags& flags,
                  RunResults* recorded = nullptr);

// Prints one table from the accurate type (engine/precision_policy.h):
// `single`() where single precision is accurate, else an empty line, the
// note and `exact`().
template <class PrintSingle, class PrintDouble>
void printChecked(ReportChannel& report, const TableComparison& comparison, PrintSingle single,
                  PrintDouble exact) {
    if (comparison.singleAccurate) {
        single();
        return;
    }
    report.writeLine();
    report.writeLine(doublePrecisionTableNote(comparison));
    exact();
}

// Which of the tables came from double precision.
struct TablesFromDouble {
    bool displacements = false;
    bool endForces = false;
    bool reactions = false;

    bool any() const { return displacements || endForces || reactions; }
};

// The same tables from the load case solved in both types: each table from
// single precision where it is accurate, else from double precision under
// its note; says which came from double precision.
TablesFromDouble printCheckedResults(ReportChannel& report, const BridgeModel& model, const MembersFile& members,
                                     const EngineResults<float>& single, const EngineResults<double>& exact,
                                     const DisplacementFlags& flags, RunResults* recorded = nullptr);

}  // namespace bridge
