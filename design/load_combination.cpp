#include "design/load_combination.h"

#include <cmath>
#include <limits>

namespace bridge {

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// A member of an object, or null when it has none.
const ResultsJson* memberOf(const ResultsJson* object, const char* key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

float numberOf(const ResultsJson* value) {
    return value != nullptr && value->is_number() ? value->get<float>() : kNone;
}

// An axle's number, 0 where there is none.
int wholeOf(const ResultsJson* value) {
    return value != nullptr && value->is_number_integer() ? value->get<int>() : 0;
}

const ResultsJson* rowsOf(const ResultsJson* table) {
    const ResultsJson* rows = memberOf(table, "rows");
    return rows != nullptr && rows->is_array() ? rows : nullptr;
}

void resize(EffectColumn& c, std::size_t n) {
    c.max.assign(n, kNone);
    c.min.assign(n, kNone);
    c.maxAt.assign(n, kNone);
    c.minAt.assign(n, kNone);
    c.maxCritical.assign(n, false);
    c.minCritical.assign(n, false);
    c.maxAxle.assign(n, 0);
    c.minAxle.assign(n, 0);
}

// A permanent effect's quantity: one value, the greatest and smallest alike.
EffectColumn permanentColumn(const ResultsJson* rows, const char* key) {
    EffectColumn c;
    if (rows == nullptr) return c;
    resize(c, rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) c.max[i] = c.min[i] = numberOf(memberOf(&(*rows)[i], key));
    return c;
}

EffectTables permanentTables(const ResultsJson& document, const char* section) {
    EffectTables t;
    const ResultsJson* effects = memberOf(memberOf(&document, section), "pointEffects");
    if (effects == nullptr) return t;
    t.analysed = true;
    const ResultsJson* rows = rowsOf(effects);
    t.moments = permanentColumn(rows, "moment");
    t.shearLeft = permanentColumn(rows, "shearLeft");
    t.shearRight = permanentColumn(rows, "shearRight");
    t.reactions = permanentColumn(rowsOf(memberOf(effects, "supports")), "reaction");
    return t;
}

// The rows of a live load's table, sized for its columns: each row read by
// `read(row, i)`; the keys of its extremes "max" and "min" + quantity.
template <class Read>
EffectColumn liveColumn(const ResultsJson* table, const char* quantity, Read read) {
    EffectColumn c;
    const ResultsJson* rows = rowsOf(table);
    if (rows == nullptr) return c;
    resize(c, rows->size());
    const std::string maxKey = std::string("max") + quantity;
    const std::string minKey = std::string("min") + quantity;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const ResultsJson& row = (*rows)[i];
        // The extremes of `from`: the row, or the row's critical entry.
        const auto extremes = [&](const ResultsJson* from) {
            c.max[i] = numberOf(memberOf(from, maxKey.c_str()));
            c.min[i] = numberOf(memberOf(from, minKey.c_str()));
        };
        read(row, i, c, extremes);
    }
    return c;
}

// A truck's table: each extreme its critical one where the run placed an
// axle on every point, else the stepped one at its front axle's unrounded
// position (or as printed, where the results have no other).
EffectColumn truckColumn(const ResultsJson* table, const char* quantity) {
    return liveColumn(table, quantity, [](const ResultsJson& row, std::size_t i, EffectColumn& c, auto extremes) {
        if (const ResultsJson* critical = memberOf(&row, "critical")) {
            extremes(critical);
            c.maxAt[i] = numberOf(memberOf(critical, "maxFrontAxle"));
            c.minAt[i] = numberOf(memberOf(critical, "minFrontAxle"));
            c.maxCritical[i] = c.minCritical[i] = true;
            c.maxAxle[i] = wholeOf(memberOf(critical, "maxAxleOnPoint"));
            c.minAxle[i] = wholeOf(memberOf(critical, "minAxleOnPoint"));
            return;
        }
        extremes(&row);
        const ResultsJson* atMax = memberOf(memberOf(&row, "atMax"), "frontAxle");
        const ResultsJson* atMin = memberOf(memberOf(&row, "atMin"), "frontAxle");
        c.maxAt[i] = numberOf(atMax != nullptr ? atMax : memberOf(&row, "maxFrontAxle"));
        c.minAt[i] = numberOf(atMin != nullptr ? atMin : memberOf(&row, "minFrontAxle"));
    });
}

// The lane loading's table, the knife-edge load's place for each extreme.
EffectColumn laneColumn(const ResultsJson* table, const char* quantity) {
    return liveColumn(table, quantity, [](const ResultsJson& row, std::size_t i, EffectColumn& c, auto extremes) {
        extremes(&row);
        c.maxAt[i] = numberOf(memberOf(&row, "knifeEdgeAtMax"));
        c.minAt[i] = numberOf(memberOf(&row, "knifeEdgeAtMin"));
    });
}

enum class Kind { moment, shear, reaction };
enum class Extreme { max, min };

// "maxMoment", "minShear", ...: the keys of the combined extremes.
const std::string& valueKey(Extreme extreme, Kind kind) {
    static const std::string keys[2][3] = {{"maxMoment", "maxShear", "maxReaction"},
                                           {"minMoment", "minShear", "minReaction"}};
    return keys[extreme == Extreme::max ? 0 : 1][static_cast<int>(kind)];
}

bool takesTrucks(LiveLoadSource source) { return source != LiveLoadSource::lane; }
bool takesLane(LiveLoadSource source) { return source != LiveLoadSource::trucks; }

// One quantity at one place: a moment at a moment point, a shear at a shear
// point, a reaction at a support (row: its 0-based row in every table). A
// shear point takes the permanent effects' shear of its joint's moment
// point, on its side of the joint.
struct Place {
    Kind kind = Kind::moment;
    std::size_t row = 0;
    std::size_t jointPointRow = 0;
    bool leftOfJoint = false;
};

float permanentValue(const EffectTables& t, const Place& place) {
    const EffectColumn* column = &t.reactions;
    std::size_t row = place.row;
    if (place.kind == Kind::moment) column = &t.moments;
    if (place.kind == Kind::shear) {
        column = place.leftOfJoint ? &t.shearLeft : &t.shearRight;
        row = place.jointPointRow;
    }
    return row < column->max.size() ? column->max[row] : kNone;
}

const EffectColumn& liveColumn(const EffectTables& t, Kind kind) {
    if (kind == Kind::moment) return t.moments;
    return kind == Kind::shear ? t.shears : t.reactions;
}

// Of the pair, the factor that gives the greater (max) or smaller (min)
// value; the pair's own one when both give the same.
float chosenFactor(const FactorPair& pair, float value, Extreme extreme) {
    const float withMax = pair.max * value;
    const float withMin = pair.min * value;
    if (extreme == Extreme::max) return withMin > withMax ? pair.min : pair.max;
    return withMax < withMin ? pair.max : pair.min;
}

bool beyond(float value, float current, Extreme extreme) {
    return extreme == Extreme::max ? value > current : value < current;
}

// The live load an extreme takes: a truck (its number from 1) or the lane (0).
struct LiveChoice {
    const EffectColumn* column = nullptr;
    int truck = 0;
    float value = 0.0f;
};

// The greatest maximum (smallest minimum) the source allows: the trucks in
// order, then the lane loading; a later one only when strictly beyond.
LiveChoice liveLoadAt(const LoadEffects& effects, LiveLoadSource source, const Place& place, Extreme extreme) {
    LiveChoice best;
    const auto consider = [&](const EffectColumn& column, int truck) {
        if (place.row >= column.max.size()) return;
        const float value = extreme == Extreme::max ? column.max[place.row] : column.min[place.row];
        if (std::isnan(value)) return;
        if (best.column == nullptr || beyond(value, best.value, extreme)) best = {&column, truck, value};
    };
    if (takesTrucks(source)) {
        for (std::size_t t = 0; t < effects.trucks.size(); ++t) {
            consider(liveColumn(effects.trucks[t], place.kind), static_cast<int>(t) + 1);
        }
    }
    if (takesLane(source) && effects.lane.analysed) consider(liveColumn(effects.lane, place.kind), 0);
    return best;
}

// An object with room for `keys` members: most rows and takes have a known
// shape, and every one of them is built for every point.
ResultsJson objectFor(std::size_t keys) {
    ResultsJson object = ResultsJson::object();
    object.get_ref<ResultsJson::object_t&>().reserve(keys);
    return object;
}

ResultsJson liveTake(const LiveChoice& live, std::size_t row, Extreme extreme, float factor, float allowance) {
    const bool max = extreme == Extreme::max;
    const EffectColumn& c = *live.column;
    ResultsJson take = objectFor(8);
    if (live.truck != 0) {
        take["effect"] = "truck";
        take["truck"] = live.truck;
        take["frontAxle"] = resultReal(max ? c.maxAt[row] : c.minAt[row]);
        const bool critical = max ? c.maxCritical[row] : c.minCritical[row];
        take["critical"] = critical;
        const int axle = max ? c.maxAxle[row] : c.minAxle[row];
        if (critical && axle != 0) take["axleOnPoint"] = axle;
    } else {
        take["effect"] = "lane";
        take["knifeEdge"] = resultReal(max ? c.maxAt[row] : c.minAt[row]);
    }
    take["factor"] = factor;
    take["dynamicAllowance"] = allowance;
    take["value"] = live.value;
    return take;
}

struct Combined {
    float value = 0.0f;
    ResultsJson takes = ResultsJson::array();
};

Combined combineAt(const LoadEffects& effects, const CombinationDefinition& c, const Place& place,
                   Extreme extreme) {
    Combined sum;
    const struct {
        const char* name;
        const FactorPair& factor;
        const EffectTables& effect;
    } permanent[] = {{"deadLoad", c.deadLoad, effects.deadLoad},
                     {"prestress", c.prestress, effects.prestress},
                     {"settlement", c.settlement, effects.settlement}};
    for (const auto& p : permanent) {
        if (p.factor.isZero() || !p.effect.analysed) continue;
        const float value = permanentValue(p.effect, place);
        if (std::isnan(value)) continue;
        const float factor = chosenFactor(p.factor, value, extreme);
        ResultsJson take = objectFor(3);
        take["effect"] = p.name;
        take["factor"] = factor;
        take["value"] = value;
        sum.takes.push_back(std::move(take));
        sum.value = sum.value + factor * value;
    }
    if (c.liveLoad.isZero()) return sum;
    const LiveChoice live = liveLoadAt(effects, c.liveLoadFrom, place, extreme);
    if (live.column == nullptr) return sum;
    const float factor = chosenFactor(c.liveLoad, live.value, extreme);
    sum.takes.push_back(liveTake(live, place.row, extreme, factor, c.dynamicAllowance));
    sum.value = sum.value + factor * (1.0f + c.dynamicAllowance) * live.value;
    return sum;
}

void addExtremes(ResultsJson& row, const LoadEffects& effects, const CombinationDefinition& c, const Place& place) {
    for (Extreme extreme : {Extreme::max, Extreme::min}) {
        Combined combined = combineAt(effects, c, place, extreme);
        row[valueKey(extreme, place.kind)] = combined.value;
        row[extreme == Extreme::max ? "maxTakes" : "minTakes"] = std::move(combined.takes);
    }
}

ResultTable combinedTable(Kind kind, std::size_t rows) {
    const std::string unit = kind == Kind::moment ? "kN.m" : "kN";
    ResultTable table({{valueKey(Extreme::max, kind), unit}, {valueKey(Extreme::min, kind), unit}});
    table.addUnit("x", "m");
    table.reserve(rows);
    return table;
}

}  // namespace

