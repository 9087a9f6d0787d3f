#include "programb/program_b.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "common/exit_status.h"
#include "common/input_channel.h"
#include "common/message_text.h"
#include "common/report_channel.h"
#include "common/results_file.h"
#include "common/run_results.h"
#include "common/run_stop.h"
#include "engine/analysis_engine.h"
#include "engine/precision_guard.h"
#include "model/bridge_model.h"
#include "model/hand_over.h"
#include "model/members_file.h"
#include "model/section_reading.h"
#include "model/shared_state.h"
#include "programb/analysis_context.h"
#include "programb/dead_load.h"
#include "programb/lane/lane_loading.h"
#include "programb/precision_choice.h"
#include "programb/prestress.h"
#include "programb/program_b_counts.h"
#include "programb/program_b_templates.h"
#include "programb/result_report.h"
#include "programb/settlement.h"
#include "programb/unit_conversion.h"

namespace bridge {

namespace {

const char* const kMembersFileName = "MEMBERS";

// The channels, the model and the tables of one run of program B.
struct ProgramBRun {
    Console& console;
    ReportChannel report;
    InputChannel input;
    MembersFile members;
    BridgeModel model;
    ProgramBCounts counts;
    DisplacementFlags flags;
    bool membersOpened = false;
    // The stiffness program A factorised, in kN and feet, in its real type;
    // program B's lane loading solves with it.
    SharedState handed;
    // A batch run's answers; its results, when it asked for them.
    BatchHandOver batch;
    ResultsFile resultsFile;
    std::unique_ptr<RunResults> results;
};

// Program A's results, read back from the results file it handed on.
void continueResults(ProgramBRun& run, const BatchHandOver& batch) {
    if (!batch.hasResults) return;
    run.resultsFile.adopt(batch.results);
    try {
        run.results = std::make_unique<RunResults>(
            RunResults::continued(run.resultsFile.readBack(), kProgramBName));
    } catch (const std::runtime_error& e) {
        throw FileError("the results file's temporary file " + quotedName(batch.results.temporaryPath) +
                        " cannot be read back: " + e.what());
    }
    run.report.recordTablesIn(run.results.get());
}

// The report and the input data file go on where program A left them, and
// so do a batch run's answers and results.
void continueChannels(ProgramBRun& run, const HandOverImage& handed) {
    run.report.adopt(handed.report);
    run.input.adopt(handed.input.descriptor, handed.input.name,
                    static_cast<long>(handed.input.offset), handed.input.line);
    run.batch = handed.batch;
    continueResults(run, handed.batch);
}

// The model as program A handed it over, in kN and feet.
void restoreModel(ProgramBRun& run, SharedState& state, const std::string& dumpPath) {
    restoreBridgeModel(state, run.model);
    run.handed = std::move(state);
    if (!dumpPath.empty()) {
        SharedState received = captureSharedState(run.model);
        received.stiffnessType = run.handed.stiffnessType;
        received.stiffnessSingle = run.handed.stiffnessSingle;
        received.stiffnessDouble = run.handed.stiffnessDouble;
        std::ofstream out(dumpPath, std::ios::binary);
        out << describeSharedState(received);
        out << describeNextItem(run.input);
    }
}

// 2. The printer set-up, each sequence a line of its own after program A's part.
void writePrinterSetUp(ReportChannel& report) {
    report.writeLine(kSelectGraphicTable);
    report.writeLine(kPrintUpperControlCodes);
}

// 5. MEMBERS, as program A left it: one record per member.
void reopenMembers(ProgramBRun& run) {
    run.members.open(kMembersFileName);
    run.membersOpened = true;
    for (int m = 1; m <= run.model.memberCount; ++m) {
        const MemberRecord& record = run.members.read(m);  // a missing record stops the run
        if (record.startJoint != m || record.endJoint != m + 1) {
            throw FileError("scratch file MEMBERS: record " + std::to_string(m) +
                            " is not the record program A wrote for member " + std::to_string(m));
        }
    }
}

// 6. Lane loading works in kN and feet on the stiffness program A
// factorised, in program A's real type: the engine takes that factor as
// its stiffness and never factorises.
template <class Real>
void runLaneOnHandedFactor(ProgramBRun& run, const Table2<Real>& factor) {
    AnalysisEngine<Real> engine(run.model, run.members);
    engine.stiffness = factor;
    LaneContext context{run.model,   run.members, run.input,
                        run.report,  run.console, run.counts,
                        run.batch.batch ? run.batch.nodalMoments : kAskAtConsole};
    runLaneLoading(context, engine);
}

void runLaneStep(ProgramBRun& run) {
    if (run.batch.batch && run.batch.nodalMoments == kAskAtConsole) {
        throw CommandLineError("lane loading asks whether the moments at every joint are wanted: a "
                               "batch run answers with --nodal-moments yes or no");
    }
    if (run.handed.stiffnessType == HandedRealType::Double) {
        runLaneOnHandedFactor(run, run.handed.stiffnessDouble);
    } else {
        runLaneOnHandedFactor(run, run.handed.stiffnessSingle);
    }
}

// 8. The stiffness again, in kN and metres: in double always, in single
// precision too unless program A computed in double. Single precision that
// cannot factorise the matrix leaves the run to double, said once.
void setUpMetricStiffness(ProgramBRun& run, std::optional<AnalysisEngine<float>>& single,
                          AnalysisEngine<double>& exact, MetricEngines& engines) {
    engines.exact = &exact;
    if (run.handed.stiffnessType == HandedRealType::Single) {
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

void deleteMembers(ProgramBRun& run) {
    if (run.membersOpened) {
        run.members.closeAndDelete();
    } else {
        std::remove(kMembersFileName);
    }
}

// The results of a batch run land beside the report, saying how the run
// ended; a failure there is told on the console.
int closeResults(ProgramBRun& run, int status, const std::string& stop, const std::string& detail) {
    if (run.results == nullptr) return status;
    try {
        run.resultsFile.write(status == kExitDone ? run.results->complete(status)
                                                  : run.results->stopped(status, stop, detail));
        run.console.writeLine(run.resultsFile.commit());
    } catch (const RunStop& e) {
        run.console.writeLine(e.what());
        return status == kExitDone ? exitStatusFor(e.cause()) : status;
    }
    return status;
}

// The report closes as the program ends: a file goes into place under its
// name, the print queue is waited for; the console's last line says where the
// report went. A failure there is told on the console. `stop` says why a run
// that did not finish ended, for its results.
int closeReport(ProgramBRun& run, int status, const std::string& stop = {},
                const std::string& detail = {}) {
    try {
        if (run.report.isOpen()) {
            const std::string destination = run.report.destinationNote();
            if (run.report.lineOpen()) run.report.endLine();
            run.report.close();
            if (run.console.lineOpen()) run.console.endLine();
            run.console.writeLine(destination);
        }
    } catch (const RunStop& e) {
        run.console.writeLine(e.what());
        const int failed = status == kExitDone ? exitStatusFor(e.cause()) : status;
        return closeResults(run, failed, status == kExitDone ? e.what() : stop, detail);
    }
    return closeResults(run, status, stop, detail);
}

// 13.-15. The closing steps, after the analyses or after a settlement that
// named a joint which is not a support.
int closeRun(ProgramBRun& run, int status, const std::string& stop = {}) {
    run.console.writeLine();
    run.console.writeLine();
    run.console.writeLine("EXIT PROGRAM");
    deleteMembers(run);
    run.input.close();
    for (int i = 0; i < 7; ++i) run.console.writeLine();
    return closeReport(run, status, stop);
}

// A stop: the message on the console and at the end of the report.
int stopRun(ProgramBRun& run, int status, const std::string& message) {
    run.console.writeLine();
    run.console.writeLine(message);
    if (run.report.isOpen()) {
        try {
            if (run.report.lineOpen()) run.report.endLine();
            run.report.writeLine();
            run.report.writeLine("RUN STOPPED: " + message);
        } catch (const RunStop& e) {
            run.console.writeLine(e.what());
        }
    }
    deleteMembers(run);
    run.input.close();
    return closeReport(run, status, message);
}

// An unstable structure: the two lines on the report (and the console),
// and the cause the geometric check found.
int stopUnstable(ProgramBRun& run, const StructureUnstable& unstable) {
    run.console.writeLine();
    run.console.writeLine(unstable.what());
    if (!unstable.cause().empty()) run.console.writeLine(unstable.cause());
    try {
        if (run.report.lineOpen()) run.report.endLine();
        run.report.writeLine();
        run.report.writeLine(unstable.what());
        if (!unstable.cause().empty()) run.report.writeLine(unstable.cause());
    } catch (const RunStop& e) {
        run.console.writeLine(e.what());
    }
    deleteMembers(run);
    run.input.close();
    return closeReport(run, kExitUnstable, unstable.what(), unstable.cause());
}

int refuseToStart(Console& console, const std::string& why) {
    console.writeLine(kProgramBName +
                      " is started by ORVALDA1 at the end of its run; run ORVALDA1 instead.");
    console.writeLine("(" + why + ")");
    return kExitCommandLine;
}

}  // namespace

int runProgramB(Console& console, int argc, char** argv, const std::string& handOverDump) {
    HandOverImage handed;
    try {
        handed = receiveHandOver(argc, argv);
    } catch (const HandOverRejected& rejected) {
        return refuseToStart(console, rejected.what());
    }

    ProgramBRun run{console, {}, {}, {}, {}, {}, {}, false, {}, {}, {}, {}};
    try {
        continueChannels(run, handed);
        restoreModel(run, handed.state, handOverDump);
        writePrinterSetUp(run.report);                                   // 1., 2.
        run.counts = deriveProgramBCounts(run.model);                    // 3.
        console.clearScreen();                                           // 4.
        reopenMembers(run);                                              // 5.
        if (selected(run.model.laneFlag)) runLaneStep(run);              // 6.
        convertToMetric(run.model, run.members);                         // 7.
        std::optional<AnalysisEngine<float>> single;                     // 8.
        AnalysisEngine<double> exact(run.model, run.members);
        MetricEngines engines;
        setUpMetricStiffness(run, single, exact, engines);
        ProgramBContext context{run.model, run.members, run.input, run.report,
                                console,   run.counts,  run.flags};
        if (selected(run.model.deadLoadFlag) || selected(run.model.settlementFlag)) {
            printSignConvention(run.report);                             // 9.
        }
        if (selected(run.model.deadLoadFlag)) runDeadLoad(context, engines);        // 10.
        if (selected(run.model.prestressFlag)) runPrestress(context, engines);      // 11.
        if (selected(run.model.settlementFlag)) {                                  // 12.
            if (!runSettlement(context, engines)) {
                return closeRun(run, kExitBadInput, kSettlementNotASupport);
            }
        }
        warnInputLeftUnread(run.input, console);
        return closeRun(run, kExitDone);                                 // 13.-15.
    } catch (const StructureUnstable& unstable) {
        return stopUnstable(run, unstable);
    } catch (const std::exception& caught) {
        const StopDescription stop = describeStop(caught);
        return stopRun(run, stop.status, stop.message);
    }
}

}  // namespace bridge
