/*
 * Builds a ParsedReport from a results document by walking its JSON tree through ResultsItem.
 * reportOfResults gathers the bridge facts first, because the echo and truck tables depend on
 * them, and then appends section after section to one shared table vector, so the order of the
 * calls is the order of the tables. Most tables come from tableOf, which pairs a form's columns
 * with JSON keys by position; a few are filled by hand or adjusted afterwards where the printed
 * table differs from the stored rows. The truck, lane, dead load, prestress and settlement
 * sections may be absent and are then skipped.
 */
#include "report_tool/results_tables.h"

#include "common/report_texts/envelope_headings.h"
#include "report_tool/design_tables.h"
#include "report_tool/results_item.h"
#include "report_tool/table_forms.h"

namespace bridge::report {

namespace {

// A column of a results table: the key of its value in each row; an
// optional one may be missing from a row (then the cell is empty).
struct Key {
    // A bare pointer that owns nothing: the callers in this file pass string literals, which
    // outlive the key lists.
    const char* name;
    // Set for the truck moments' "joint" and "support" keys, which a row may lack; the other keys
    // are read from each row without asking first.
    bool optional = false;
};

// A column with a unit holds numbers.
std::string cellOf(const ResultsItem& row, const Key& key, bool numeric) {
    // Only an optional key is tested for presence. A required one goes straight to at(), so that
    // its absence is not turned silently into an empty cell.
    if (key.optional && !row.has(key.name)) return "";
    return numeric ? row.at(key.name).numberCell() : row.at(key.name).cell();
}

// A table of the form from the rows of a results table, cell by key.
Table tableOf(const TableForm& form, const std::string& title, const ResultsItem& results,
              const std::vector<Key>& keys, const std::string& prefix = std::string()) {
    // Keys and columns are paired by position, not by name: the k-th key fills the k-th column. A
    // change to the order of a form's columns therefore needs the same change in the key list of
    // each call that uses the form.
    Table table = form.table(title, 0, 0, prefix);
    const ResultsItem rows = results.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ResultsItem row = rows.at(r);
        std::vector<std::string> cells;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // The column's unit decides how the value is read. The bound check comes first because
            // a list with more keys than the form has columns would otherwise index past the end;
            // such an extra key is read as plain text.
            cells.push_back(cellOf(row, keys[k], k < table.columns.size() && !table.columns[k].unit.empty()));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Counts a missing table as zero rows, so callers can treat "absent" and "empty" alike and need no
// has() test of their own.
std::size_t rowCount(const ResultsItem& section, const char* table) {
    return section.has(table) ? section.at(table).rows().size() : 0;
}

// Collects the facts in one pass, with buildSpans last, once the support joints and the joint
// coordinates are in place. Most counts are read as required values; only the truck count has a
// default.
BridgeFacts factsOf(const ResultsItem& root) {
    BridgeFacts bridge;
    const ResultsItem programs = root.at("run").at("programs");
    // The size is tested before the first name is read, so an empty program list falls to program
    // A instead of reaching at(0).
    bridge.program = programs.size() > 0 && programs.at(0).text() == "ORVALDB" ? ReportProgram::C : ReportProgram::A;
    const ResultsItem model = root.at("model");
    const ResultsItem titles = model.at("titles");
    bridge.title = titles.at(0).text();
    bridge.subtitle = titles.size() > 1 ? titles.at(1).text() : std::string();
    bridge.inputFile = root.at("run").at("inputFile").text();
    const ResultsItem counts = model.at("counts");
    bridge.jointCount = static_cast<int>(counts.at("joints").integer());
    bridge.hingeCount = static_cast<int>(counts.at("hingedBeams").integer());
    bridge.springCount = static_cast<int>(counts.at("springSupports").integer());
    // A document without "truckLoads" counts as a bridge with zero trucks.
    bridge.truckCount = counts.has("truckLoads") ? static_cast<int>(counts.at("truckLoads").integer()) : 0;
    bridge.symmetryJoint = static_cast<int>(counts.at("symmetryJoint").integer());
    bridge.intermediatePoints = static_cast<int>(counts.at("intermediatePoints").integer());
    const ResultsItem supports = model.at("supports").rows();
    for (std::size_t s = 0; s < supports.size(); ++s) {
        bridge.supportJoints.push_back(static_cast<int>(supports.at(s).at("joint").integer()));
    }
    const ResultsItem joints = model.at("joints").rows();
    // The count and the joint rows are stated separately in the document and must agree, since
    // jointX gets one entry for each row and jointCount would otherwise not match its length.
    if (static_cast<int>(joints.size()) != bridge.jointCount) {
        joints.fail("one row for each of the " + std::to_string(bridge.jointCount) + " joints");
    }
    for (std::size_t j = 0; j < joints.size(); ++j) bridge.jointX.push_back(joints.at(j).at("x").number());
    bridge.buildSpans();
    return bridge;
}

// Adds the input echo's tables. Generated coordinates and inertia groups are always added, with
// headings alone when there is no data; the hinges appear only when there are some, and the joint
// and beam tables depend on the program and on the same two row counts.
void addEchoTables(const ResultsItem& model, const BridgeFacts& bridge, std::vector<Table>& tables) {
    const bool programC = bridge.program == ReportProgram::C;
    const std::size_t coordinateLines = rowCount(model, "coordinateLines");
    const std::size_t inertiaGroups = rowCount(model, "inertiaGroups");
    // Starts as the bare form and is replaced only when rows exist, so "coordinateLines" is never
    // read from a document that lacks it.
    Table generated = forms::kGeneratedCoordinates.table("GENERATED COORDINATES", 0, 0);
    if (coordinateLines > 0) {
        generated = tableOf(forms::kGeneratedCoordinates, "GENERATED COORDINATES", model.at("coordinateLines"),
                            {{"generated"}, {"firstJoint"}, {"jointIncrement"}, {"x"}, {"deltaX"}});
    }
    tables.push_back(std::move(generated));
    Table inertia = forms::kNodalInertia.table("NODAL INERTIA PROPERTIES", 0, 0);
    if (inertiaGroups > 0) {
        inertia = tableOf(forms::kNodalInertia, "NODAL INERTIA PROPERTIES", model.at("inertiaGroups"),
                          {{"firstJoint"}, {"lastJoint"}, {"inertia"}});
    }
    tables.push_back(std::move(inertia));
    if (bridge.hingeCount != 0) {
        tables.push_back(tableOf(forms::kHinges, "MEMBERS WITH FLEXURAL HINGES", model.at("hinges"),
                                 {{"member"}, {"ratio"}}));
    }
    if (bridge.springCount == 0) {
        tables.push_back(tableOf(forms::kSupports, "SUPPORTS", model.at("supports"), {{"joint"}}));
    } else {
        // A copy of the form, so that the extra spring column stays out of the shared kSupports,
        // which bridges without springs use as it is.
        TableForm withSprings = forms::kSupports;
        withSprings.columns.push_back(forms::kSpringConstant);
        tables.push_back(tableOf(withSprings, "SUPPORTS         SPRING CONSTANT (kN/meter)", model.at("supports"),
                                 {{"joint"}, {"springConstant"}}));
    }
    // Program C prints both model tables always, program A only from data.
    if (programC || coordinateLines > 0) {
        tables.push_back(
            tableOf(forms::kJointCoordinates, "JOINT COORDINATES(meters)", model.at("joints"), {{"joint"}, {"x"}}));
    }
    if (programC || inertiaGroups > 0) {
        // Members up to the joint of symmetry, as the echo prints them.
        Table beams = tableOf(forms::kBeamData, "BEAM DATA", model.at("members"),
                              {{"member"}, {"startJoint"}, {"endJoint"}, {"inertia"}, {"length"}});
        // Members are kept by row position, one fewer than the joint of symmetry: with symmetry
        // joint 6 the first 5 rows stay. The comparison is made in int and the new size held at
        // zero or more, because a symmetry joint of 0 would give -1, which turns into a huge
        // number as size_t.
        if (static_cast<int>(beams.rows.size()) > bridge.symmetryJoint - 1) {
            beams.rows.resize(static_cast<std::size_t>(std::max(0, bridge.symmetryJoint - 1)));
        }
        tables.push_back(std::move(beams));
    }
}

// The axles as they stand on the bridge from the left: the file lists them
// from the front of the truck, which for a truck moving right is its right
// end.
Table axleTable(const ResultsItem& truck, bool leftToRight, const std::string& prefix) {
    // The rows are reordered here and the spacing comes from a different row than the load, so
    // tableOf cannot fill this table.
    Table table = forms::kAxles.table("AXLE LOADS(kN)", 0, 0, prefix);
    const ResultsItem rows = truck.at("axles").rows();
    const std::size_t n = rows.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With three axles and a truck moving right, k = 0, 1, 2 takes file rows 2, 1, 0. The
        // first printed row then has the load of row 2 but the spacing of row 1, the gap between
        // those two.
        const std::size_t axle = leftToRight ? n - 1 - k : k;
        std::string spacing;
        // The last axle has no neighbour on its right, so its spacing cell stays empty. The test
        // also keeps axle - 1 from going below zero, as axle is 0 only for the last k when the
        // order is reversed.
        if (k + 1 < n) {
            // The gap to the next axle on the right: behind this one for a
            // truck moving left, in front of it for one moving right.
            spacing = rows.at(leftToRight ? axle - 1 : axle).at("spacingToNext").cell();
        }
        table.rows.push_back({std::to_string(k + 1), rows.at(axle).at("load").cell(), spacing});
    }
    return table;
}

// Adds one truck's four tables and, at the end, its section, so the sections stand in the same
// order as the truck tables.
void addTruckTables(const ResultsItem& truck, const BridgeFacts& bridge, std::vector<Table>& tables,
                    std::vector<TruckSection>& sections) {
    TruckSection section;
    section.ordinal = static_cast<int>(truck.at("truck").integer());
    section.name = truck.at("name").text();
    section.direction = truck.at("direction").text();
    // Checked before axleTable is called, since that gets only a yes or no for "LR" and would
    // treat any other text as a truck moving left.
    if (section.direction != "LR" && section.direction != "RL") truck.at("direction").fail("\"LR\" or \"RL\"");
    // Truck 2 gives "truck2_". The prefix goes to all four tables, which are built from the same
    // forms for each truck and need it to be told apart.
    const std::string prefix = "truck" + std::to_string(section.ordinal) + "_";
    const EnvelopeHeadings& headings =
        bridge.program == ReportProgram::C ? kBritishEnvelopeHeadings : kProgramAEnvelopeHeadings;
    tables.push_back(axleTable(truck, section.direction == "LR", prefix));

    Table moments = tableOf(forms::kTruckMoments, headings.moments.title, truck.at("moments"),
                            {{"joint", true}, {"support", true}, {"point"}, {"x"}, {"maxMoment"}, {"maxFrontAxle"},
                             {"minMoment"}, {"minFrontAxle"}},
                            prefix);
    // The support column marks a support joint "S", as the report does.
    const ResultsItem momentRows = truck.at("moments").rows();
    // Table row r and file row r are the same joint or point, because tableOf adds one row for
    // each file row in order. Index 1 is the place of "support" in the key list above and must
    // move with it.
    for (std::size_t r = 0; r < moments.rows.size(); ++r) {
        const ResultsItem row = momentRows.at(r);
        const bool support = row.has("support") && row.at("support").flag();
        // Overwrites whatever text tableOf made of the flag, so a false flag and a missing one
        // both leave the cell empty.
        moments.rows[r][1] = support ? std::string("S") : std::string();
    }
    tables.push_back(std::move(moments));
    tables.push_back(tableOf(forms::kTruckShears, headings.shears.title, truck.at("shears"),
                             {{"joint"}, {"side"}, {"x"}, {"maxShear"}, {"maxFrontAxle"}, {"minShear"}, {"minFrontAxle"}},
                             prefix));
    tables.push_back(tableOf(forms::kTruckReactions, headings.reactions.title, truck.at("reactions"),
                             {{"joint"}, {"x"}, {"maxReaction"}, {"maxFrontAxle"}, {"minReaction"}, {"minFrontAxle"}},
                             prefix));
    sections.push_back(section);
}

void addLaneTables(const ResultsItem& lane, std::vector<Table>& tables) {
    const ResultsItem loads = lane.at("loads");
    Table laneLoads = forms::kLaneLoads.table("LANE LOADING", 0, 0);
    // The loads are a single object, not rows, so the one row is put together by hand in the order
    // of the form's columns.
    laneLoads.rows.push_back({loads.at("uniformLoad").cell(), loads.at("knifeEdgeLoad").cell()});
    tables.push_back(std::move(laneLoads));
    tables.push_back(tableOf(forms::kLanePositiveMoments, "POSITIVE MOMENT (kN.m)", lane.at("positiveMoments"),
                             {{"span"}, {"location"}, {"moment"}}));
    Table negative = tableOf(forms::kLaneNegativeMoments, "NEGATIVE MOMENT (kN.m)", lane.at("negativeMoments"),
                             {{"joint"}, {"moment"}, {"knifeEdgeSpan"}, {"knifeEdgePosition"}});
    // Index 2 is the place of "knifeEdgeSpan" in the key list above.
    for (auto& row : negative.rows) row[2] += " span";  // "left span", as the report's reader names it
    tables.push_back(std::move(negative));
    tables.push_back(tableOf(forms::kLaneShears, "MAX SHEAR (kN) AT ROADWAY SUPPTS", lane.at("shears"),
                             {{"joint"}, {"leftShear"}, {"rightShear"}}));
    tables.push_back(
        tableOf(forms::kLaneReactions, "MAXIMUM REACTIONS (kN)", lane.at("reactions"), {{"joint"}, {"reaction"}}));
    // These extents and the nodal moments below are extras that the lane section may lack; the
    // tables before them are read as required.
    if (lane.has("uniformLoadExtents")) {
        tables.push_back(tableOf(forms::kLaneExtents, "START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT",
                                 lane.at("uniformLoadExtents"), {{"span"}, {"joint"}, {"start"}, {"end"}}));
    }
    if (lane.has("nodalMoments")) {
        tables.push_back(tableOf(forms::kLaneNodalMoments, "LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS",
                                 lane.at("nodalMoments"), {{"joint"}, {"positiveMoment"}, {"negativeMoment"}}));
    }
}

// A solved load case's three tables, those the section holds.
void addResultTables(const ResultsItem& section, const std::string& analysis, std::vector<Table>& tables) {
    // Both the dead load and the settlement analysis come through here with the same three forms;
    // "dead_" or "settlement_" keeps their tables apart.
    const std::string prefix = analysis + "_";
    if (section.has("displacements")) {
        tables.push_back(tableOf(forms::kDisplacements, "JOINT DISPLACEMENTS (JOINT,DY,DMZ)", section.at("displacements"),
                                 {{"joint"}, {"dy"}, {"rotation"}}, prefix));
    }
    if (section.has("memberEndForces")) {
        tables.push_back(tableOf(forms::kEndForces, "MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)",
                                 section.at("memberEndForces"), {{"member"}, {"joint"}, {"shear"}, {"moment"}}, prefix));
    }
    if (section.has("reactions")) {
        tables.push_back(
            tableOf(forms::kReactions, "VERTICAL REACTIONS", section.at("reactions"), {{"joint"}, {"reaction"}}, prefix));
    }
}

void addDeadLoadTables(const ResultsItem& dead, std::vector<Table>& tables) {
    const ResultsItem loads = dead.at("loads");
    // The echo prints a kind of load only when there is one; the heading of
    // the additional uniform loads with any member load.
    if (rowCount(loads, "jointLoads") > 0) {
        tables.push_back(tableOf(forms::kDeadJointLoads, "JOINT LOADS", loads.at("jointLoads"), {{"joint"}, {"force"}}));
    }
    const std::size_t concentrated = rowCount(loads, "concentratedLoads");
    if (concentrated > 0) {
        tables.push_back(tableOf(forms::kDeadConcentratedLoads, "CONCENTRATED LOADS", loads.at("concentratedLoads"),
                                 {{"member"}, {"load"}, {"distance"}}));
    }
    Table all = forms::kDeadAllMembers.table("UNIFORM MEMBER LOAD - ALL MEMBERS", 0, 0);
    all.rows.push_back({loads.at("uniformOnAllMembers").cell()});
    tables.push_back(std::move(all));
    // With two concentrated loads and an empty list of partial ones the sum is 2, so the table is
    // added with its headings and no rows.
    if (concentrated + rowCount(loads, "partialUniformLoads") > 0) {
        tables.push_back(tableOf(forms::kDeadUniformLoads, "UNIFORM LOADS", loads.at("partialUniformLoads"),
                                 {{"member"}, {"intensity"}, {"start"}, {"end"}}));
    }
    // The solved results follow the echoed loads, as in the settlement section.
    addResultTables(dead, "dead", tables);
}

void addSettlementTables(const ResultsItem& settlement, std::vector<Table>& tables) {
    tables.push_back(tableOf(forms::kSettlementImposed, "SETTLEMENT ANALYSIS", settlement.at("settlements"),
                             {{"joint"}, {"displacement"}}));
    addResultTables(settlement, "settlement", tables);
}

}  // namespace

// Runs the sections in the report's order. The bridge facts must come first, and the design tables
// last, since they are to follow every table added here.
ParsedReport reportOfResults(const ResultsDocument& results) {
    ParsedReport report;
    report.source = ReportSource::Results;
    const ResultsItem root(results.document, "");
    report.bridge = factsOf(root);
    const ResultsItem model = root.at("model");
    addEchoTables(model, report.bridge, report.tables);
    if (root.has("trucks")) {
        const ResultsItem trucks = root.at("trucks");
        for (std::size_t t = 0; t < trucks.size(); ++t) {
            addTruckTables(trucks.at(t), report.bridge, report.tables, report.trucks);
        }
    }
    // The program list doubles as the sign of a second program: two or more entries set the flag.
    report.programB = root.at("run").at("programs").size() > 1;
    if (root.has("laneLoading")) addLaneTables(root.at("laneLoading"), report.tables);
    if (root.has("deadLoad")) addDeadLoadTables(root.at("deadLoad"), report.tables);
    if (root.has("prestress") && root.at("prestress").has("moments")) {
        report.tables.push_back(tableOf(forms::kPrestressMoments, "PRESTRESSING MOMENTS(kN.m)",
                                        root.at("prestress").at("moments"),
                                        {{"joint"}, {"primaryMoment"}, {"secondaryMoment"}, {"totalMoment"}}));
    }
    if (root.has("settlement")) addSettlementTables(root.at("settlement"), report.tables);
    const ResultsItem run = root.at("run");
    if (run.at("status").text() == "stopped") {
        // A stopped run always gets a message, "stopped" if the document names no reason. A stop
        // text "A" with a detail "B" becomes "A; B".
        std::string message = run.has("stop") ? run.at("stop").text() : std::string("stopped");
        if (run.has("detail")) message += "; " + run.at("detail").text();
        report.stopMessage = message;
    }
    addDesignTables(results, report);
    return report;
}

}  // namespace bridge::report
