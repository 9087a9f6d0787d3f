/*
 * Carries a run's load combinations from its start to its end and adds the design values once the
 * analyses are done. openDesignRun puts the definitions into the results document, and
 * finishDesignValues reads them back from there, so the document is the state the two share and
 * the first must come before the second. The end of the run combines the effects first, then adds
 * the deflections, and writes the report last, because the report is built from the document as
 * those steps leave it.
 */
#include "design/design_values.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "common/console.h"
#include "design/combination_file.h"
#include "design/design_conventions.h"
#include "design/design_report.h"
#include "design/live_load_deflections.h"
#include "design/load_combination.h"
#include "design/result_points.h"

namespace bridge {

namespace {

// The combinations as the start of the run recorded them.
CombinationSet recordedCombinations(const ResultsJson& document) {
    // Without a combinations file openDesignRun stores no such key, so its absence means an empty
    // set and not an error.
    CombinationSet combinations;
    if (!document.contains("combinations")) return combinations;
    for (const ResultsJson& record : document.at("combinations")) {
        combinations.push_back(combinationFromRecord(record));
    }
    return combinations;
}

// Once for the run: what the combinations name and the run did not analyse.
void warnNotAnalysed(Console& console, const std::vector<CombinedLoads>& combined) {
    // Names are collected in order of first appearance and compared by their description, so an
    // effect missing from three combinations is listed once.
    std::vector<std::string> effects;
    for (const CombinedLoads& c : combined) {
        for (const std::string& effect : c.notAnalysed) {
            const std::string name = effectDescription(effect);
            bool known = false;
            for (const std::string& e : effects) known = known || e == name;
            if (!known) effects.push_back(name);
        }
    }
    if (effects.empty()) return;
    std::string list;
    for (const std::string& e : effects) list += (list.empty() ? "" : ", ") + e;
    // A warning: a quiet run shows it too.
    console.warn("the combinations name effects this run did not analyse, left out of their values: " + list +
                 " (notAnalysed in the results and the design report)");
}

// The completed combinations, the value of the document's "combinations",
// as its text.
void writeCombinationsText(JsonText& text, const std::vector<CombinedLoads>& combined, const ResultPoints& points) {
    text.beginArray();
    for (const CombinedLoads& c : combined) writeCombinationText(text, c, points);
    text.endArray();
}

// The combinations, completed, at the end of the document: their tables
// are many small objects, written straight as their text.
std::vector<CombinedLoads> recordCombinations(ProgramRun& run, const ResultPoints& points) {
    // The definitions are copied out first, because putText below gives the completed tables under
    // the same key.
    const CombinationSet combinations = recordedCombinations(run.results->document());
    const LoadEffects effects = loadEffectsOf(run.results->document());
    std::vector<CombinedLoads> combined;
    combined.reserve(combinations.size());
    for (const CombinationDefinition& c : combinations) combined.push_back(combineEffects(effects, c, points));
    run.results->putText("combinations", [&](JsonText& text) { writeCombinationsText(text, combined, points); });
    addDesignConvention(*run.results, DesignConvention::combinations);
    warnNotAnalysed(run.console, combined);
    return combined;
}

}  // namespace

void openDesignRun(ProgramRun& run, const StartupScreen& screen) {
    // Declared outside the callback, which fills it while openRun is at work; the records can be
    // made only after openRun returns, when it is known whether the run has results.
    CombinationSet combinations;
    const std::string& file = run.answers.design.combinationsFileName;
    openRun(run, screen, [&] {
        if (!file.empty()) combinations = readCombinationsFile(file);
    });
    // With no results there is no document to keep the records in; the file has been read and
    // checked by then all the same.
    if (file.empty() || run.results == nullptr) return;
    ResultsJson records = ResultsJson::array();
    for (const CombinationDefinition& c : combinations) records.push_back(combinationRecord(c));
    run.results->document()["combinations"] = std::move(records);
}

void finishDesignValues(ProgramRun& run) {
    if (run.results == nullptr) return;
    const DesignOptions& design = run.answers.design;
    // One set of points serves the combinations, the deflections and the report's tables, so their
    // rows match.
    const ResultPoints points = resultPointsOf(run.model);
    std::vector<CombinedLoads> combined;
    const bool combines = !design.combinationsFileName.empty();
    if (combines) combined = recordCombinations(run, points);
    if (design.deflections) {
        const RunResults& results = *run.results;
        // An empty result adds neither the table nor its convention, so the document lacks the key
        // when the run has no live-load deflection envelope.
        if (std::optional<ResultsJson> table =
                liveLoadDeflections(results.document(), results.truckDeflections(), run.model, points)) {
            run.results->document()["liveLoadDeflections"] = std::move(*table);
            addDesignConvention(*run.results, DesignConvention::liveLoadDeflections);
        }
    }
    if (!design.designReportFileName.empty()) {
        const ResultsJson& document = run.results->document();
        if (combines) {
            // The report reads the combinations as the results file gives them.
            ResultsJson tables = ResultsJson::array();
            // The tables are built again as a tree from the same combined values and by the same
            // writing code as the text, so the report agrees with the results without parsing that
            // text.
            for (const CombinedLoads& c : combined) tables.push_back(combinationJson(c, points));
            writeDesignReport(run, designReportText(document, tables, run.model, run.inputFileName,
                                                    todayMonthDayYear()));
        } else {
            writeDesignReport(run, designReportText(document, run.model, run.inputFileName, todayMonthDayYear()));
        }
    }
}

}  // namespace bridge
