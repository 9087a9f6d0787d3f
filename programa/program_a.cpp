#include "programa/program_a.h"

#include "common/run_stop.h"
#include "design/design_values.h"
#include "engine/analysis_engine.h"
#include "engine/precision_guard.h"
#include "model/hand_over.h"
#include "model/program_run.h"
#include "model/run_stage.h"
#include "model/shared_state.h"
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

// 9. The real type of the run: single precision unless the guard finds its
// round-off visible, then double, said once after the echo.
RealType chooseRealType(ProgramRun& run) {
    enterStage("stiffness");
    const PrecisionCheck check = checkSinglePrecision(run.model, run.members);
    if (check.realType == RealType::kDouble) announce(run, precisionNote(check));
    return check.realType;
}

// 11. MEMBERS closed (program B reopens it in the run folder); the state
// with the factorised stiffness, the input channel at the next item, the
// report and the run folder go to ORVALDA2, which replaces this program.
template <class Real>
void handOverToProgramB(ProgramRun& run, const Table2<Real>& stiffness, const std::string& dumpPath) {
    run.members.close();
    SharedState state = captureSharedState(run.model);
    setHandedStiffness(state, stiffness);
    // A truck report may leave its last line open; program B starts on a new one.
    if (run.report.lineOpen()) run.report.endLine();
    startProgramB(state, run, dumpPath);
}

// 9.-11. The stiffness set up once; every truck position solves through it,
// and program B's lane loading after them.
template <class Real>
void analyseAndHandOver(ProgramRun& run, const std::string& dumpPath) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    if (run.model.truckCount > 0) {
        enterStage("trucks");
        runTruckAnalysis(run.model, engine, run.input, run.report, run.console, run.recorder());
    }
    handOverToProgramB(run, engine.stiffness, dumpPath);
}

}  // namespace

const ProgramUsage& programAUsage() {
    static const ProgramUsage usage{
        "ORVALDA1",
        "ORVALDA1: continuous beam bridge analysis. Reads and echoes the input data file and\n"
        "computes the truck envelopes, then ORVALDA2 (beside it) goes on with lane loading, dead\n"
        "load, prestressing and settlement in the same report.",
        true,
        "ORVALDA1 --input bridge.dat --report bridge.report.txt --nodal-moments yes "
        "--results bridge.json"};
    return usage;
}

int runProgramA(Console& console, const BatchAnswers& answers, const std::string& handOverDump) {
    ProgramRun run(console, "ORVALDA1", answers);
    // A normal end does not return: ORVALDA2 replaces this program.
    return runStoppable(run, [&run, &handOverDump] {
        openDesignRun(run, kProgramAScreen);                // 2.-7.
        readRunModel(run, ModelReadingStyle{});             // 8. kN and feet
        requireNodalMomentsAnswer(run);
        if (chooseRealType(run) == RealType::kDouble) {     // 9., 10., 11.
            analyseAndHandOver<double>(run, handOverDump);
        } else {
            analyseAndHandOver<float>(run, handOverDump);
        }
        return kExitDone;  // not reached: the hand-over returns only by a stop
    });
}

}  // namespace bridge
