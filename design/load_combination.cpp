/*
 * Reads the load effects of a results document into columns of extremes, adds them up by a
 * combination's factors at each result point, and writes the sums with what went into them.
 * loadEffectsOf does the reading, combineEffects the adding through combineAt, and writeCombined
 * the writing, either to a JSON tree or straight to text. A missing table, row or number becomes
 * an empty column or NaN and is passed over in the sum; only an effect with no analysis at all is
 * reported, through effectsNotAnalysed.
 */
#include "design/load_combination.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace bridge {

namespace {

// Marks a value that does not exist. Comparisons with NaN are false, so code that picks or adds
// values must test for it first.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// A member of an object, or null when it has none.
const ResultsJson* memberOf(const ResultsJson* object, const char* key) {
    // A null object gives null again, so lookups can be nested without a test at each level.
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

// A JSON null or text counts as no value and gives NaN, not 0, which would pass for a real result.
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

// All eight columns get the same length, so a row checked against max.size() is valid in the
// others too.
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
    // No rows leave the column empty, and permanentValue then finds NaN at each row.
    if (rows == nullptr) return c;
    resize(c, rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) c.max[i] = c.min[i] = numberOf(memberOf(&(*rows)[i], key));
    return c;
}

EffectTables permanentTables(const ResultsJson& document, const char* section) {
    EffectTables t;
    const ResultsJson* effects = memberOf(memberOf(&document, section), "pointEffects");
    if (effects == nullptr) return t;
    // The section's pointEffects alone make the effect analysed. A single value missing below it
    // is skipped in the sum and not reported as an effect left out.
    t.analysed = true;
    const ResultsJson* rows = rowsOf(effects);
    t.moments = permanentColumn(rows, "moment");
    t.shearLeft = permanentColumn(rows, "shearLeft");
    t.shearRight = permanentColumn(rows, "shearRight");
    // Reactions have a table of their own inside pointEffects, with a row per support and not per
    // moment point.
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
    // With the quantity "Moment" the keys are "maxMoment" and "minMoment".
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
        // A critical entry replaces the whole row, both extremes and their positions; the stepped
        // values are not mixed in.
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
        // atMax and atMin are looked up separately, so one extreme may use its own front-axle
        // position while the other falls back to the row's.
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

// The order of these enumerators is the column order of the key table in valueKey; the two must
// change together.
enum class Kind { moment, shear, reaction };
enum class Extreme { max, min };

// "maxMoment", "minShear", ...: the keys of the combined extremes.
const std::string& valueKey(Extreme extreme, Kind kind) {
    // Static, so that the reference returned and the c_str() handed to the writers stay valid
    // after the call.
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
    // The default row of 0 for jointPointRow is harmless for moments and reactions, since only a
    // shear's permanent value reads it.
    Kind kind = Kind::moment;
    std::size_t row = 0;
    std::size_t jointPointRow = 0;
    bool leftOfJoint = false;
};

// Permanent effects hold both shears of a joint in the row of its moment point, whereas live loads
// have a row for each shear point; this is why a shear needs two rows.
float permanentValue(const EffectTables& t, const Place& place) {
    const EffectColumn* column = &t.reactions;
    std::size_t row = place.row;
    if (place.kind == Kind::moment) column = &t.moments;
    if (place.kind == Kind::shear) {
        column = place.leftOfJoint ? &t.shearLeft : &t.shearRight;
        row = place.jointPointRow;
    }
    // A row beyond the table's end gives NaN, which the caller skips.
    return row < column->max.size() ? column->max[row] : kNone;
}

// Shares its name with the template that reads the tables; this one only picks a column already
// read, and the arguments tell them apart.
const EffectColumn& liveColumn(const EffectTables& t, Kind kind) {
    if (kind == Kind::moment) return t.moments;
    return kind == Kind::shear ? t.shears : t.reactions;
}

// Of the pair, the factor that gives the greater (max) or smaller (min)
// value; the pair's own one when both give the same.
float chosenFactor(const FactorPair& pair, float value, Extreme extreme) {
    // Both products are compared because the sign decides. With factors 1.25 and 0.9 and a value
    // of -100, the products are -125 and -90: the maximum takes 0.9 and the minimum takes 1.25.
    const float withMax = pair.max * value;
    const float withMin = pair.min * value;
    if (extreme == Extreme::max) return withMin > withMax ? pair.min : pair.max;
    return withMax < withMin ? pair.max : pair.min;
}

// Strict on purpose: an equal value does not replace the current one, so the first of equal loads
// keeps its place.
bool beyond(float value, float current, Extreme extreme) {
    return extreme == Extreme::max ? value > current : value < current;
}

// The live load an extreme takes: a truck (its number from 1) or the lane (0).
struct LiveChoice {
    // Null means that no live load was found; truck and value mean nothing then.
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
        // The first candidate is taken without a comparison, so a NaN let in here would stay, as
        // nothing compares beyond it.
        if (std::isnan(value)) return;
        // Values are compared unfactored, which is enough because one factor and one allowance
        // apply to whichever load wins.
        if (best.column == nullptr || beyond(value, best.value, extreme)) best = {&column, truck, value};
    };
    if (takesTrucks(source)) {
        for (std::size_t t = 0; t < effects.trucks.size(); ++t) {
            // Trucks are numbered from 1 in the order of the results, leaving 0 free for the lane.
            consider(liveColumn(effects.trucks[t], place.kind), static_cast<int>(t) + 1);
        }
    }
    if (takesLane(source) && effects.lane.analysed) consider(liveColumn(effects.lane, place.kind), 0);
    return best;
}

// What a take holds of its live load.
CombinedTake liveTake(const LiveChoice& live, std::size_t row, Extreme extreme, float factor, float allowance) {
    // The column must not be null; combineAt returns before calling this when no live load was
    // found.
    const bool max = extreme == Extreme::max;
    const EffectColumn& c = *live.column;
    CombinedTake take;
    take.effect = live.truck != 0 ? TakenEffect::truck : TakenEffect::lane;
    take.truck = live.truck;
    take.at = max ? c.maxAt[row] : c.minAt[row];
    // The lane has no axles and no critical placement, so those members keep their defaults for
    // it.
    if (live.truck != 0) {
        take.critical = max ? c.maxCritical[row] : c.minCritical[row];
        take.axle = max ? c.maxAxle[row] : c.minAxle[row];
    }
    take.factor = factor;
    take.dynamicAllowance = allowance;
    // The value is kept without factor and allowance; a reader multiplies it by factor and by 1 +
    // dynamicAllowance to get its share of the sum.
    take.value = live.value;
    return take;
}

CombinedExtreme combineAt(const LoadEffects& effects, const CombinationDefinition& c, const Place& place,
                          Extreme extreme) {
    // Take a dead load of 100 with factors 1.25 and 0.9, and a live load of 200 and -50 with
    // factor 1.7 and allowance 0.25. The maximum is 125 + 1.7 * 1.25 * 200 = 550, and the minimum
    // is 90 - 1.7 * 1.25 * 50 = -16.25.
    CombinedExtreme sum;
    // The entries refer to the combination and the effects without copying them. Their order is
    // the order of the takes and of the additions.
    const struct {
        TakenEffect name;
        const FactorPair& factor;
        const EffectTables& effect;
    } permanent[] = {{TakenEffect::deadLoad, c.deadLoad, effects.deadLoad},
                     {TakenEffect::prestress, c.prestress, effects.prestress},
                     {TakenEffect::settlement, c.settlement, effects.settlement}};
    for (const auto& p : permanent) {
        // A zero factor pair leaves no take at all, so an effect the combination does not use does
        // not appear in the output.
        if (p.factor.isZero() || !p.effect.analysed) continue;
        const float value = permanentValue(p.effect, place);
        if (std::isnan(value)) continue;
        const float factor = chosenFactor(p.factor, value, extreme);
        // At most three permanent takes and one live take are added, so takes needs room for four.
        CombinedTake& take = sum.takes[sum.count++];
        take.effect = p.name;
        take.factor = factor;
        take.value = value;
        sum.value = sum.value + factor * value;
    }
    if (c.liveLoad.isZero()) return sum;
    const LiveChoice live = liveLoadAt(effects, c.liveLoadFrom, place, extreme);
    // The permanent sum stands alone when the source has no live value at this place.
    if (live.column == nullptr) return sum;
    // A live load is added even when its extreme works against the one sought: a greatest value of
    // -10 still enters the maximum, unless a min factor of 0 cancels it.
    const float factor = chosenFactor(c.liveLoad, live.value, extreme);
    sum.takes[sum.count++] = liveTake(live, place.row, extreme, factor, c.dynamicAllowance);
    // The allowance raises the live load only, by 1.25 for 0.25, and the permanent effects above
    // go without it.
    sum.value = sum.value + factor * (1.0f + c.dynamicAllowance) * live.value;
    return sum;
}

CombinedRow combinedRow(const LoadEffects& effects, const CombinationDefinition& c, const Place& place) {
    // The two extremes are worked out independently, so they may take different factors, trucks
    // and positions.
    return {combineAt(effects, c, place, Extreme::max), combineAt(effects, c, place, Extreme::min)};
}

const char* effectName(TakenEffect effect) {
    switch (effect) {
    case TakenEffect::deadLoad:
        return "deadLoad";
    case TakenEffect::prestress:
        return "prestress";
    case TakenEffect::settlement:
        return "settlement";
    case TakenEffect::truck:
        return "truck";
    // Leaves the switch for the final return, which gives "lane" and also ends the function on
    // every path.
    case TakenEffect::lane:
        break;
    }
    return "lane";
}

// The combined tables written one way or the other: as a tree of the
// document (ResultsJson) or straight as its text (JsonText), key by key in
// the same order, so that the two cannot differ.
class TreeWriter {
public:
    // The root must be null on entry, because put() replaces it only then. The caller owns it and
    // must keep it in place while writing.
    explicit TreeWriter(ResultsJson& root) : stack_{&root} {}
    void beginObject() { open(ResultsJson::object()); }
    void beginArray() { open(ResultsJson::array()); }
    // Only the pointer is dropped; the finished object already sits in its parent.
    void endObject() { stack_.pop_back(); }
    void endArray() { stack_.pop_back(); }
    void key(const char* name) { key_ = name; }
    void real(float v) { put(ResultsJson(v)); }
    void integer(std::int64_t v) { put(ResultsJson(v)); }
    void boolean(bool v) { put(ResultsJson(v)); }
    void null() { put(ResultsJson(nullptr)); }
    void text(std::string_view v) { put(ResultsJson(std::string(v))); }
    void value(const ResultsJson& v) { put(v); }

private:
    // Places a value in the innermost open container and returns the stored element, not the
    // argument, so that open() can point to it.
    ResultsJson& put(ResultsJson v) {
        ResultsJson& top = *stack_.back();
        // True only for the first value. If that opens an object, the root is on the stack twice,
        // and the matching end call leaves the first entry.
        if (stack_.size() == 1 && top.is_null() && key_ == nullptr) {
            top = std::move(v);
            return top;
        }
        if (top.is_array()) {
            top.push_back(std::move(v));
            return top.back();
        }
        // In an object key() must come before each value, since key_ is used as the member's name
        // here.
        ResultsJson& member = top[key_];
        member = std::move(v);
        // Cleared so that a name serves one value only.
        key_ = nullptr;
        return member;
    }
    void open(ResultsJson v) {
        ResultsJson& opened = put(std::move(v));
        // The pointer stays good because values go to the top of the stack only: a parent cannot
        // grow, and so move its elements, until the child is closed.
        stack_.push_back(&opened);
    }

