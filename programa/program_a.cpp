#include "programa/program_a.h"

#include "engine/analysis_engine.h"
#include "engine/precision_guard.h"
#include "model/program_run.h"
#include "truck/truck_analysis.h"

namespace bridge {

namespace {

const StartupScreen kProgramAScreen{
    {
        "                       CONTINUOUS BEAM BRIDGE ANALYSIS ",
        "",
        "     Joints are numbered consecutively (starting with 1) from left",
        "     Members are numbered consecutively (starting with 1) from left",
        "",
        "",
        "            SI UNITS:",
        "                     LOADS                   kN",
        "                     DISTANCE                m",
        "                     MOMENT OF INERTIA       m^4",
        "                     MODULUS OF ELASTICITY   MPa",
        "",
        "                  TRUCK MOVES ACROSS BRIDGE IN ONE FOOT  INCREMENTS",
    },
    {
        "                THE AUTHOR ACCEPTS NO LIABILITY WHATSOEVER ",
        "                    RELATED TO THE USE OF THIS PROGRAM",
    },
};

// 9. The real type of the run: single precision unless the guard finds its
// round-off visible, then double, said once after the echo.
RealType chooseRealType(ProgramRun& run) {
    const PrecisionCheck check = checkSinglePrecision(run.model, run.members);
    if (check.realType == RealType::kDouble) announce(run, precisionNote(check));
    return check.realType;
}

// 9.-10. The stiffness set up once; every truck position solves through it.
template <class Real>
void analyse(ProgramRun& run) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    if (run.model.truckCount > 0) {
        runTruckAnalysis(run.model, engine, run.input, run.report, run.console);
    }
}

}  // namespace

int runProgramA(Console& console) {
    ProgramRun run(console);
    return runStoppable(run, [&run] {
        openRun(run, kProgramAScreen);                      // 2.-7.
        readRunModel(run);                                  // 8.
        if (chooseRealType(run) == RealType::kDouble) {     // 9., 10.
            analyse<double>(run);
        } else {
            analyse<float>(run);
        }
        run.members.close();                                // 11.
        closeReport(run);
    });
}

}  // namespace bridge
