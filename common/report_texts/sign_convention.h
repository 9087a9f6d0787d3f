#pragma once
// The sign convention block that program B prints once before its first
// load case results (dead load or settlement): a rule, these lines, a rule.

#include <string>
#include <vector>

namespace bridge {

inline const std::string kSignConventionRule(78, '~');
inline const std::vector<std::string> kSignConventionLines = {
    "               MEMBER END FORCES:kN,kN.m",
    "               REACTIONS:kN,kN.m",
    "",
    "              POSITIVE MEMBER END FORCES (acting on member)",
    "                  LEFT                              RIGHT     ",
    "                   up            SHEAR               up       ",
    "        tension on top        BENDING MOMENT      tension on bottom",
    "",
};

}  // namespace bridge
