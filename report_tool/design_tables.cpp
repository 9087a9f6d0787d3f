/*
 * Turns the design values of a results document into tables of text cells, added to those the
 * report already has. The forms at the top fix the name, columns and units of each table; the
 * functions below pair a form with a list of keys, and tableOf fills in one row per row of the
 * source. Form and keys are matched by position alone, so a column added to one must be added to
 * the other at the same place. Sections the document does not hold give no table. Cells that need
 * wording, such as the load behind an extreme, are written over a placeholder after tableOf has
 * run.
 */
#include "report_tool/design_tables.h"

#include <sstream>

#include "report_tool/results_item.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

namespace forms {

// The order must follow the keys in addTruckDesignTables. The column "support" must stay second,
// because that function rewrites it by its index.
const TableForm kCriticalMoments{"moments_critical",
                                 {{"joint", ""},
                                  {"support", ""},
                                  {"point", ""},
                                  {"x", "m"},
                                  {"max moment", "kN.m"},
                                  {"max at front axle", "m"},
                                  {"max axle on point", ""},
                                  {"min moment", "kN.m"},
                                  {"min at front axle", "m"},
                                  {"min axle on point", ""},
                                  {"shear left at max", "kN"},
                                  {"shear right at max", "kN"},
                                  {"shear left at min", "kN"},
                                  {"shear right at min", "kN"}}};
// The differences are drawn as markers by matching rows with the stepped table, and the columns
// "x", "max shear" and "min shear" are looked up by these names.
const TableForm kCriticalShears{"shears_critical",
                                {{"joint", ""},
                                 {"side", ""},
                                 {"x", "m"},
                                 {"max shear", "kN"},
                                 {"max at front axle", "m"},
                                 {"max axle on point", ""},
                                 {"min shear", "kN"},
                                 {"min at front axle", "m"},
                                 {"min axle on point", ""},
                                 {"moment at max", "kN.m"},
                                 {"moment at min", "kN.m"}}};
const TableForm kCriticalReactions{"reactions_critical",
                                   {{"joint", ""},
                                    {"x", "m"},
                                    {"max reaction", "kN"},
                                    {"max at front axle", "m"},
                                    {"max axle on point", ""},
                                    {"min reaction", "kN"},
                                    {"min at front axle", "m"},
                                    {"min axle on point", ""}}};
// The names "max deflection" and "min deflection" are those the envelope diagram looks for.
const TableForm kTruckDeflections{"deflections",
                                  {{"point", ""},
                                   {"joint", ""},
                                   {"x", "m"},
                                   {"max deflection", "mm"},
                                   {"max at front axle", "m"},
                                   {"min deflection", "mm"},
                                   {"min at front axle", "m"}}};

// The lane loading at every result point.
std::vector<Column> laneColumns(std::vector<Column> place, const std::string& quantity, const std::string& unit) {
    // The columns that say where a point is come first, and these five follow. The keys made by
    // extremes in addLaneDesignTables have the same order.
    for (Column column : std::vector<Column>{{"max " + quantity, unit},
                                             {"knife edge at max", "m"},
                                             {"min " + quantity, unit},
                                             {"knife edge at min", "m"},
                                             {"rule", ""}}) {
        place.push_back(std::move(column));
    }
    return place;
}
const TableForm kLaneMoments{"lane_point_moments",
                             laneColumns({{"point", ""}, {"joint", ""}, {"x", "m"}}, "moment", "kN.m")};
const TableForm kLaneShears{"lane_point_shears", laneColumns({{"joint", ""}, {"side", ""}, {"x", "m"}}, "shear", "kN")};
const TableForm kLaneReactions{"lane_point_reactions", laneColumns({{"joint", ""}, {"x", "m"}}, "reaction", "kN")};
const TableForm kLaneDeflections{"lane_point_deflections",
                                 laneColumns({{"point", ""}, {"joint", ""}, {"x", "m"}}, "deflection", "mm")};

// The deflection must stay last: addPointEffects removes it with pop_back where there is none, and
// the deflection diagram looks for it in the last column.
const TableForm kPointEffects{"point_effects",
                              {{"point", ""},
                               {"joint", ""},
                               {"x", "m"},
                               {"moment", "kN.m"},
                               {"shear left", "kN"},
                               {"shear right", "kN"},
                               {"deflection", "mm"}}};
const TableForm kPointReactions{"point_reactions", {{"joint", ""}, {"x", "m"}, {"reaction", "kN"}}};

// "from" is column 6, counted from 0, and addLiveLoadDeflections fills it in by that index. It has
// no unit, so its cell is not read as a number.
const TableForm kLiveLoadDeflections{"live_load_deflections",
                                     {{"span", ""},
                                      {"first joint", ""},
                                      {"last joint", ""},
                                      {"length", "m"},
                                      {"deflection", "mm"},
                                      {"x", "m"},
                                      {"from", ""},
                                      {"ratio", ""},
                                      {"ratio text", ""}}};

// Thirteen columns, which addCombinations fills in one after the other without keys: number and
// name, eight factors, the allowance, the source of the live load and the effects left out.
const TableForm kCombinations{"combinations",
                              {{"combination", ""},
                               {"name", ""},
                               {"dead load max", ""},
                               {"dead load min", ""},
                               {"prestress max", ""},
                               {"prestress min", ""},
                               {"settlement max", ""},
                               {"settlement min", ""},
                               {"live load max", ""},
                               {"live load min", ""},
                               {"dynamic allowance", ""},
                               {"live load from", ""},
                               {"not analysed", ""}}};
// A "takes" column stands right after its extreme. For a place of three columns the maximum is
// column 3, its takes 4, the minimum 5 and its takes 6; addCombinations counts on this.
std::vector<Column> combinedColumns(std::vector<Column> place, const std::string& quantity, const std::string& unit) {
    for (Column column : std::vector<Column>{
             {"max " + quantity, unit}, {"max takes", ""}, {"min " + quantity, unit}, {"min takes", ""}}) {
        place.push_back(std::move(column));
    }
    return place;
}
const TableForm kCombinedMoments{"moments", combinedColumns({{"point", ""}, {"joint", ""}, {"x", "m"}}, "moment", "kN.m")};
const TableForm kCombinedShears{"shears", combinedColumns({{"joint", ""}, {"side", ""}, {"x", "m"}}, "shear", "kN")};
const TableForm kCombinedReactions{"reactions", combinedColumns({{"joint", ""}, {"x", "m"}}, "reaction", "kN")};

}  // namespace forms