LoadEffects loadEffectsOf(const ResultsJson& document) {
    LoadEffects e;
    e.deadLoad = permanentTables(document, "deadLoad");
    e.prestress = permanentTables(document, "prestress");
    e.settlement = permanentTables(document, "settlement");
    if (const ResultsJson* trucks = memberOf(&document, "trucks"); trucks != nullptr && trucks->is_array()) {
        for (const ResultsJson& truck : *trucks) {
            EffectTables t;
            t.analysed = true;
            t.moments = truckColumn(memberOf(&truck, "moments"), "Moment");
            t.shears = truckColumn(memberOf(&truck, "shears"), "Shear");
            t.reactions = truckColumn(memberOf(&truck, "reactions"), "Reaction");
            e.trucks.push_back(std::move(t));
        }
    }
    if (const ResultsJson* lane = memberOf(memberOf(&document, "laneLoading"), "pointEnvelopes")) {
        e.lane.analysed = true;
        e.lane.moments = laneColumn(memberOf(lane, "moments"), "Moment");
        e.lane.shears = laneColumn(memberOf(lane, "shears"), "Shear");
        e.lane.reactions = laneColumn(memberOf(lane, "reactions"), "Reaction");
    }
    return e;
}

std::string effectDescription(const std::string& effect) {
    if (effect == "deadLoad") return "dead load";
    if (effect == "lane") return "lane loading";
    return effect;
}

