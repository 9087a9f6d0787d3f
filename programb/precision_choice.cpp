#include "programb/precision_choice.h"

#include <cmath>

#include "engine/precision_guard.h"

namespace bridge {

TableComparison compareTables(const Table1<float>& single, const Table1<double>& exact,
                              const Table1<double>& printedUnit) {
    TableComparison result;
    result.relativeDifference = relativeDifference(single, exact);
    if (!(result.relativeDifference <= kPrecisionGuardThreshold)) result.singleAccurate = false;
    for (int i = 1; i <= exact.size(); ++i) {
        const double half = printedUnit(i) / 2.0;
        if (!(std::fabs(exact(i)) < half)) result.exactPrintsZero = false;
        if (std::fabs(exact(i)) < half && !(std::fabs(static_cast<double>(single(i))) < half)) {
            result.singleAccurate = false;
            result.digitWhereZero = true;
        }
    }
    return result;
}

std::string doublePrecisionTableNote(const TableComparison& comparison) {
    // A relative figure would read oddly above a table replaced only because
    // single precision printed a digit where the value is 0: small beside a
    // table of real values, huge beside one whose values are all 0.
    if (comparison.digitWhereZero &&
        (comparison.relativeDifference <= kPrecisionGuardThreshold || comparison.exactPrintsZero)) {
        return "NOTE: SINGLE-PRECISION ROUND-OFF WOULD PRINT DIGITS WHERE THE VALUE IS 0; "
               "RESULTS COMPUTED IN DOUBLE PRECISION";
    }
    PrecisionCheck check;
    check.realType = RealType::kDouble;
    check.estimate = comparison.relativeDifference;
    return precisionNote(check);
}

std::string singleFactorFailedNote() {
    PrecisionCheck check;
    check.realType = RealType::kDouble;
    check.singlePivotFailed = true;
    check.estimate = INFINITY;
    return precisionNote(check);
}

}  // namespace bridge
