#include "programc/program_c.h"

#include <string>

#include "design/design_values.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "model/program_run.h"
#include "model/run_stage.h"
#include "model/section_reading.h"
#include "programc/program_c_check.h"
#include "programc/scratch_position_store.h"

namespace bridge {

namespace {

const StartupScreen kProgramCScreen = bridgeStartupScreen(
    "      ANALYSIS OF CONTINUOUS BEAM BRIDGE, SI UNITS BRITISH LOADING",
    "           TRUCK MOVES ACROSS BRIDGE IN TWO FOOT  INCREMENTS");

// Truck positions per metre of bridge: steps of 1/1.64 m, about two feet.
constexpr float kPositionsPerMetre = 1.64f;

// The file gives neither a truck count nor analysis flags; the model stays
// in kN and metres, only the modulus goes from MPa to kN/m^2.
ModelReadingStyle makeProgramCReading() {
    ModelReadingStyle style;
    style.layout.truckCountInFile = false;
    style.layout.analysisFlags = false;
    style.units.lengthPerMetre = 1.0f;
    style.units.inertiaPerM4 = 1.0f;
    style.units.modulusPerMpa = kModulusMpaToKnM2;
    style.echo.truckCountLine = false;
    style.echo.symmetryLine = false;
    style.echo.truckStepLine = "            TRUCK MOVES ACROSS BRIDGE IN TWO FOOT INCREMENTS";
    style.echo.modulusText = "                    MODULUS OF ELASTICITY (Mpa)= ";
    style.echo.modelTablesAlways = true;
    style.echo.beamUnits = "                                       (m^4)          (m)";
    style.echo.beamRow = "        ###       ###        ###    #######.#      ####.##";
    style.echo.springSupportRow = "                     ###               ##########";
    style.echo.inertiaGroupRow = "           ###               ###             #######.#";
    return style;
}

// Spacings, positions and results in metres as read and as printed.
TruckLoadingStyle makeBritishLoading() {
    TruckLoadingStyle style;
    style.echo.lengthPerMetre = 1.0f;
    style.echo.loadTypeText = "                    LIVE LOAD: ";
    style.echo.ordinalInLoadType = false;
    style.echo.leftToRightSpacingColumn = 12;
    style.run.positionsPerUnit = kPositionsPerMetre;
    style.run.progressInterval = 25;
    style.run.progressHeading = "DISTANCE FROM LEFT";
    style.report.lengthPerMetre = 1.0f;
    style.report.roundShearPositions = false;
    style.report.headings = kBritishEnvelopeHeadings;
    style.consoleTitle = {"", "", "TRUCK LOADING: moving concentrated loads for moment & shear"};
    style.reportBanner = {""};
    style.reportBanner.insert(style.reportBanner.end(), kBritishLoadingBanner.begin(), kBritishLoadingBanner.end());
    return style;
}

// The real type of the run by the precision policy, its note said once
// after the echo.
RealType chooseRealType(ProgramRun& run) {
    enterStage("stiffness");
    const RunPrecision precision = chooseRunPrecision(run.model, run.members);
    if (!precision.note.empty()) announce(run, precision.note);
    return precision.realType;
}

// The one truck through the scratch files in the run folder, which exist
// only while it runs (with the fourth file of the concurrent values when the
// results are asked for).
template <class Store, class Real>
void runBritishLoading(ProgramRun& run, AnalysisEngine<Real>& engine) {
    Store store(run.console);
    store.open(run.folder.path());
    enterStage("positions");
    runTruckAnalysis(run.model, engine, britishLoading(), store, run.input, run.report,
                     run.console, run.recorder(), truckDesignOptions(run.answers.design));
    store.closeAndDelete();
}

// The stiffness set up once, then the truck and, when asked for, the
// influence lines.
template <class Real>
void analyse(ProgramRun& run) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    if (run.recorder() != nullptr) {
        runBritishLoading<ConcurrentScratchPositionStore>(run, engine);
    } else {
        runBritishLoading<ScratchPositionStore>(run, engine);
    }
    if (run.answers.design.influenceLines) runInfluenceLines(run.model, engine, britishLoading(), *run.recorder());
}

// The design values; the console says the program ends; the run closes.
int endRun(ProgramRun& run) {
    finishDesignValues(run);
    warnInputLeftUnread(run.input, run.console);
    for (int i = 0; i < 6; ++i) run.console.endLine();
    run.console.writeLine("EXIT PROGRAM");
    return finishRun(run);
}

}  // namespace

const ModelReadingStyle& programCReading() {
    static const ModelReadingStyle style = makeProgramCReading();
    return style;
}

const TruckLoadingStyle& britishLoading() {
    static const TruckLoadingStyle style = makeBritishLoading();
    return style;
}

const ProgramUsage& programCUsage() {
    static const ProgramUsage usage{
        .name = "ORVALDB",
        .purpose =
            "ORVALDB: continuous beam bridge analysis in SI units under British loading. Reads and\n"
            "echoes its input data file and computes the envelopes of one truck stepped in 1/1.64 m.",
        .nodalMoments = false,
        .example = "ORVALDB --input bridge_c.dat --report bridge_c.report.txt --results bridge_c.json"};
    return usage;
}

int runProgramC(Console& console, const BatchAnswers& answers) {
    ProgramRun run(console, "ORVALDB", answers);
    return runStoppable(run, [&run] {
        refuseSketchRequest(run.answers);
        openDesignRun(run, kProgramCScreen);                // start-up, questions, combinations
        sketchBeforeRun(run);
        readRunModel(run, programCReading());               // reading and echo, kN and m
        if (chooseRealType(run) == RealType::kDouble) {     // stiffness, British loading
            analyse<double>(run);
        } else {
            analyse<float>(run);
        }
        return endRun(run);
    });
}

}  // namespace bridge
