#include "programa/program_a.h"

#include <new>
#include <string>

#include "common/input_channel.h"
#include "common/message_text.h"
#include "common/report_channel.h"
#include "common/run_stop.h"
#include "common/startup_dialogue.h"
#include "engine/analysis_engine.h"
#include "engine/precision_guard.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"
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

const char* const kMembersFileName = "MEMBERS";

// The channels and the model of one run of program A.
struct ProgramARun {
    Console& console;
    ReportChannel report;
    InputChannel input;
    MembersFile members;
    BridgeModel model;
    std::string inputFileName;
    bool inputOpened = false;  // from here on a stopped run's report is kept
};

// Reading the report as input would read a file this run is replacing.
void refuseReportAsInput(const ProgramARun& run) {
    if (run.report.isReportFile(run.inputFileName)) {
        throw RunStop("the input data file " + quotedName(run.inputFileName) +
                      " is the report file: nothing was read or written; name another report "
                      "file or another input data file");
    }
}

// 7. MEMBERS on channel 2, then the input data file on channel 3.
void openChannels(ProgramARun& run) {
    refuseReportAsInput(run);
    run.members.open(kMembersFileName);
    run.input.open(run.inputFileName);
    run.inputOpened = true;
}

// 8. The model, with the input echo.
void readModel(ProgramARun& run) {
    ModelReading reading{run.input, run.report, run.members, run.model, run.inputFileName,
                         todayMonthDayYear()};
    readBridgeModel(reading);
    for (const std::string& warning : reading.warnings) run.console.writeLine(warning);
}

// 9. The real type of the run: single precision unless the guard finds its
// round-off visible, then double, said once after the echo.
RealType chooseRealType(ProgramARun& run) {
    const PrecisionCheck check = checkSinglePrecision(run.model, run.members);
    if (check.realType == RealType::kDouble) {
        const std::string note = precisionNote(check);
        run.console.writeLine(note);
        run.report.writeLine(note);
        run.report.writeLine();
    }
    return check.realType;
}

// 9.-10. The stiffness set up once; every truck position solves through it.
template <class Real>
void analyse(ProgramARun& run) {
    AnalysisEngine<Real> engine(run.model, run.members);
    setUpStiffness(engine);
    if (run.model.truckCount > 0) {
        runTruckAnalysis(run.model, engine, run.input, run.report, run.console);
    }
}

// A stop: the message on the console and, so that a partial report is not
// taken for a complete one, at the end of the report too. `detail` is a
// second line that explains the first. A run that stopped before it opened
// the input data file has nothing worth a report: an existing file of the
// report's name is left as it was.
int stopRun(ProgramARun& run, const std::string& message, const std::string& detail = {}) {
    run.console.writeLine();
    run.console.writeLine(message);
    if (!detail.empty()) run.console.writeLine(detail);
    if (run.report.isOpen()) {
        try {
            if (run.report.lineOpen()) run.report.endLine();
            run.report.writeLine();
            run.report.writeLine("RUN STOPPED: " + message);
            if (!detail.empty()) run.report.writeLine(detail);
            if (run.inputOpened) {
                run.report.close();
            } else {
                run.report.discard();
            }
        } catch (const RunStop& e) {
            run.console.writeLine(e.what());
        }
    }
    run.members.closeAndDelete();
    return 1;
}

// 11. The report lands under its name; the console's last line says where.
void closeReport(ProgramARun& run) {
    const std::string destination = run.report.destinationNote();
    run.report.close();
    if (run.console.lineOpen()) run.console.endLine();
    run.console.writeLine(destination);
}

}  // namespace

int runProgramA(Console& console) {
    ProgramARun run{console, {}, {}, {}, {}, {}};
    try {
        showStartupScreen(console, kProgramAScreen);        // 2.
        chooseReportDestination(console, run.report);       // 3., 4., 5.
        run.inputFileName = askInputFileName(console);      // 6.
        openChannels(run);                                  // 7.
        readModel(run);                                     // 8.
        if (chooseRealType(run) == RealType::kDouble) {     // 9., 10.
            analyse<double>(run);
        } else {
            analyse<float>(run);
        }
        run.members.close();                                // 11.
        closeReport(run);
        return 0;
    } catch (const StructureUnstable& unstable) {
        return stopRun(run, unstable.what(), unstable.cause());
    } catch (const RunStop& stop) {
        return stopRun(run, stop.what());
    } catch (const std::bad_alloc&) {
        return stopRun(run, "not enough memory: the run needs more memory than this machine "
                            "can give");
    } catch (const std::exception& fault) {
        return stopRun(run, std::string("internal fault: ") + fault.what());
    }
}

}  // namespace bridge