// The item at a dotted path below `row` ("critical.atMax.shearLeft"); an
// empty cell where an optional part is missing.
std::string cellAt(const ResultsItem& row, const std::string& path, bool optional, bool numeric) {
    ResultsItem item = row;
    std::size_t from = 0;
    // For "critical.atMax.shearLeft" the dots are at 8 and 14, so the keys taken are "critical",
    // then "atMax" from 9, then "shearLeft" from 15, where no further dot is found and the loop
    // ends.
    while (true) {
        const std::size_t dot = path.find('.', from);
        const std::string key = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        // The test is made at each step of the path, so an optional cell is empty as soon as one
        // part on the way is missing.
        if (optional && !item.has(key)) return "";
        item = item.at(key);
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return numeric ? item.numberCell() : item.cell();
}

// A table of the form from the rows of a results table, cell by dotted key;
// a key ending in "?" may be missing.
Table tableOf(const TableForm& form, const ResultsItem& source, const std::vector<std::string>& keys,
              const std::string& prefix = std::string()) {
    // The prefix tells apart tables of one form: "truck1_" and "truck2_" both use the form
    // "deflections".
    Table table = form.table(form.name, 0, 0, prefix);
    const ResultsItem rows = source.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> cells;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string& key = keys[k];
            // The mark belongs to this code and not to the document, so it is cut off before the
            // lookup: "rule?" looks for "rule".
            const bool optional = !key.empty() && key.back() == '?';
            // A column with a unit holds numbers.
            const bool numeric = k < table.columns.size() && !table.columns[k].unit.empty();
            cells.push_back(cellAt(rows.at(r), optional ? key.substr(0, key.size() - 1) : key, optional, numeric));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

void addTruckDesignTables(const ResultsItem& truck, std::vector<Table>& tables) {
    // The number comes from the truck's own entry, not from its place in the list, and becomes
    // part of the table names.
    const int number = static_cast<int>(truck.at("truck").integer());
    const std::string prefix = "truck" + std::to_string(number) + "_";
    // The first row answers for the whole table: when it has critical values, the later rows must
    // have them too, as their keys are not optional below. A table without rows counts as having
    // none.
    const auto critical = [&](const char* table) {
        const ResultsItem rows = truck.at(table).rows();
        return rows.size() > 0 && rows.at(0).has("critical");
    };
    if (critical("moments")) {
        Table table = tableOf(forms::kCriticalMoments, truck.at("moments"),
                              {"joint?", "support?", "point", "x", "critical.maxMoment", "critical.maxFrontAxle",
                               "critical.maxAxleOnPoint", "critical.minMoment", "critical.minFrontAxle",
                               "critical.minAxleOnPoint", "critical.atMax.shearLeft", "critical.atMax.shearRight",
                               "critical.atMin.shearLeft", "critical.atMin.shearRight"},
                              prefix);
        // The flag arrives as the text "true" or "false", or is empty where the key is missing;
        // the first becomes "S" and the others an empty cell.
        for (auto& row : table.rows) row[1] = row[1] == "true" ? std::string("S") : std::string();
        tables.push_back(std::move(table));
    }
    // Tested for each quantity by itself, so a truck can have critical values for one and not for
    // another.
    if (critical("shears")) {
        tables.push_back(tableOf(forms::kCriticalShears, truck.at("shears"),
                                 {"joint", "side", "x", "critical.maxShear", "critical.maxFrontAxle",
                                  "critical.maxAxleOnPoint", "critical.minShear", "critical.minFrontAxle",
                                  "critical.minAxleOnPoint", "critical.atMax.moment", "critical.atMin.moment"},
                                 prefix));
    }
    if (critical("reactions")) {
        tables.push_back(tableOf(forms::kCriticalReactions, truck.at("reactions"),
                                 {"joint", "x", "critical.maxReaction", "critical.maxFrontAxle",
                                  "critical.maxAxleOnPoint", "critical.minReaction", "critical.minFrontAxle",
                                  "critical.minAxleOnPoint"},
                                 prefix));
    }
    // Not tied to the critical values: a truck may have deflections without them.
    if (truck.has("deflections")) {
        tables.push_back(tableOf(forms::kTruckDeflections, truck.at("deflections"),
                                 {"point", "joint", "x", "maxDeflection", "maxFrontAxle", "minDeflection", "minFrontAxle"},
                                 prefix));
    }
}

void addLaneDesignTables(const ResultsItem& lane, std::vector<Table>& tables) {
    if (!lane.has("pointEnvelopes")) return;
    const ResultsItem envelopes = lane.at("pointEnvelopes");
    // Adds the five keys that match laneColumns. For "Moment" they are maxMoment, knifeEdgeAtMax,
    // minMoment, knifeEdgeAtMin and rule, the last one optional.
    const auto extremes = [](std::vector<std::string> keys, const std::string& quantity) {
        for (const std::string& key : {"max" + quantity, std::string("knifeEdgeAtMax"), "min" + quantity,
                                       std::string("knifeEdgeAtMin"), std::string("rule?")}) {
            keys.push_back(key);
        }
        return keys;
    };
    tables.push_back(tableOf(forms::kLaneMoments, envelopes.at("moments"), extremes({"point", "joint", "x"}, "Moment")));
    tables.push_back(tableOf(forms::kLaneShears, envelopes.at("shears"), extremes({"joint", "side", "x"}, "Shear")));
    tables.push_back(tableOf(forms::kLaneReactions, envelopes.at("reactions"), extremes({"joint", "x"}, "Reaction")));
    // The other three quantities are required once there are point envelopes; the deflections may
    // be missing.
    if (envelopes.has("deflections")) {
        tables.push_back(
            tableOf(forms::kLaneDeflections, envelopes.at("deflections"), extremes({"point", "joint", "x"}, "Deflection")));
    }
}

void addPointEffects(const ResultsItem& section, const std::string& analysis, std::vector<Table>& tables) {
    if (!section.has("pointEffects")) return;
    const ResultsItem effects = section.at("pointEffects");
    // The prestress has no deflection: its table goes without the column.
    const bool deflection = effects.rows().size() == 0 || effects.rows().at(0).has("deflection");
    // A copy, since the form is a shared constant and the column may be removed for this table
    // alone.
    TableForm form = forms::kPointEffects;
    std::vector<std::string> keys{"point", "joint", "x", "moment", "shearLeft", "shearRight", "deflection"};
    if (!deflection) {
        // Column and key go together; removing one without the other would break the match by
        // position.
        form.columns.pop_back();
        keys.pop_back();
    }
    tables.push_back(tableOf(form, effects, keys, analysis + "_"));
    // The reactions are held inside the point effects under "supports", and become a table of
    // their own.
    if (effects.has("supports")) {
        tables.push_back(tableOf(forms::kPointReactions, effects.at("supports"), {"joint", "x", "reaction"}, analysis + "_"));
    }
}

// "truck 2, front axle at 31.5 m" or "lane loading, knife edge load at 9.58 m".
std::string liveLoadText(const ResultsItem& from) {
    // Used both for the load behind a live load deflection and for the live load part of a
    // combined extreme, so both read alike.
    const std::string effect = from.at("effect").text();
    if (effect == "truck") {
        std::string text = "truck " + from.at("truck").cell();
        // The position may be missing or null, and the text then names the truck alone.
        if (from.has("frontAxle") && !from.at("frontAxle").isNull()) {
            text += ", front axle at " + from.at("frontAxle").cell() + " m";
        }
        if (from.has("critical") && from.at("critical").flag()) {
            // With a critical placement the axle is named when the document gives it; otherwise
            // the text just says that the placement is critical.
            text += from.has("axleOnPoint") ? ", axle " + from.at("axleOnPoint").cell() + " on the point"
                                            : std::string(", critical placement");
        }
        return text;
    }
    if (effect == "lane") {
        std::string text = "lane loading";
        if (from.has("knifeEdge") && !from.at("knifeEdge").isNull()) {
            text += ", knife edge load at " + from.at("knifeEdge").cell() + " m";
        }
        return text;
    }
    // An effect that is neither a truck nor a lane keeps its key as its text.
    return effect;
}

// One key needs words of its own; the others, such as "prestress", already read as a name and are
// passed on.
std::string effectName(const std::string& effect) {
    if (effect == "deadLoad") return "dead load";
    return effect;
}

// What a combined extreme took, each effect with its factor and its value
// as analysed: "dead load 1.25 x 3397.86; truck 1, front axle at 13.41 m
// 1.75 x (1 + 0.33) x 836.52".
std::string takesText(const ResultsItem& takes) {
    std::string text;
    for (std::size_t k = 0; k < takes.size(); ++k) {
        const ResultsItem take = takes.at(k);
        const std::string effect = take.at("effect").text();
        if (!text.empty()) text += "; ";
        const bool live = effect == "truck" || effect == "lane";
        // A dead load of 3397.86 with the factor 1.25 gives "dead load: 1.25 x 3397.86". The value
        // is the one before factoring, and the product is not worked out here.
        text += (live ? liveLoadText(take) : effectName(effect)) + ": " + take.at("factor").cell() + " x ";
        // The allowance is shown for a truck or a lane that carries one: a cell of 0.33 gives "(1
        // + 0.33) x " between factor and value.
        if (live && take.has("dynamicAllowance")) text += "(1 + " + take.at("dynamicAllowance").cell() + ") x ";
        text += take.at("value").cell();
    }
    return text;
}

void addLiveLoadDeflections(const ResultsItem& root, std::vector<Table>& tables) {
    if (!root.has("liveLoadDeflections")) return;
    const ResultsItem source = root.at("liveLoadDeflections");
    // "from" is an object: its column is filled in after the others.
    Table table = tableOf(forms::kLiveLoadDeflections, source,
                          {"span", "firstJoint", "lastJoint", "length", "deflection", "x", "span", "ratio", "ratioText"});
    const ResultsItem rows = source.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ResultsItem from = rows.at(r).at("from");
        // Writes over the "span" value that held the place. tableOf makes one row for each source
        // row, in order, so r is the same row in both. A null "from" leaves the cell empty.
        table.rows[r][6] = from.isNull() ? std::string() : liveLoadText(from);
    }
    tables.push_back(std::move(table));
}

void addCombinations(const ResultsItem& root, std::vector<Table>& tables) {
    if (!root.has("combinations")) return;
    const ResultsItem combinations = root.at("combinations");
    Table list = forms::kCombinations.table("combinations", 0, 0);
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        const ResultsItem combination = combinations.at(c);
        const ResultsItem factors = combination.at("factors");
        std::vector<std::string> row{std::to_string(c + 1), combination.at("name").text()};
        // This order, with max before min, has to match the factor columns of kCombinations.
        for (const char* effect : {"deadLoad", "prestress", "settlement", "liveLoad"}) {
            row.push_back(factors.at(effect).at("max").cell());
            row.push_back(factors.at(effect).at("min").cell());
        }
        row.push_back(combination.at("dynamicAllowance").cell());
        row.push_back(combination.at("liveLoadFrom").text());
        std::string left;
        if (combination.has("notAnalysed")) {
            const ResultsItem notAnalysed = combination.at("notAnalysed");
            for (std::size_t k = 0; k < notAnalysed.size(); ++k) {
                left += (left.empty() ? "" : ", ") + effectName(notAnalysed.at(k).text());
            }
        }
        // Added even when nothing was left out, so that a row has a cell for each of the thirteen
        // columns.
        row.push_back(left);
        list.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(list));
    // A second pass, so that the list of combinations comes before the tables of the single ones.
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        const ResultsItem combination = combinations.at(c);
        // A run that stopped before its last program holds the factors only.
        if (!combination.has("moments")) continue;
        // Counted from 1 by place in the list, which gives the names that combinationTableName
        // makes for the diagrams.
        const std::string prefix = "combination" + std::to_string(c + 1) + "_";
        // The form is held by reference, which is good because the forms are constants that
        // outlive this array.
        const struct {
            const TableForm& form;
            const char* table;
            std::vector<std::string> place;
            const char* quantity;
        } parts[] = {{forms::kCombinedMoments, "moments", {"point", "joint", "x"}, "Moment"},
                     {forms::kCombinedShears, "shears", {"joint", "side", "x"}, "Shear"},
                     {forms::kCombinedReactions, "reactions", {"joint", "x"}, "Reaction"}};
        for (const auto& part : parts) {
            // The takes are lists: their columns are filled in after the
            // others ("x" keeps their places meanwhile).
            std::vector<std::string> keys = part.place;
            const std::string quantity = part.quantity;
            // The "x" entries stand where the two takes columns are, so the minimum still falls in
            // its own column.
            for (const std::string& key : {"max" + quantity, std::string("x"), "min" + quantity, std::string("x")}) {
                keys.push_back(key);
            }
            Table table = tableOf(part.form, combination.at(part.table), keys, prefix);
            const ResultsItem rows = combination.at(part.table).rows();
            // For moments the place has three columns, so the takes are columns 4 and 6; for
            // reactions it has two, so they are 3 and 5.
            const std::size_t takesColumn = part.place.size() + 1;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                table.rows[r][takesColumn] = takesText(rows.at(r).at("maxTakes"));
                table.rows[r][takesColumn + 2] = takesText(rows.at(r).at("minTakes"));
            }
            tables.push_back(std::move(table));
        }
    }
}

}  // namespace

