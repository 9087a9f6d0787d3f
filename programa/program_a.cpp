#include "programa/program_a.h"

#include "common/run_stop.h"
#include "design/design_values.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "model/hand_over.h"
#include "model/program_run.h"
#include "model/run_stage.h"
#include "model/shared_state.h"
#include "programa/program_a_check.h"
#include "truck/truck_analysis.h"

namespace bridge {

namespace {

const StartupScreen kProgramAScreen = bridgeStartupScreen(
    "                       CONTINUOUS BEAM BRIDGE ANALYSIS ",
    "                  TRUCK MOVES ACROSS BRIDGE IN ONE FOOT  INCREMENTS");

// A batch run asks nothing: a run whose lane loading will ask for the
// moments at every joint needs the answer on the command line, and is told
// so before anything is analysed.
void requireNodalMomentsAnswer(const ProgramRun& run) {
    if (!run.answers.active || run.answers.nodalMoments != 0 || run.model.laneFlag != "Y") return;
    throw CommandLineError(
        "the input data file asks for lane loading (LANE LOADING \"Y\"), which asks whether the "
        "moments at every joint are wanted: a batch run answers with --nodal-moments yes or no");
}

// The real type of the run by the precision policy, its note said once
// after the echo.
RealType chooseRealType(ProgramRun& run) {
    enterStage("stiffness");
    const RunPrecision precision = chooseRunPrecision(run.model, run.members);
    if (!precision.note.empty()) announce(run, precision.note);
    return precision.realType;
}

// The state with the factorised stiffness, the input channel at the next
// item, the report and the run folder go to ORVALDA2, which replaces this
// program. MEMBERS is closed by the replacement (close-on-exec) and program
// B reopens it in the run folder.
template <class Real>
void handOverToProgramB(ProgramRun& run, const Table2<Real>& stiffness) {
    SharedState state = captureSharedState(run.model);
    setHandedStiffness(state, stiffness);
    // A truck report may leave its last line open; program B starts on a new one.
    if (run.report.lineOpen()) run.report.endLine();
    startProgramB(state, run);
}

// The stiffness set up once; every truck position solves through it,
// then the influence lines when asked for, and program B's lane loading
// after them.
template <class Real>
void analyseAndHandOver(ProgramRun& run) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    const DesignOptions& design = run.answers.design;
    if (run.model.truckCount > 0) {
        enterStage("trucks");
        runTruckAnalysis(run.model, engine, run.input, run.report, run.console, run.recorder(),
                         truckDesignOptions(design));
    }
    if (design.influenceLines) runInfluenceLines(run.model, engine, TruckLoadingStyle{}, *run.recorder());
    handOverToProgramB(run, engine.stiffness);
}

}  // namespace

const ProgramUsage& programAUsage() {
    static const ProgramUsage usage{
        .name = "ORVALDA1",
        .purpose =
            "ORVALDA1: continuous beam bridge analysis. Reads and echoes the input data file and\n"
            "computes the truck envelopes, then ORVALDA2 (beside it) goes on with lane loading, dead\n"
            "load, prestressing and settlement in the same report.",
        .nodalMoments = true,
        .example = "ORVALDA1 --input bridge.dat --report bridge.report.txt --nodal-moments yes "
                   "--results bridge.json"};
    return usage;
}

int runProgramA(Console& console, const BatchAnswers& answers) {
    ProgramRun run(console, "ORVALDA1", answers);
    // A normal end does not return: ORVALDA2 replaces this program.
    return runStoppable(run, [&run] {
        refuseSketchRequest(run.answers);
        // Open the run: start-up screen, report destination, the combinations
        // file when one is named, input file.
        openDesignRun(run, kProgramAScreen);
        // A sketch asked for on the command line is drawn from a reading of
        // its own, before anything is analysed.
        sketchBeforeRun(run);
        // Read and echo the model, in kN and feet.
        readRunModel(run, ModelReadingStyle{});
        requireNodalMomentsAnswer(run);
        // Choose the run's precision: single unless round-off would show;
        // then set up the stiffness, move the trucks and hand over to ORVALDA2.
        if (chooseRealType(run) == RealType::kDouble) {
            analyseAndHandOver<double>(run);
        } else {
            analyseAndHandOver<float>(run);
        }
        return kExitDone;  // not reached: the hand-over returns only by a stop
    });
}

}  // namespace bridge
