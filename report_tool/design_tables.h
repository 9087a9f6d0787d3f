#pragma once
// The design values of a results file as tables, after the report's own
// (report_tool/results_tables.h), each only when the file holds it:
//   truckN_moments_critical, truckN_shears_critical,
//     truckN_reactions_critical   the extremes with an axle placed exactly
//                                 on each point (--critical-placement),
//                                 with the axle and the concurrent values;
//   truckN_deflections            a truck's deflection envelope (mm);
//   influence_moments, influence_shears_left, influence_shears_right,
//     influence_reactions         a row per load position, a column per
//                                 line (--influence-lines; those read);
//   lane_point_moments, lane_point_shears, lane_point_reactions,
//     lane_point_deflections      the lane loading at every result point;
//   dead_point_effects, prestress_point_effects,
//     settlement_point_effects    moment, shears, deflection at every
//                                 moment point, and *_point_reactions;
//   live_load_deflections         each span's largest, with its ratio;
//   combinations                  the factors of each combination; and
//   combinationN_moments, combinationN_shears,
//     combinationN_reactions      its extremes, with what each took.

#include "report_tool/report_model.h"
#include "report_tool/results_reader.h"

namespace bridge::report {

void addDesignTables(const ResultsDocument& results, ParsedReport& report);

// Table names of the design values, for whoever draws them.
std::string criticalTableName(int truck, const std::string& quantity);  // "truck1_moments_critical"
std::string combinationTableName(std::size_t combination, const std::string& quantity);  // "combination1_moments"

}  // namespace bridge::report