    std::vector<ResultsJson*> stack_;
    // Not a copy: the characters must live until the next value is put.
    const char* key_ = nullptr;
};

// JsonText under the same calls.
class TextWriter {
public:
    explicit TextWriter(JsonText& text) : text_(text) {}
    void beginObject() { text_.beginObject(); }
    void beginArray() { text_.beginArray(); }
    void endObject() { text_.endObject(); }
    void endArray() { text_.endArray(); }
    void key(const char* name) { text_.key(name); }
    void real(float v) { text_.real(v); }
    void integer(std::int64_t v) { text_.integer(v); }
    void boolean(bool v) { text_.boolean(v); }
    void null() { text_.null(); }
    void text(std::string_view v) { text_.text(v); }
    void value(const ResultsJson& v) { text_.value(v); }

private:
    JsonText& text_;
};

// A real of the document: null where it does not exist (NaN).
template <class Writer>
void realOrNull(Writer& w, float v) {
    // False for NaN alone, which is not equal to itself.
    if (v == v) {
        w.real(v);
    } else {
        w.null();
    }
}

template <class Writer>
void writeTake(Writer& w, const CombinedTake& take) {
    w.beginObject();
    w.key("effect");
    w.text(effectName(take.effect));
    // The position goes under a different name for each live load, frontAxle or knifeEdge, and
    // permanent effects have none.
    if (take.effect == TakenEffect::truck) {
        w.key("truck");
        w.integer(take.truck);
        w.key("frontAxle");
        realOrNull(w, take.at);
        w.key("critical");
        w.boolean(take.critical);
        // Axle 0 means that the results named no axle, so the member is left out instead of
        // showing a number that does not exist.
        if (take.critical && take.axle != 0) {
            w.key("axleOnPoint");
            w.integer(take.axle);
        }
    } else if (take.effect == TakenEffect::lane) {
        w.key("knifeEdge");
        realOrNull(w, take.at);
    }
    w.key("factor");
    w.real(take.factor);
    if (take.effect == TakenEffect::truck || take.effect == TakenEffect::lane) {
        w.key("dynamicAllowance");
        w.real(take.dynamicAllowance);
    }
    w.key("value");
    w.real(take.value);
    w.endObject();
}

template <class Writer>
void writeExtremes(Writer& w, const CombinedRow& row, Kind kind) {
    for (Extreme extreme : {Extreme::max, Extreme::min}) {
        const CombinedExtreme& e = extreme == Extreme::max ? row.max : row.min;
        w.key(valueKey(extreme, kind).c_str());
        w.real(e.value);
        w.key(extreme == Extreme::max ? "maxTakes" : "minTakes");
        w.beginArray();
        // Only the first count entries are filled; the rest of takes holds defaults.
        for (int i = 0; i < e.count; ++i) writeTake(w, e.takes[static_cast<std::size_t>(i)]);
        w.endArray();
    }
}

// A table's head: {"units": {max, min: unit; "x": "m"}, "rows": [
template <class Writer>
void beginTable(Writer& w, Kind kind) {
    // Leaves the table object and its rows array open for the caller, who must close both with
    // endTable.
    const std::string unit = kind == Kind::moment ? "kN.m" : "kN";
    w.beginObject();
    w.key("units");
    w.beginObject();
    w.key(valueKey(Extreme::max, kind).c_str());
    w.text(unit);
    w.key(valueKey(Extreme::min, kind).c_str());
    w.text(unit);
    w.key("x");
    w.text("m");
    w.endObject();
    w.key("rows");
    w.beginArray();
}

template <class Writer>
void endTable(Writer& w) {
    w.endArray();
    w.endObject();
}

template <class Writer>
void writeCombined(Writer& w, const CombinedLoads& c, const ResultPoints& points) {
    w.beginObject();
    // Held in a named variable because the loop below takes a reference into it; a temporary would
    // be gone before the first pass.
    const ResultsJson record = combinationRecord(c.definition);
    for (const auto& [name, element] : record.get_ref<const ResultsJson::object_t&>()) {
        w.key(name.c_str());
        w.value(element);
    }
    w.key("notAnalysed");
    w.beginArray();
    for (const std::string& effect : c.notAnalysed) w.text(effect);
    w.endArray();

    w.key("moments");
    beginTable(w, Kind::moment);
    // Stops at the shorter of the two lists, which match when the loads were combined with these
    // same points.
    for (std::size_t i = 0; i < points.moments.size() && i < c.moments.size(); ++i) {
        const MomentPoint& p = points.moments[i];
        w.beginObject();
        w.key("point");
        w.integer(p.point);
        w.key("joint");
        // Joint 0 marks a moment point that lies on no joint.
        if (p.joint == 0) {
            w.null();
        } else {
            w.integer(p.joint);
        }
        w.key("x");
        w.real(p.x);
        writeExtremes(w, c.moments[i], Kind::moment);
        w.endObject();
    }
    endTable(w);
    w.key("shears");
    beginTable(w, Kind::shear);
    for (std::size_t i = 0; i < points.shears.size() && i < c.shears.size(); ++i) {
        const ShearPoint& s = points.shears[i];
        w.beginObject();
        w.key("joint");
        w.integer(s.joint);
        w.key("side");
        w.text(sideMark(s.side));
        w.key("x");
        w.real(s.x);
        writeExtremes(w, c.shears[i], Kind::shear);
        w.endObject();
    }
    endTable(w);
    w.key("reactions");
    beginTable(w, Kind::reaction);
    for (std::size_t i = 0; i < points.supports.size() && i < c.reactions.size(); ++i) {
        const SupportPoint& s = points.supports[i];
        w.beginObject();
        w.key("joint");
        w.integer(s.joint);
        w.key("x");
        w.real(s.x);
        writeExtremes(w, c.reactions[i], Kind::reaction);
        w.endObject();
    }
    endTable(w);
    w.endObject();
}

}  // namespace

