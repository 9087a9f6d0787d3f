#pragma once
// What program B's analyses share: the model in kN and metres, its MEMBERS
// records, the channels, the derived counts, the displacement flags and what
// records the tables as numbers.

#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/run_results.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "programb/program_b_counts.h"
#include "programb/result_report.h"

namespace bridge {

struct ProgramBContext {
    BridgeModel& model;
    MembersFile& members;
    InputChannel& input;
    ReportChannel& report;
    Console& console;
    const ProgramBCounts& counts;
    DisplacementFlags& flags;
    RunResults* results = nullptr;  // null: the tables are only printed
    // The effects at every result point go to the results too (for load
    // combinations and deflections).
    bool pointEffects = false;
};

// The engines of the analyses in kN and metres, both set up once. A run in
// single precision solves each analysis in both types and prints, table by
// table, the single-precision results where they are accurate; a run in
// double (program A's precision guard chose it, or single precision could
// not factorise the matrix) has no single-precision engine.
struct MetricEngines {
    AnalysisEngine<float>* single = nullptr;
    AnalysisEngine<double>* exact = nullptr;
};

// One load case of an analysis in kN and metres (dead load, settlement),
// by the precision policy: `solve`(engine) in double, and in single
// precision too where the run has it; the tables printed from single
// precision where it is accurate, else from double. Single precision that
// cannot factorise its own matrix (the settlement's penalty) leaves the
// tables to double under its note. Says which tables came from double
// precision (all of them when single precision was not solved).
template <class Solve>
TablesFromDouble solveAndPrintResults(ProgramBContext& c, const MetricEngines& engines, Solve solve) {
    solve(*engines.exact);
    AnalysisEngine<float>* single = engines.single;
    if (single != nullptr) {
        try {
            solve(*single);
        } catch (const PivotNotPositive&) {
            c.report.writeLine(singleFactorFailedNote());
            single = nullptr;
        }
    }
    if (single == nullptr) {
        printResults(c.report, c.model, c.members, engines.exact->results(), c.flags, c.results);
        return TablesFromDouble{.displacements = true, .endForces = true, .reactions = true};
    }
    return printCheckedResults(c.report, c.model, c.members, single->results(), engines.exact->results(), c.flags,
                               c.results);
}

}  // namespace bridge
