/*
 * Fills the model section of the results document in two stages. While the input is read, the
 * small record functions store coordinate lines, modulus, inertia groups and hinges as they were
 * read, through addRow where a table is needed. recordModel comes last: it builds a new section,
 * merges the stored entries into it, adds tables converted out of the run's units, and puts the
 * result in place of the old section.
 */
#include "model/model_results.h"

namespace bridge {

namespace {

const char* const kModel = "model";

// The as-read table `name` of the model section, made on its first row.
ResultsJson& asReadRows(RunResults& results, const char* name,
                        const std::vector<ResultColumn>& columns) {
    ResultsJson& model = results.enter(kModel);
    // The columns count only on the first call for a name. No row means no table, so a bridge
    // without hinges gets no hinges entry from here.
    if (!model.contains(name)) model[name] = ResultTable(columns).json();
    return model[name]["rows"];
}

// The one-row table exists only to shape the values by the columns, so the values must follow the
// column order; the finished row is then added to the stored table.
void addRow(RunResults& results, const char* name, const std::vector<ResultColumn>& columns,
            const std::vector<FieldValue>& values) {
    ResultTable one(columns);
    asReadRows(results, name, columns).push_back(one.add(values));
}

ResultTable supportTable(const BridgeModel& model, const ModelReadingStyle& style) {
    ResultTable table({{"joint", ""}, {"springConstant", "kN/m"}});
    for (int j = 1; j <= model.jointCount; ++j) {
        if (model.supportFlag(j) != 1) continue;
        ResultsJson& row = table.add({long{j}});
        // As the echo prints it; a rigid support has none.
        const float springPerMetre = model.springStiffness(2 * j - 1) * style.units.lengthPerMetre;
        // Stiffness is force per length, so it is multiplied where lengths are divided: at 100
        // units to the metre, 50 per unit becomes 5000 per metre. Null marks a support without the
        // spring flag.
        row["springConstant"] = model.springFlag(j) == 1 ? ResultsJson(springPerMetre) : ResultsJson(nullptr);
    }
    return table;
}

ResultTable jointTable(const BridgeModel& model, const ModelUnits& units) {
    ResultTable table({{"joint", ""}, {"x", "m"}});
    for (int j = 1; j <= model.jointCount; ++j) table.add({long{j}, model.jointX(j) / units.lengthPerMetre});
    return table;
}

// Each record is read back from the members file, so that file must still be open here; finishRun
// closes it only later.
ResultTable memberTable(const BridgeModel& model, const MembersFile& members, const ModelUnits& units) {
    ResultTable table(
        {{"member", ""}, {"startJoint", ""}, {"endJoint", ""}, {"inertia", "m^4"}, {"length", "m"}});
    for (int m = 1; m <= model.memberCount; ++m) {
        const MemberRecord& record = members.read(m);
        table.add({long{m}, long{record.startJoint}, long{record.endJoint},
                   record.inertia / units.inertiaPerM4, record.length / units.lengthPerMetre});
    }
    return table;
}

}  // namespace

void recordCoordinateLine(RunResults& results, int count, int firstJoint, float x, float dx) {
    addRow(results, "coordinateLines",
           {{"generated", ""}, {"firstJoint", ""}, {"jointIncrement", ""}, {"x", "m"}, {"deltaX", "m"}},
           {long{count}, long{firstJoint}, 1L, x, dx});
}

void recordModulus(RunResults& results, float modulusAsRead) {
    ResultsJson& model = results.enter(kModel);
    model["units"]["modulusOfElasticity"] = "MPa";
    model["modulusOfElasticity"] = modulusAsRead;
}

void recordInertiaGroup(RunResults& results, int firstJoint, int lastJoint, float inertiaAsRead) {
    addRow(results, "inertiaGroups", {{"firstJoint", ""}, {"lastJoint", ""}, {"inertia", "m^4"}},
           {long{firstJoint}, long{lastJoint}, inertiaAsRead});
}

void recordHinge(RunResults& results, int member, float ratio) {
    addRow(results, "hinges", {{"member", ""}, {"ratio", ""}}, {long{member}, ratio});
}

void recordModel(RunResults& results, const BridgeModel& model, const MembersFile& members,
                 const ModelReadingStyle& style) {
    // A copy, not a reference: the last statement of the function overwrites the section these
    // entries come from.
    ResultsJson asRead = results.enter(kModel);
    ResultsJson section = ResultsJson::object();
    section["titles"] = ResultsJson::array({model.titleLine1, model.titleLine2});
    ResultsJson& counts = section["counts"];
    counts["joints"] = model.jointCount;
    counts["hingedBeams"] = model.hingeCount;
    counts["supports"] = model.supportCount;
    counts["springSupports"] = model.springCount;
    if (style.layout.truckCountInFile) counts["truckLoads"] = model.truckCount;
    counts["symmetryJoint"] = model.symmetryJoint;
    counts["intermediatePoints"] = model.intermediatePoints;
    if (style.layout.analysisFlags) {
        ResultsJson& flags = section["analysisFlags"];
        flags["laneLoading"] = model.laneFlag;
        flags["deadLoad"] = model.deadLoadFlag;
        flags["prestressing"] = model.prestressFlag;
        flags["settlement"] = model.settlementFlag;
    }
    // Carries over the modulus and its unit as well as the tables; an entry with the same key as
    // one set above would replace it.
    for (auto& item : asRead.items()) section[item.key()] = item.value();
    section["supports"] = supportTable(model, style).json();
    section["joints"] = jointTable(model, style.units).json();
    section["members"] = memberTable(model, members, style.units).json();
    results.enter(kModel) = std::move(section);
}

}  // namespace bridge
