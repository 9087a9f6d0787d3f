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
    double relativeDifference = 0.0;  // largest difference / largest double value
    // Single precision shows a digit where the exact value prints as 0.
    bool digitWhereZero = false;
    // Every exact value prints as 0 (a relative figure then means nothing).
    bool exactPrintsZero = true;
};

// Single precision is accurate for a table when it differs from the double
// one by no more than the precision guard's threshold of the double table's
// largest value, and shows no digit where the double value prints as 0
// (`printedUnit`(i): the last printed digit's unit of entry i).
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
