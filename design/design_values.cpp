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
    CombinationSet combinations;
    if (!document.contains("combinations")) return combinations;
    for (const ResultsJson& record : document.at("combinations")) {
        combinations.push_back(combinationFromRecord(record));
    }
    return combinations;
}

// Once for the run: what the combinations name and the run did not analyse.
void warnNotAnalysed(Console& console, const ResultsJson& combined) {
    std::vector<std::string> effects;
    for (const ResultsJson& c : combined) {
        for (const ResultsJson& effect : c.at("notAnalysed")) {
            const std::string name = effectDescription(effect.get<std::string>());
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

// The combinations, completed, at the end of the document.
void recordCombinations(ProgramRun& run, const ResultPoints& points) {
    ResultsJson& document = run.results->document();
    const CombinationSet combinations = recordedCombinations(document);
    const LoadEffects effects = loadEffectsOf(document);
    ResultsJson combined = ResultsJson::array();
    for (const CombinationDefinition& c : combinations) combined.push_back(combineLoadEffects(effects, c, points));
    document.erase("combinations");
    document["combinations"] = std::move(combined);
    addDesignConvention(*run.results, DesignConvention::combinations);
    warnNotAnalysed(run.console, document.at("combinations"));
}

}  // namespace

void openDesignRun(ProgramRun& run, const StartupScreen& screen) {
    CombinationSet combinations;
    const std::string& file = run.answers.design.combinationsFileName;
    openRun(run, screen, [&] {
        if (!file.empty()) combinations = readCombinationsFile(file);
    });
    if (file.empty() || run.results == nullptr) return;
    ResultsJson records = ResultsJson::array();
    for (const CombinationDefinition& c : combinations) records.push_back(combinationRecord(c));
    run.results->document()["combinations"] = std::move(records);
}

void finishDesignValues(ProgramRun& run) {
    if (run.results == nullptr) return;
    const DesignOptions& design = run.answers.design;
    const ResultPoints points = resultPointsOf(run.model);
    if (!design.combinationsFileName.empty()) recordCombinations(run, points);
    if (design.deflections) {
        if (std::optional<ResultsJson> table = liveLoadDeflections(run.results->document(), run.model, points)) {
            run.results->document()["liveLoadDeflections"] = std::move(*table);
            addDesignConvention(*run.results, DesignConvention::liveLoadDeflections);
        }
    }
    if (!design.designReportFileName.empty()) {
        writeDesignReport(run, designReportText(run.results->document(), run.model, run.inputFileName,
                                                todayMonthDayYear()));
    }
}

}  // namespace bridge
