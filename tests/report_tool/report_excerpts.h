#pragma once
// Small reports written line by line from the report texts of the programs
// (headings, templates, printer sequences), with invented values, for the
// tables whose programs are tested here before their real reports exist and
// for reports cut short or damaged on purpose.

#include <string>

namespace report_tool_test {

// Program A's echo of a two-span bridge (joints 1..5 at 0, 10, 20, 30, 40 m,
// supports 1, 3, 5, no trucks), then program B's whole part: lane loading
// with its nodal moments, sign convention, dead load, prestressing and
// settlement.
std::string programBExcerpt();

// Program C's echo of one span (joints 1..3 at 0, 5, 10 m, supports 1 and 3)
// and its British loading truck section.
std::string programCExcerpt();

}  // namespace report_tool_test
