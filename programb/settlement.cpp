/*
 * Reads the settlement section and solves the imposed support movements as a load case of their
 * own. The order matters: springs at settled joints are taken out of the model first, because the
 * support set-up looks for a spring before it looks for a settlement. The stiffness is then
 * assembled afresh, given its supports and factorised, and the tables and point effects follow. An
 * entry at a joint without a support ends the section before anything is solved.
 */
#include "programb/settlement.h"

#include "common/free_form.h"
#include "common/result_range.h"
#include "common/run_results.h"
#include "model/section_reading.h"
#include "programb/point_effects.h"

namespace bridge {

namespace {

const std::string kSpringIgnored = "SETTLEMENT AT SPRING SUPPORT:SPRING IS IGNORED";

// The first entry naming the joint, or nullptr.
const Settlement* settlementAt(const std::vector<Settlement>& settlements, int joint) {
    // The spring removal and the support set-up both look entries up here, so they agree on which
    // of two entries for a joint counts.
    for (const Settlement& s : settlements) {
        if (s.joint == joint) return &s;
    }
    return nullptr;
}

// The heading.
void printHeading(ReportChannel& report, const std::string& title) {
    report.writeLine("                    SETTLEMENT ANALYSIS");
    report.writeLine();
    report.writeLine("       ^^^^^^^^^  " + title + "  ^^^^^^^^^");
    report.writeLine();
    report.writeLine("          downward is negative");
}

// The settlements, each echoed as it is read; false at one that names a
// joint which is not a support (its message is then on the report).
bool readSettlements(ProgramBContext& c, int count, std::vector<Settlement>& settlements,
                     LargestLoad& largest) {
    InputChannel& in = c.input;
    for (int k = 1; k <= count; ++k) {
        const std::string entry = "settlement " + std::to_string(k);
        Settlement s;
        s.joint = in.readInteger("an integer joint number of " + entry);
        s.amount = in.readReal("the imposed displacement of " + entry + " (m, upward positive)");
        s.line = in.lastItemLine();
        largest.consider(in, "the imposed displacement of " + entry, "m", s.amount);
        // Echoed before the joint number is checked, so a refused entry still shows on the report.
        c.report.write(k == 1 ? "         IMPOSED DISPL.: JOINT NO. " : "                         JOINT NO. ");
        c.report.write(freeForm(static_cast<long>(s.joint)));
        c.report.write("    AMOUNT ");
        c.report.write(freeForm(s.amount));
        c.report.endLine();
        checkNumberWithin(in, entry, "a joint", s.joint, 1, c.model.jointCount);
        // The first entry of a joint is the one imposed; a later one is
        // echoed and left, which the engineer may not expect.
        if (const Settlement* first = settlementAt(settlements, s.joint)) {
            c.console.warn("WARNING: " + in.messageAtLastItem(
                entry + " names joint " + std::to_string(s.joint) + " again, as line " +
                std::to_string(first->line) + " did; only the amount of line " +
                std::to_string(first->line) + " is imposed"));
        }
        // Stored before the support test, so the entry that ends the reading is among those
        // recorded.
        settlements.push_back(s);
        if (c.model.supportFlag(s.joint) == 0) {
            c.report.writeLine(kSettlementNotASupport);
            c.console.writeStopLine(std::string());
            c.console.writeStopLine(kSettlementNotASupport + " (" + in.messageAtLastItem(entry) + ")");
            return false;
        }
    }
    return true;
}

// The settlements as read, for a batch run's results; the result tables
// follow them in the same section.
void recordSettlements(RunResults* results, const std::string& title,
                       const std::vector<Settlement>& settlements) {
    if (results == nullptr) return;
    ResultsJson& section = results->enter("settlement");
    section["title"] = title;
    ResultTable imposed({{"joint", ""}, {"displacement", "m"}});
    for (const Settlement& s : settlements) imposed.add({static_cast<long>(s.joint), s.amount});
    section["settlements"] = imposed.json();
    section["settlements"]["signs"] = "upward positive";
}

}  // namespace

// The vertical spring of joint j is at 2j - 1. The model itself is changed, so the springs stay
// away for later work on it as well; an amount of zero also counts as a settlement here. The
// result lists joints in ascending order, each once.
std::vector<int> dropSpringsAtSettlements(BridgeModel& model, const std::vector<Settlement>& settlements) {
    std::vector<int> dropped;
    for (int j = 1; j <= model.jointCount; ++j) {
        if (model.springStiffness(2 * j - 1) > 0.0f && settlementAt(settlements, j) != nullptr) {
            model.springStiffness(2 * j - 1) = 0.0f;
            dropped.push_back(j);
        }
    }
    return dropped;
}

// Needs an assembled stiffness that is not yet factorised. A joint takes the first case that fits:
// a spring adds to the diagonal, kept in column 1; a settlement is imposed by penalty; another
// support is held rigidly; a joint with none of these is left as assembled.
template <class Real>
void applySettlementSupports(AnalysisEngine<Real>& engine, const BridgeModel& model,
                             const std::vector<Settlement>& settlements) {
    Table2<Real>& stiffness = engine.stiffness;
    const auto penalty = static_cast<Real>(kSettlementPenalty);
    for (int j = 1; j <= model.jointCount; ++j) {
        const int r = 2 * j - 1;
        const Settlement* settled = settlementAt(settlements, j);
        if (model.springStiffness(r) > 0.0f) {
            stiffness(r, 1) = stiffness(r, 1) + static_cast<Real>(model.springStiffness(r));
        } else if (settled != nullptr) {
            stiffness(r, 1) = penalty * stiffness(r, 1);
            // Uses the diagonal already multiplied, so the penalty cancels: with a diagonal of
            // 2000, an amount of -0.01 and a penalty p, the load -20p over 2000p gives -0.01. The
            // larger p is, the less the joint's other stiffness terms pull the solved displacement
            // away from the amount.
            engine.loadVector(r) = stiffness(r, 1) * static_cast<Real>(settled->amount);
        } else if (model.supportFlag(j) != 0) {
            engine.holdRigidly(j);
        }
    }
}

template <class Real>
void solveSettlement(AnalysisEngine<Real>& engine, const BridgeModel& model,
                     const std::vector<Settlement>& settlements) {
    // Cleared first, because the supports write their loads into the load vector; assembled again,
    // because setting supports and factorising alter the stiffness.
    engine.clearLoadCase();
    engine.assembleStiffness();
    applySettlementSupports(engine, model, settlements);
    engine.factorStiffness();
    engine.solveLoadCase(LoadCaseLoads::supportLoadsKept);
}

template void applySettlementSupports(AnalysisEngine<float>&, const BridgeModel&,
                                      const std::vector<Settlement>&);
template void applySettlementSupports(AnalysisEngine<double>&, const BridgeModel&,
                                      const std::vector<Settlement>&);
template void solveSettlement(AnalysisEngine<float>&, const BridgeModel&, const std::vector<Settlement>&);
template void solveSettlement(AnalysisEngine<double>&, const BridgeModel&, const std::vector<Settlement>&);

SettlementSection readSettlementSection(ProgramBContext& c) {
    InputChannel& in = c.input;
    in.setSection("settlement");
    SettlementSection section;
    readTextLabel(in, labels::kSettlement, c.console);
    section.displacementFlag = in.readText("the settlement displacement flag");
    // Set before the tables are printed, since showDisplacements reads it from the shared flags.
    c.flags.settlement = section.displacementFlag;
    const std::string warning = flagSpellingWarning(in, "settlement displacement flag", section.displacementFlag,
                                                    "it does not suppress the displacement table");
    c.console.writeLine();
    c.console.writeLine("Settlement Analysis");
    c.console.writeLine();
    if (!warning.empty()) c.console.warn(warning);
    section.title = in.readText("the settlement title");
    const Int16 count = readEntryCount(in, "settlements");
    printHeading(c.report, section.title);
    section.supported = readSettlements(c, count, section.settlements, section.largest);
    // Runs for a refused section too, so its entries up to the refused one are recorded.
    recordSettlements(c.results, section.title, section.settlements);
    return section;
}

bool runSettlement(ProgramBContext& c, const MetricEngines& engines) {
    const SettlementSection section = readSettlementSection(c);
    if (!section.supported) return false;
    const std::vector<Settlement>& settlements = section.settlements;
    const LargestLoad& largest = section.largest;
    c.report.writeLine();
    const std::vector<int> droppedSprings = dropSpringsAtSettlements(c.model, settlements);
    for (std::size_t i = 0; i < droppedSprings.size(); ++i) {
        c.report.writeLine(kSpringIgnored);
        c.console.warn(kSpringIgnored);
    }
    stopOnOverflow(c.input, "settlement", largest, [&] {
        // The lambda takes either engine type, so single and double solve the same settlements on
        // the same changed model.
        const TablesFromDouble fromDouble =
            solveAndPrintResults(c, engines, [&](auto& engine) { solveSettlement(engine, c.model, settlements); });
        // One table from double is enough to make any() true, even when the others were printed
        // from single.
        recordPointEffectsOf(c, "settlement", engines, fromDouble.any());
    });
    return true;
}

}  // namespace bridge
