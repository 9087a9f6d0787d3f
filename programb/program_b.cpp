#include "programb/program_b.h"

#include <optional>

#include "common/exit_status.h"
#include "common/message_text.h"
#include "common/report_channel.h"
#include "common/report_texts/program_b_templates.h"
#include "common/run_stop.h"
#include "design/design_values.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "model/bridge_model.h"
#include "model/hand_over.h"
#include "model/hand_over_hook.h"
#include "model/members_file.h"
#include "model/program_run.h"
#include "model/run_stage.h"
#include "model/section_reading.h"
#include "model/shared_state.h"
#include "programb/analysis_context.h"
#include "programb/dead_load.h"
#include "programb/lane/lane_loading.h"
#include "programb/prestress.h"
#include "programb/program_b_counts.h"
#include "programb/result_report.h"
#include "programb/settlement.h"
#include "programb/unit_conversion.h"

namespace bridge {

namespace {

// What program B keeps beside the run: the counts it derives, the
// displacement flags, and the stiffness program A factorised, in kN and
// feet, in its real type, which lane loading solves with.
struct ProgramBState {
    ProgramBCounts counts;
    DisplacementFlags flags;
    SharedState handed;
};

// The model as program A handed it over, in kN and feet.
void restoreModel(ProgramRun& run, ProgramBState& b, SharedState& state) {
    restoreBridgeModel(state, run.model);
    b.handed = std::move(state);
    showHandOver(HandOverSide::received, run.model, b.handed, run.input);
}

// The printer set-up, each sequence a line of its own after program A's part.
void writePrinterSetUp(ReportChannel& report) {
    report.writeLine(kSelectGraphicTable);
    report.writeLine(kPrintUpperControlCodes);
}

// MEMBERS, as program A left it in the run folder: one record per member.
void reopenMembers(ProgramRun& run) {
    run.members.reopen(run.folder.pathOf(kMembersFileName), run.model.memberCount);
    for (int m = 1; m <= run.model.memberCount; ++m) {
        const MemberRecord& record = run.members.read(m);  // a missing record stops the run
        if (record.startJoint != m || record.endJoint != m + 1) {
            throw FileError("the scratch file " + quotedName(run.members.path()) + ": record " +
                            std::to_string(m) + " is not the record program A wrote for member " +
                            std::to_string(m));
        }
    }
}

// Lane loading works in kN and feet on the stiffness program A
// factorised, in program A's real type: the engine takes that factor as
// its stiffness and never factorises.
template <class Real>
void runLaneOnHandedFactor(ProgramRun& run, ProgramBState& b, const Table2<Real>& factor) {
    AnalysisEngine<Real> engine(run.model, run.members);
    engine.stiffness = factor;
    LaneContext context{.model = run.model,
                        .members = run.members,
                        .input = run.input,
                        .report = run.report,
                        .console = run.console,
                        .counts = b.counts,
                        .nodalMomentsAnswer = run.answers.active ? run.answers.nodalMoments : kAskAtConsole,
                        .results = run.recorder(),
                        .pointEnvelopes = wantsPointEffects(run.answers.design),
                        .pointDeflections = run.answers.design.deflections};
    runLaneLoading(context, engine);
}

void runLaneStep(ProgramRun& run, ProgramBState& b) {
    if (run.answers.active && run.answers.nodalMoments == kAskAtConsole) {
        throw CommandLineError("lane loading asks whether the moments at every joint are wanted: a "
                               "batch run answers with --nodal-moments yes or no");
    }
    enterStage("lane loading");
    if (b.handed.stiffnessType == HandedRealType::Double) {
        runLaneOnHandedFactor(run, b, b.handed.stiffnessDouble);
    } else {
        runLaneOnHandedFactor(run, b, b.handed.stiffnessSingle);
    }
}

// The stiffness again, in kN and metres, in the real types the precision
// policy solves program B's analyses in. Single precision that cannot
// factorise the matrix leaves the run to double, said once.
void setUpMetricStiffness(ProgramRun& run, const ProgramBState& b,
                          std::optional<AnalysisEngine<float>>& single,
                          AnalysisEngine<double>& exact, MetricEngines& engines) {
    enterStage("metric stiffness");
    engines.exact = &exact;
    const RealType runType =
        b.handed.stiffnessType == HandedRealType::Double ? RealType::kDouble : RealType::kSingle;
    if (alsoSolvedInSingle(runType)) {
        single.emplace(run.model, run.members);
        try {
            setUpStiffness(*single);
            engines.single = &*single;
        } catch (const PivotNotPositive&) {
            const std::string note = singleFactorFailedNote();
            run.console.writeLine(note);
            run.report.writeLine(note);
        }
    }
    setUpStiffness(exact);
}

bool selected(const std::string& flag) { return flag == "Y"; }

// The closing steps, after the analyses or after a settlement that
// named a joint which is not a support; the report closes as the program
// ends.
int closeProgramB(ProgramRun& run, int status, const std::string& stop = std::string()) {
    run.console.writeLine();
    run.console.writeLine();
    run.console.writeLine("EXIT PROGRAM");
    for (int i = 0; i < 7; ++i) run.console.writeLine();
    return finishRun(run, status, stop);
}

// The main flow, from the hand-over to the close.
int continueProgramA(ProgramRun& run, ProgramBState& b, HandOverImage& handed) {
    // Take over program A's channels and model, in kN and feet.
    continueRun(run, handed);
    restoreModel(run, b, handed.state);
    writePrinterSetUp(run.report);
    b.counts = deriveProgramBCounts(run.model);
    run.console.clearScreen();
    reopenMembers(run);
    // Lane loading on program A's factor.
    if (selected(run.model.laneFlag)) runLaneStep(run, b);
    // The model in kN and metres, its stiffness in the real types of the
    // precision policy, then the analyses the flags select.
    convertToMetric(run.model, run.members);
    std::optional<AnalysisEngine<float>> single;
    AnalysisEngine<double> exact(run.model, run.members);
    MetricEngines engines;
    setUpMetricStiffness(run, b, single, exact, engines);
    ProgramBContext context{.model = run.model,
                            .members = run.members,
                            .input = run.input,
                            .report = run.report,
                            .console = run.console,
                            .counts = b.counts,
                            .flags = b.flags,
                            .results = run.recorder(),
                            .pointEffects = wantsPointEffects(run.answers.design)};
    if (selected(run.model.deadLoadFlag) || selected(run.model.settlementFlag)) {
        printSignConvention(run.report);
    }
    if (selected(run.model.deadLoadFlag)) {
        enterStage("dead load");
        runDeadLoad(context, engines);
    }
    if (selected(run.model.prestressFlag)) {
        enterStage("prestress");
        runPrestress(context, engines);
    }
    if (selected(run.model.settlementFlag)) {
        enterStage("settlement");
        if (!runSettlement(context, engines)) {
            return closeProgramB(run, kExitBadInput, kSettlementNotASupport);
        }
    }
    finishDesignValues(run);
    warnInputLeftUnread(run.input, run.console);
    return closeProgramB(run, kExitDone);
}

}  // namespace

int refuseToStart(Console& console, const std::string& why) {
    console.writeStopLine(kProgramBName +
                          " is started by ORVALDA1 at the end of its run; run ORVALDA1 instead.");
    console.writeStopLine("(" + why + ")");
    return kExitCommandLine;
}

int runProgramB(Console& console, HandOverImage& handed) {
    ProgramRun run(console, kProgramBName);
    run.namesReportAfterStop = true;
    ProgramBState b;
    return runStoppable(run, [&] {
        try {
            return continueProgramA(run, b, handed);
        } catch (const StructureUnstable& unstable) {
            // Program B's unstable structure ends its report with the two
            // lines alone, as the factorisation wrote them.
            return stopRun(run, describeStop(unstable), StopMark::alone);
        }
    });
}

}  // namespace bridge