std::vector<std::string> effectsNotAnalysed(const LoadEffects& e, const CombinationDefinition& c) {
    std::vector<std::string> missing;
    if (!c.deadLoad.isZero() && !e.deadLoad.analysed) missing.push_back("deadLoad");
    if (!c.prestress.isZero() && !e.prestress.analysed) missing.push_back("prestress");
    if (!c.settlement.isZero() && !e.settlement.analysed) missing.push_back("settlement");
    if (!c.liveLoad.isZero()) {
        if (takesTrucks(c.liveLoadFrom) && e.trucks.empty()) missing.push_back("trucks");
        if (takesLane(c.liveLoadFrom) && !e.lane.analysed) missing.push_back("lane");
    }
    return missing;
}

ResultsJson combineLoadEffects(const LoadEffects& effects, const CombinationDefinition& c,
                               const ResultPoints& points) {
    ResultsJson record = combinationRecord(c);
    record["notAnalysed"] = ResultsJson::array();
    for (const std::string& effect : effectsNotAnalysed(effects, c)) record["notAnalysed"].push_back(effect);

    ResultTable moments = combinedTable(Kind::moment, points.moments.size());
    for (const MomentPoint& p : points.moments) {
        ResultsJson& row = moments.addEmpty(7);
        row["point"] = p.point;
        row["joint"] = p.joint == 0 ? ResultsJson(nullptr) : ResultsJson(p.joint);
        row["x"] = p.x;
        addExtremes(row, effects, c, {Kind::moment, static_cast<std::size_t>(p.point - 1), 0, false});
    }
    // The row of each joint's moment point, for the shears beside it.
    std::vector<std::size_t> jointPointRow(points.moments.size() + 1, 0);
    for (const MomentPoint& p : points.moments) {
        if (p.joint != 0) jointPointRow.at(static_cast<std::size_t>(p.joint)) = static_cast<std::size_t>(p.point - 1);
    }
    ResultTable shears = combinedTable(Kind::shear, points.shears.size());
    for (const ShearPoint& s : points.shears) {
        ResultsJson& row = shears.addEmpty(7);
        row["joint"] = s.joint;
        row["side"] = sideMark(s.side);
        row["x"] = s.x;
        addExtremes(row, effects, c,
                    {Kind::shear, static_cast<std::size_t>(s.point - 1),
                     jointPointRow.at(static_cast<std::size_t>(s.joint)), isLeftOfJoint(s.side)});
    }
    ResultTable reactions = combinedTable(Kind::reaction, points.supports.size());
    for (const SupportPoint& s : points.supports) {
        ResultsJson& row = reactions.addEmpty(6);
        row["joint"] = s.joint;
        row["x"] = s.x;
        addExtremes(row, effects, c, {Kind::reaction, static_cast<std::size_t>(s.support - 1), 0, false});
    }
    record["moments"] = moments.release();
    record["shears"] = shears.release();
    record["reactions"] = reactions.release();
    return record;
}

}  // namespace bridge
