/*
 * Keeps each table's fixed shape as a constant and turns one into an empty Table through table().
 * A reader passes the title and the line numbers it has found, gets back a table with its name and
 * columns set, and then pushes rows of text. Nothing but position ties a cell to its column, so
 * the order of columns here and the order of cells in the readers must change together. The
 * constants are inline, so translation units that include the header share one object of each, and
 * const, so the same form serves truck after truck.
 */
#pragma once
// The report's tables as the tool gives them: each one's file name stem and
// its columns (name and unit). A report's readers and a results file's
// reader both build their tables from these, so that a table reads the same
// from either: one CSV header, one file name.

#include <string>
#include <utility>
#include <vector>

#include "report_tool/report_model.h"

namespace bridge::report {

struct TableForm {
    std::string name;  // a truck's tables and a load case's take a prefix: "truck1_", "dead_"
    std::vector<Column> columns;

    // An empty table of this form, `prefix` before its name.
    Table table(std::string title, std::size_t headingLine, std::size_t firstRowLine,
                const std::string& prefix = std::string()) const {
        // The stem "axles" with the prefix "truck1_" becomes "truck1_axles", and without a prefix
        // it stays "axles". The title is the caller's value and can be moved on; the columns
        // belong to the form and stay in place for its next table.
        return Table(prefix + name, std::move(title), columns, headingLine, firstRowLine);
    }
};

namespace forms {

// The input echo.
inline const TableForm kGeneratedCoordinates{
    "generated_coordinates",
    {{"count", ""}, {"first joint", ""}, {"joint increment", ""}, {"x of first joint", "m"}, {"delta x", "m"}}};
inline const TableForm kNodalInertia{"nodal_inertia",
                                     {{"first joint", ""}, {"last joint", ""}, {"moment of inertia", "m^4"}}};
// The distance is a share of the member's length and not metres: 0.25 on a 20 m member lies 5 m
// from its start.
inline const TableForm kHinges{"hinges", {{"member", ""}, {"hinge distance from start", "fraction of length"}}};
inline const TableForm kSupports{"supports", {{"joint", ""}}};
// A single column and not a form: kSupports is const and lists the joint alone, so a table with
// springs has to be given this column as an addition.
inline const Column kSpringConstant{"spring constant", "kN/m"};  // the supports' column with springs
inline const TableForm kJointCoordinates{"joint_coordinates", {{"joint", ""}, {"x", "m"}}};
inline const TableForm kBeamData{
    "beam_data", {{"beam", ""}, {"J1", ""}, {"J2", ""}, {"moment of inertia", "m^4"}, {"length", "m"}}};

// A truck's section ("truck1_").
inline const TableForm kAxles{"axles", {{"axle from left", ""}, {"load", "kN"}, {"distance to next axle", "m"}}};
// Rows at a joint get their support cell, and rows inside a member their empty joint and support
// cells, from readMoments, which inserts them by position. Moving one of the first three columns
// means changing those insertions too.
inline const TableForm kTruckMoments{"moments",
                                     {{"joint", ""},
                                      {"support", ""},
                                      {"point", ""},
                                      {"x", "m"},
                                      {"max moment", "kN.m"},
                                      {"max at front axle", "m"},
                                      {"min moment", "kN.m"},
                                      {"min at front axle", "m"}}};
// An interior support has two rows, side "L" and side "R", so the joint alone does not identify a
// row.
inline const TableForm kTruckShears{"shears",
                                    {{"joint", ""},
                                     {"side", ""},
                                     {"x", "m"},
                                     {"max shear", "kN"},
                                     {"max at front axle", "m"},
                                     {"min shear", "kN"},
                                     {"min at front axle", "m"}}};
// The stem equals that of kReactions, so the prefix is what keeps "truck1_reactions" and
// "dead_reactions" apart.
inline const TableForm kTruckReactions{"reactions",
                                       {{"joint", ""},
                                        {"x", "m"},
                                        {"max reaction", "kN"},
                                        {"max at front axle", "m"},
                                        {"min reaction", "kN"},
                                        {"min at front axle", "m"}}};

// Lane loading.
inline const TableForm kLaneLoads{"lane_loads", {{"uniform load", "kN/m"}, {"knife edge load", "kN"}}};
inline const TableForm kLanePositiveMoments{
    "lane_positive_moments", {{"span", ""}, {"location from left of span", "m"}, {"moment", "kN.m"}}};
inline const TableForm kLaneNegativeMoments{"lane_negative_moments",
                                            {{"joint", ""},
                                             {"negative moment", "kN.m"},
                                             {"knife edge load on", ""},
                                             {"load position from left of span", "m"}}};
// Both sides of a joint share one row here, unlike kTruckShears, which gives each side of an
// interior support its own.
inline const TableForm kLaneShears{"lane_shears",
                                   {{"joint", ""}, {"left side shear", "kN"}, {"right side shear", "kN"}}};
inline const TableForm kLaneReactions{"lane_reactions", {{"joint", ""}, {"reaction", "kN"}}};
inline const TableForm kLaneExtents{
    "lane_uniform_load_extents",
    {{"span", ""}, {"joint", ""}, {"start from left of span", "m"}, {"end from left of span", "m"}}};
inline const TableForm kLaneNodalMoments{"lane_nodal_moments",
                                         {{"joint", ""}, {"positive moment", "kN.m"}, {"negative moment", "kN.m"}}};

// The dead load's loads.
inline const TableForm kDeadJointLoads{"dead_joint_loads", {{"joint", ""}, {"force", "kN"}}};
inline const TableForm kDeadConcentratedLoads{"dead_concentrated_loads",
                                              {{"member", ""}, {"load", "kN"}, {"distance from start", "m"}}};
inline const TableForm kDeadAllMembers{"dead_load_all_members", {{"uniform load", "kN/m"}}};
// Both distances run from the member's start, so a load from 2 m to 8 m covers 6 m.
inline const TableForm kDeadUniformLoads{
    "dead_uniform_loads",
    {{"member", ""}, {"w", "kN/m"}, {"start of load from start", "m"}, {"end of load from start", "m"}}};

// A solved load case's results ("dead_", "settlement_").
inline const TableForm kDisplacements{"displacements", {{"joint", ""}, {"DY", "m"}, {"DMZ", "rad"}}};
// Member and joint together name the end a row is about, since the member number alone fits both
// of its ends.
inline const TableForm kEndForces{"end_forces", {{"member", ""}, {"joint", ""}, {"shear", "kN"}, {"moment", "kN.m"}}};
inline const TableForm kReactions{"reactions", {{"joint", ""}, {"reaction", "kN"}}};

inline const TableForm kPrestressMoments{
    "prestress_moments",
    {{"joint", ""}, {"primary moment", "kN.m"}, {"secondary moment", "kN.m"}, {"total moment", "kN.m"}}};
inline const TableForm kSettlementImposed{"settlement_imposed", {{"joint", ""}, {"imposed displacement", "m"}}};

}  // namespace forms

}  // namespace bridge::report
