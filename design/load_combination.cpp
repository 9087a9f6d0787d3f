#include "design/load_combination.h"

#include <optional>

namespace bridge {

namespace {

enum class Kind { moment, shear, reaction };
enum class Extreme { max, min };

const char* tableOf(Kind kind) {
    if (kind == Kind::moment) return "moments";
    return kind == Kind::shear ? "shears" : "reactions";
}

std::string valueKey(Extreme extreme, Kind kind) {
    std::string key = extreme == Extreme::max ? "max" : "min";
    if (kind == Kind::moment) return key + "Moment";
    return key + (kind == Kind::shear ? "Shear" : "Reaction");
}

const char* extremeName(Extreme extreme) { return extreme == Extreme::max ? "max" : "min"; }

// A member of an object, or null when it has none.
const ResultsJson* memberOf(const ResultsJson* object, const char* key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

// A member's value as it stands, or null.
ResultsJson copyOf(const ResultsJson* value) { return value != nullptr ? *value : ResultsJson(nullptr); }

std::optional<float> numberOf(const ResultsJson* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    return value->get<float>();
}

// Where the effects of a run stand in its document; null: not analysed.
struct Effects {
    const ResultsJson* deadLoad = nullptr;    // pointEffects of each
    const ResultsJson* prestress = nullptr;
    const ResultsJson* settlement = nullptr;
    const ResultsJson* trucks = nullptr;      // the array, when it holds a truck
    const ResultsJson* lane = nullptr;        // laneLoading.pointEnvelopes

    explicit Effects(const ResultsJson& document)
        : deadLoad(memberOf(memberOf(&document, "deadLoad"), "pointEffects")),
          prestress(memberOf(memberOf(&document, "prestress"), "pointEffects")),
          settlement(memberOf(memberOf(&document, "settlement"), "pointEffects")),
          lane(memberOf(memberOf(&document, "laneLoading"), "pointEnvelopes")) {
        const ResultsJson* list = memberOf(&document, "trucks");
        if (list != nullptr && list->is_array() && !list->empty()) trucks = list;
    }
};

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

std::optional<float> permanentValue(const ResultsJson& effects, const Place& place) {
    switch (place.kind) {
        case Kind::moment:
            return numberOf(&effects.at("rows").at(place.row).at("moment"));
        case Kind::shear:
            return numberOf(
                &effects.at("rows").at(place.jointPointRow).at(place.leftOfJoint ? "shearLeft" : "shearRight"));
        case Kind::reaction:
            break;
    }
    return numberOf(&effects.at("supports").at("rows").at(place.row).at("reaction"));
}

// Of the pair, the factor that gives the greater (max) or smaller (min)
// value; the pair's own one when both give the same.
float chosenFactor(const FactorPair& pair, float value, Extreme extreme) {
    const float withMax = pair.max * value;
    const float withMin = pair.min * value;
    if (extreme == Extreme::max) return withMin > withMax ? pair.min : pair.max;
    return withMax < withMin ? pair.max : pair.min;
}

// A live load candidate: the value and the take that names it.
struct LiveCandidate {
    float value = 0.0f;
    ResultsJson take;
};

bool beyond(float value, float current, Extreme extreme) {
    return extreme == Extreme::max ? value > current : value < current;
}

// A truck's extreme at the place: its critical one when the run placed an
// axle on every point, else the stepped one with the front axle's position.
std::optional<LiveCandidate> truckCandidate(const ResultsJson& truck, int number, const Place& place,
                                            Extreme extreme) {
    const ResultsJson& row = truck.at(tableOf(place.kind)).at("rows").at(place.row);
    const std::string key = valueKey(extreme, place.kind);
    const std::string position = std::string(extremeName(extreme)) + "FrontAxle";
    LiveCandidate c;
    c.take["effect"] = "truck";
    c.take["truck"] = number;
    std::optional<float> value;
    if (const ResultsJson* critical = memberOf(&row, "critical")) {
        value = numberOf(memberOf(critical, key.c_str()));
        c.take["frontAxle"] = copyOf(memberOf(critical, position.c_str()));
        c.take["critical"] = true;
        const std::string axle = std::string(extremeName(extreme)) + "AxleOnPoint";
        c.take["axleOnPoint"] = copyOf(memberOf(critical, axle.c_str()));
    } else {
        value = numberOf(memberOf(&row, key.c_str()));
        // The unrounded position where the results have it.
        const ResultsJson* at = memberOf(memberOf(&row, extreme == Extreme::max ? "atMax" : "atMin"), "frontAxle");
        c.take["frontAxle"] = at != nullptr ? *at : copyOf(memberOf(&row, position.c_str()));
        c.take["critical"] = false;
    }
    if (!value) return std::nullopt;
    c.value = *value;
    return c;
}

std::optional<LiveCandidate> laneCandidate(const ResultsJson& envelopes, const Place& place, Extreme extreme) {
    const ResultsJson& row = envelopes.at(tableOf(place.kind)).at("rows").at(place.row);
    const std::optional<float> value = numberOf(memberOf(&row, valueKey(extreme, place.kind).c_str()));
    if (!value) return std::nullopt;
    LiveCandidate c;
    c.value = *value;
    c.take["effect"] = "lane";
    c.take["knifeEdge"] = copyOf(memberOf(&row, extreme == Extreme::max ? "knifeEdgeAtMax" : "knifeEdgeAtMin"));
    return c;
}

// The greatest maximum (smallest minimum) the source allows: the trucks in
// order, then the lane loading; a later one only when strictly beyond.
std::optional<LiveCandidate> liveLoadAt(const Effects& effects, LiveLoadSource source, const Place& place,
                                        Extreme extreme) {
    std::optional<LiveCandidate> best;
    const auto consider = [&](std::optional<LiveCandidate> candidate) {
        if (candidate && (!best || beyond(candidate->value, best->value, extreme))) best = std::move(candidate);
    };
    if (takesTrucks(source) && effects.trucks != nullptr) {
        int number = 0;
        for (const ResultsJson& truck : *effects.trucks) consider(truckCandidate(truck, ++number, place, extreme));
    }
    if (takesLane(source) && effects.lane != nullptr) consider(laneCandidate(*effects.lane, place, extreme));
    return best;
}

struct Combined {
    float value = 0.0f;
    ResultsJson takes = ResultsJson::array();
};

Combined combineAt(const Effects& effects, const CombinationDefinition& c, const Place& place, Extreme extreme) {
    Combined sum;
    const struct {
        const char* name;
        const FactorPair& factor;
        const ResultsJson* effect;
    } permanent[] = {{"deadLoad", c.deadLoad, effects.deadLoad},
                     {"prestress", c.prestress, effects.prestress},
                     {"settlement", c.settlement, effects.settlement}};
    for (const auto& p : permanent) {
        if (p.factor.isZero() || p.effect == nullptr) continue;
        const std::optional<float> value = permanentValue(*p.effect, place);
        if (!value) continue;
        const float factor = chosenFactor(p.factor, *value, extreme);
        const float contribution = factor * *value;
        ResultsJson take = ResultsJson::object();
        take["effect"] = p.name;
        take["factor"] = factor;
        take["value"] = *value;
        take["contribution"] = contribution;
        sum.takes.push_back(std::move(take));
        sum.value = sum.value + contribution;
    }
    if (c.liveLoad.isZero()) return sum;
    std::optional<LiveCandidate> live = liveLoadAt(effects, c.liveLoadFrom, place, extreme);
    if (!live) return sum;
    const float factor = chosenFactor(c.liveLoad, live->value, extreme);
    const float contribution = factor * (1.0f + c.dynamicAllowance) * live->value;
    live->take["factor"] = factor;
    live->take["dynamicAllowance"] = c.dynamicAllowance;
    live->take["value"] = live->value;
    live->take["contribution"] = contribution;
    sum.takes.push_back(std::move(live->take));
    sum.value = sum.value + contribution;
    return sum;
}

void addExtremes(ResultsJson& row, const Effects& effects, const CombinationDefinition& c, const Place& place) {
    for (Extreme extreme : {Extreme::max, Extreme::min}) {
        const Combined combined = combineAt(effects, c, place, extreme);
        row[valueKey(extreme, place.kind)] = combined.value;
        row[std::string(extremeName(extreme)) + "Takes"] = combined.takes;
    }
}

ResultTable combinedTable(Kind kind) {
    const std::string unit = kind == Kind::moment ? "kN.m" : "kN";
    ResultTable table({{valueKey(Extreme::max, kind), unit}, {valueKey(Extreme::min, kind), unit}});
    table.addUnit("x", "m");
    return table;
}

ResultsJson& newRow(ResultTable& table) { return table.add({}); }

}  // namespace

std::string effectDescription(const std::string& effect) {
    if (effect == "deadLoad") return "dead load";
    if (effect == "lane") return "lane loading";
    return effect;
}

std::vector<std::string> effectsNotAnalysed(const ResultsJson& document, const CombinationDefinition& c) {
    const Effects effects(document);
    std::vector<std::string> missing;
    if (!c.deadLoad.isZero() && effects.deadLoad == nullptr) missing.push_back("deadLoad");
    if (!c.prestress.isZero() && effects.prestress == nullptr) missing.push_back("prestress");
    if (!c.settlement.isZero() && effects.settlement == nullptr) missing.push_back("settlement");
    if (!c.liveLoad.isZero()) {
        if (takesTrucks(c.liveLoadFrom) && effects.trucks == nullptr) missing.push_back("trucks");
        if (takesLane(c.liveLoadFrom) && effects.lane == nullptr) missing.push_back("lane");
    }
    return missing;
}

ResultsJson combineLoadEffects(const ResultsJson& document, const CombinationDefinition& c,
                               const ResultPoints& points) {
    const Effects effects(document);
    ResultsJson record = combinationRecord(c);
    record["notAnalysed"] = ResultsJson::array();
    for (const std::string& effect : effectsNotAnalysed(document, c)) record["notAnalysed"].push_back(effect);

    ResultTable moments = combinedTable(Kind::moment);
    for (const MomentPoint& p : points.moments) {
        ResultsJson& row = newRow(moments);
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
    ResultTable shears = combinedTable(Kind::shear);
    for (const ShearPoint& s : points.shears) {
        ResultsJson& row = newRow(shears);
        row["joint"] = s.joint;
        row["side"] = sideMark(s.side);
        row["x"] = s.x;
        addExtremes(row, effects, c,
                    {Kind::shear, static_cast<std::size_t>(s.point - 1),
                     jointPointRow.at(static_cast<std::size_t>(s.joint)), isLeftOfJoint(s.side)});
    }
    ResultTable reactions = combinedTable(Kind::reaction);
    for (const SupportPoint& s : points.supports) {
        ResultsJson& row = newRow(reactions);
        row["joint"] = s.joint;
        row["x"] = s.x;
        addExtremes(row, effects, c, {Kind::reaction, static_cast<std::size_t>(s.support - 1), 0, false});
    }
    record["moments"] = moments.json();
    record["shears"] = shears.json();
    record["reactions"] = reactions.json();
    return record;
}

}  // namespace bridge
