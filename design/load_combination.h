#pragma once
// Load combinations, from the load effects in a run's results document: at
// every moment point, shear point and support, the greatest and smallest
// sum of the permanent effects (dead load, prestress secondary effects,
// settlement), each with the factor of its pair that makes the sum greater
// or smaller, and the live load, factor x (1 + dynamic allowance) x the
// greatest maximum (smallest minimum) of the trucks (their critical extremes
// where the run has them) and the lane loading, as the combination's live
// load source allows. Each combined extreme lists what it took.
//
// The effects are read where the programs record them: trucks[t].moments,
// .shears and .reactions; laneLoading.pointEnvelopes; deadLoad, prestress
// and settlement .pointEffects (programb/point_effects.h). An effect that is
// not there was not analysed: a combination that names it (a factor other
// than 0) is computed without it and lists it under "notAnalysed".

#include <array>
#include <string>
#include <vector>

#include "common/run_results.h"
#include "design/combination_file.h"
#include "design/result_points.h"

namespace bridge {

// One quantity of one effect at every place (a moment point, a shear point
// or a support): its greatest and smallest value (the same one for a
// permanent effect), with the position of the load that gave each, NaN
// where there is none.
struct EffectColumn {
    std::vector<float> max, min;
    std::vector<float> maxAt, minAt;  // a truck's front axle, the lane's knife-edge load (m)
    // A truck's extreme with an axle on the point, and which axle (0: none).
    std::vector<bool> maxCritical, minCritical;
    std::vector<int> maxAxle, minAxle;
};

// The three quantities of one effect.
struct EffectTables {
    bool analysed = false;
    EffectColumn moments;    // a permanent effect: the moment at each moment point
    EffectColumn shearLeft;  // a permanent effect: the shears beside each moment point
    EffectColumn shearRight;
    EffectColumn shears;     // a live load: at each shear point
    EffectColumn reactions;
};

// The load effects of a results document, read once for every combination.
struct LoadEffects {
    EffectTables deadLoad, prestress, settlement;
    std::vector<EffectTables> trucks;  // in order
    EffectTables lane;
};

LoadEffects loadEffectsOf(const ResultsJson& document);

// The load effects a combination can name, as notAnalysed and the takes
// call them: "deadLoad", "prestress", "settlement", "trucks", "lane".
std::vector<std::string> effectsNotAnalysed(const LoadEffects& effects, const CombinationDefinition& combination);

// How the design report and the console name an effect: "dead load",
// "prestress", "settlement", "trucks", "lane loading".
std::string effectDescription(const std::string& effect);

// What one combined extreme took of one effect: the factor it used and the
// value as analysed; for the live load also which truck (or the lane), the
// load's position (NaN: none), whether it is a critical extreme and with
// which axle on the point (0: none), and the dynamic allowance.
enum class TakenEffect { deadLoad, prestress, settlement, truck, lane };
struct CombinedTake {
    TakenEffect effect = TakenEffect::deadLoad;
    float factor = 0.0f;
    float value = 0.0f;
    int truck = 0;
    float at = 0.0f;
    bool critical = false;
    int axle = 0;
    float dynamicAllowance = 0.0f;
};

// A combined extreme: the sum of factor x value over its takes (three
// permanent effects and the live load at most).
struct CombinedExtreme {
    float value = 0.0f;
    int count = 0;
    std::array<CombinedTake, 4> takes{};
};

struct CombinedRow {
    CombinedExtreme max, min;
};

// One combination at every place: moments per moment point, shears per
// shear point, reactions per support, in the order of ResultPoints.
struct CombinedLoads {
    CombinationDefinition definition;
    std::vector<std::string> notAnalysed;
    std::vector<CombinedRow> moments, shears, reactions;
};

CombinedLoads combineEffects(const LoadEffects& effects, const CombinationDefinition& combination,
                             const ResultPoints& points);

// The combination as the results document records it: combinationRecord,
// then "notAnalysed", then the tables "moments" (rows per moment point
// {"point", "joint", "x", "maxMoment", "maxTakes", "minMoment",
// "minTakes"}), "shears" (per shear point {"joint", "side", "x",
// "maxShear", ...}) and "reactions" (per support {"joint", "x",
// "maxReaction", ...}); positions in m from `points` (metres). A take is
// {"effect", "factor", "value"} for a permanent effect, with "truck",
// "frontAxle", "critical" (and "axleOnPoint") or "knifeEdge", and
// "dynamicAllowance" for the live load; the extreme is the sum of the
// factors times the values (and 1 + dynamicAllowance for the live load).
// As a tree, or straight as its text (the same as the tree's, written as a
// value of the document's "combinations").
ResultsJson combinationJson(const CombinedLoads& combined, const ResultPoints& points);
void writeCombinationText(JsonText& text, const CombinedLoads& combined, const ResultPoints& points);

// combineEffects as a tree.
ResultsJson combineLoadEffects(const LoadEffects& effects, const CombinationDefinition& combination,
                               const ResultPoints& points);

}  // namespace bridge
