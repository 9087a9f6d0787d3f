#include "programa/program_a.h"

#include "engine/analysis_engine.h"
#include "engine/precision_guard.h"
#include "model/hand_over.h"
#include "model/program_run.h"
#include "model/shared_state.h"
#include "truck/truck_analysis.h"

namespace bridge {

namespace {

const StartupScreen kProgramAScreen = bridgeStartupScreen(
    "                       CONTINUOUS BEAM BRIDGE ANALYSIS ",
    "                  TRUCK MOVES ACROSS BRIDGE IN ONE FOOT  INCREMENTS");

// 9. The real type of the run: single precision unless the guard finds its
// round-off visible, then double, said once after the echo.
RealType chooseRealType(ProgramRun& run) {
    const PrecisionCheck check = checkSinglePrecision(run.model, run.members);
    if (check.realType == RealType::kDouble) announce(run, precisionNote(check));
    return check.realType;
}

// 11. MEMBERS closed (program B reopens it); the state with the factorised
// stiffness, the input channel at the next item and the report go to
// ORVALDA2, which replaces this program.
template <class Real>
void handOverToProgramB(ProgramRun& run, const Table2<Real>& stiffness, const std::string& dumpPath) {
    run.members.close();
    SharedState state = captureSharedState(run.model);
    setHandedStiffness(state, stiffness);
    // A truck report may leave its last line open; program B starts on a new one.
    if (run.report.lineOpen()) run.report.endLine();
    startProgramB(state, run.input, run.report, dumpPath);
}

// 9.-11. The stiffness set up once; every truck position solves through it,
// and program B's lane loading after them.
template <class Real>
void analyseAndHandOver(ProgramRun& run, const std::string& dumpPath) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    if (run.model.truckCount > 0) {
        runTruckAnalysis(run.model, engine, run.input, run.report, run.console);
    }
    handOverToProgramB(run, engine.stiffness, dumpPath);
}

}  // namespace

int runProgramA(Console& console, const std::string& handOverDump) {
    ProgramRun run(console);
    // A normal end does not return: ORVALDA2 replaces this program.
    return runStoppable(run, [&run, &handOverDump] {
        openRun(run, kProgramAScreen);                      // 2.-7.
        readRunModel(run, ModelReadingStyle{});             // 8. kN and feet
        if (chooseRealType(run) == RealType::kDouble) {     // 9., 10., 11.
            analyseAndHandOver<double>(run, handOverDump);
        } else {
            analyseAndHandOver<float>(run, handOverDump);
        }
    });
}

}  // namespace bridge