// The one place that spells this name for the diagrams. It must give the same text as the truck
// prefix and form name put together by tableOf: "truck1_" and "moments_critical".
std::string criticalTableName(int truck, const std::string& quantity) {
    return "truck" + std::to_string(truck) + "_" + quantity + "_critical";
}

std::string combinationTableName(std::size_t combination, const std::string& quantity) {
    return "combination" + std::to_string(combination) + "_" + quantity;
}

// Appends to the report's tables and does not look for ones already there, so a second call on the
// same report would add them again.
void addDesignTables(const ResultsDocument& results, ParsedReport& report) {
    const ResultsItem root(results.document, "");
    std::vector<Table>& tables = report.tables;
    if (root.has("trucks")) {
        const ResultsItem trucks = root.at("trucks");
        for (std::size_t t = 0; t < trucks.size(); ++t) addTruckDesignTables(trucks.at(t), tables);
    }
    if (root.has("laneLoading")) addLaneDesignTables(root.at("laneLoading"), tables);
    // Pairs the document's key with the prefix of the table names: "deadLoad" gives names
    // beginning with "dead_", which is how the deflection diagrams ask for them.
    for (const auto& [section, analysis] : {std::pair{"deadLoad", "dead"}, std::pair{"prestress", "prestress"},
                                            std::pair{"settlement", "settlement"}}) {
        if (root.has(section)) addPointEffects(root.at(section), analysis, tables);
    }
    addLiveLoadDeflections(root, tables);
    addCombinations(root, tables);
}

}  // namespace bridge::report