LoadEffects loadEffectsOf(const ResultsJson& document) {
    LoadEffects e;
    e.deadLoad = permanentTables(document, "deadLoad");
    e.prestress = permanentTables(document, "prestress");
    e.settlement = permanentTables(document, "settlement");
    if (const ResultsJson* trucks = memberOf(&document, "trucks"); trucks != nullptr && trucks->is_array()) {
        for (const ResultsJson& truck : *trucks) {
            // Each truck gets an entry even when its tables are missing, since its place in this
            // list gives its number in the takes.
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
    // The other names, such as prestress, settlement and trucks, already read as plain words.
    return effect;
}

std::vector<std::string> effectsNotAnalysed(const LoadEffects& e, const CombinationDefinition& c) {
    std::vector<std::string> missing;
    if (!c.deadLoad.isZero() && !e.deadLoad.analysed) missing.push_back("deadLoad");
    if (!c.prestress.isZero() && !e.prestress.analysed) missing.push_back("prestress");
    if (!c.settlement.isZero() && !e.settlement.analysed) missing.push_back("settlement");
    // Trucks and lane are tested separately: where a combination may take either and the run has
    // one, the missing one is reported and the other is still used.
    if (!c.liveLoad.isZero()) {
        if (takesTrucks(c.liveLoadFrom) && e.trucks.empty()) missing.push_back("trucks");
        if (takesLane(c.liveLoadFrom) && !e.lane.analysed) missing.push_back("lane");
    }
    return missing;
}

CombinedLoads combineEffects(const LoadEffects& effects, const CombinationDefinition& c,
                             const ResultPoints& points) {
    CombinedLoads combined;
    combined.definition = c;
    combined.notAnalysed = effectsNotAnalysed(effects, c);
    combined.moments.reserve(points.moments.size());
    for (const MomentPoint& p : points.moments) {
        // Rows are found by the point's number less one, not by its place in the loop: point 21
        // reads row 20 of the tables.
        combined.moments.push_back(
            combinedRow(effects, c, {Kind::moment, static_cast<std::size_t>(p.point - 1), 0, false}));
    }
    // The row of each joint's moment point, for the shears beside it.
    std::vector<std::size_t> jointPointRow(points.moments.size() + 1, 0);
    for (const MomentPoint& p : points.moments) {
        // With joint 3 at moment point 21, entry 3 becomes 20, and the shears on both sides of
        // that joint read their permanent values from that row.
        if (p.joint != 0) jointPointRow.at(static_cast<std::size_t>(p.joint)) = static_cast<std::size_t>(p.point - 1);
    }
    combined.shears.reserve(points.shears.size());
    for (const ShearPoint& s : points.shears) {
        combined.shears.push_back(combinedRow(effects, c,
                                              {Kind::shear, static_cast<std::size_t>(s.point - 1),
                                               jointPointRow.at(static_cast<std::size_t>(s.joint)),
                                               isLeftOfJoint(s.side)}));
    }
    combined.reactions.reserve(points.supports.size());
    for (const SupportPoint& s : points.supports) {
        combined.reactions.push_back(
            combinedRow(effects, c, {Kind::reaction, static_cast<std::size_t>(s.support - 1), 0, false}));
    }
    return combined;
}

ResultsJson combinationJson(const CombinedLoads& combined, const ResultPoints& points) {
    // Left null, as TreeWriter needs it for its first value.
    ResultsJson record;
    TreeWriter writer(record);
    writeCombined(writer, combined, points);
    return record;
}

void writeCombinationText(JsonText& text, const CombinedLoads& combined, const ResultPoints& points) {
    TextWriter writer(text);
    writeCombined(writer, combined, points);
}

ResultsJson combineLoadEffects(const LoadEffects& effects, const CombinationDefinition& c,
                               const ResultPoints& points) {
    // Combines and converts in one step, for a caller that needs the tree and not the
    // CombinedLoads.
    return combinationJson(combineEffects(effects, c, points), points);
}

}  // namespace bridge
