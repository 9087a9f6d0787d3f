#pragma once
// Which precision a result table of program B is printed in. In a run that
// computes in single precision each of program B's single-solve analyses is
// also solved in double; a table is printed from single precision where it
// is accurate (the report then stays byte for byte the single-precision
// one), from double precision with the precision guard's note otherwise.

#include <string>

#include "common/report_channel.h"
#include "common/table.h"

namespace bridge {

struct TableComparison {
    bool singleAccurate = true;
    // The largest difference over the table's largest exact value (0 when
    // every exact value is 0).
    double relativeDifference = 0.0;
    // Single precision gave a value beyond its range, or not a number.
    bool singleOverflows = false;
    // Every entry that single precision prints more than a unit off is one
    // whose exact value prints as 0.
    bool onlyZerosDiffer = false;
};

// Single precision is accurate for a table unless it prints some entry
// more than one unit of its last digit away from the double value
// (`printedUnit`(i): that unit for entry i) and, in a table whose largest
// exact value is one printed unit or more, is also more than the precision
// guard's threshold off relative to that value; or it overflows. A
// difference of one unit is where the exact value lies near a rounding
// boundary: both prints are as right.
TableComparison compareTables(const Table1<float>& single, const Table1<double>& exact,
                              const Table1<double>& printedUnit);

// The note printed above a table taken from double precision.
std::string doublePrecisionTableNote(const TableComparison& comparison);

// Prints one table from the accurate type: `single`() where single
// precision is accurate, else an empty line, the note and `exact`().
template <class PrintSingle, class PrintDouble>
void printChecked(ReportChannel& report, const TableComparison& comparison, PrintSingle single,
                  PrintDouble exact) {
    if (comparison.singleAccurate) {
        single();
        return;
    }
    report.writeLine();
    report.writeLine(doublePrecisionTableNote(comparison));
    exact();
}

// The note printed above results that single precision could not compute
// at all (its factorisation met a pivot of 0 or less).
std::string singleFactorFailedNote();

}  // namespace bridge
