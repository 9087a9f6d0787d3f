/*
 * Builds the model and the results document that the design tests work on. twoSpanModel and
 * emptyDocument give the fixed starting point; setPointEffects, setLane and addTruck then write
 * load effects into a document the caller owns. They create a table's row objects first and fill
 * them column by column, so the vectors for one table must have equal lengths. Calling
 * setPointEffects again for a section, or setLane again, replaces the rows, while addTruck
 * appends.
 */
#include "tests/design/design_test_document.h"

#include <string>

namespace bridge::design_test {

BridgeModel twoSpanModel() {
    BridgeModel m;
    m.jointCount = 3;
    m.memberCount = 2;
    m.intermediatePoints = 1;
    m.pointCount = 5;
    m.supportCount = 3;
    m.shearPointCount = 4;
    m.dofCount = 6;
    m.spanCount = 2;
    m.jointX = Table1<float>(3);
    // jointX(1) is left as the new table holds it; the first span is 10 m long only with 0 there.
    m.jointX(2) = 10.0f;
    m.jointX(3) = 20.0f;
    m.supportFlag = Table1<Int16>(3, 1);
    m.spanJoints = Table2<Int16>(2, 2);
    m.spanJoints(1, 1) = 1;
    m.spanJoints(1, 2) = 2;
    m.spanJoints(2, 1) = 2;
    m.spanJoints(2, 2) = 3;
    return m;
}

ResultsJson emptyDocument() {
    ResultsJson d = ResultsJson::object();
    d["run"]["programs"] = ResultsJson::array({"ORVALDA1", "ORVALDA2"});
    d["model"]["titles"] = ResultsJson::array({"TWO SPANS", "OF 10 M"});
    return d;
}

namespace {

ResultsJson rows(std::size_t count) {
    ResultsJson r = ResultsJson::array();
    for (std::size_t i = 0; i < count; ++i) r.push_back(ResultsJson::object());
    return r;
}

// Keys set by earlier calls stay in the rows. A vector longer than the table would add rows, since
// indexing a JSON array past its end extends it; a shorter one leaves the last rows without the
// key.
void setColumn(ResultsJson& table, const char* key, const Values& values) {
    for (std::size_t i = 0; i < values.size(); ++i) table["rows"][i][key] = values[i];
}

}  // namespace

void setPointEffects(ResultsJson& document, const char* section, const Values& moments, const Values& shearLeft,
                     const Values& shearRight, const Values& reactions) {
    ResultsJson& effects = document[section]["pointEffects"];
    effects["rows"] = rows(moments.size());
    setColumn(effects, "moment", moments);
    setColumn(effects, "shearLeft", shearLeft);
    setColumn(effects, "shearRight", shearRight);
    effects["supports"]["rows"] = rows(reactions.size());
    setColumn(effects["supports"], "reaction", reactions);
}

namespace {

void setTables(ResultsJson& t, const TruckTables& v, const char* position) {
    const struct {
        const char* table;
        const char* max;
        const Values& maxValues;
        const char* min;
        const Values& minValues;
    } tables[] = {{"moments", "maxMoment", v.maxMoment, "minMoment", v.minMoment},
                  {"shears", "maxShear", v.maxShear, "minShear", v.minShear},
                  {"reactions", "maxReaction", v.maxReaction, "minReaction", v.minReaction}};
    for (const auto& table : tables) {
        ResultsJson& tab = t[table.table];
        tab["rows"] = rows(table.maxValues.size());
        setColumn(tab, table.max, table.maxValues);
        setColumn(tab, table.min, table.minValues);
        for (ResultsJson& row : tab["rows"]) {
            // Compared as a std::string because == between two char pointers compares addresses. A
            // name other than frontAxle gets the knife-edge keys.
            if (std::string(position) == "frontAxle") {
                row["maxFrontAxle"] = v.at;
                row["minFrontAxle"] = v.at;
            } else {
                row["knifeEdgeAtMax"] = v.at;
                row["knifeEdgeAtMin"] = v.at;
            }
        }
    }
}

}  // namespace

void addTruck(ResultsJson& document, const TruckTables& truck) {
    ResultsJson t = ResultsJson::object();
    setTables(t, truck, "frontAxle");
    // The first push_back turns the missing "trucks" entry from null into an array; later trucks
    // follow in the order of the calls.
    document["trucks"].push_back(std::move(t));
}

void setLane(ResultsJson& document, const TruckTables& lane) {
    setTables(document["laneLoading"]["pointEnvelopes"], lane, "knifeEdge");
}

}  // namespace bridge::design_test
