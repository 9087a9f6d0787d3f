/*
 * Turns comparisons of single and double precision into a choice of real type and a line of text
 * that explains it. chooseRunPrecision settles the whole run from the check cases, while
 * compareTables judges one printed table and doublePrecisionTableNote words its result. Every note
 * except the zeros-only one is worded by precisionNote, so the order of its tests decides which
 * cause is named.
 */
#include "engine/precision_policy.h"

#include <cmath>
#include <cstdio>

namespace bridge {

std::string precisionNote(const PrecisionCheck& check) {
    if (check.singlePivotFailed) {
        return "NOTE: SINGLE PRECISION CANNOT FACTORISE THE STIFFNESS MATRIX; "
               "RESULTS COMPUTED IN DOUBLE PRECISION";
    }
    // This comes before the percentage because a NaN estimate would fail the test against 1.0 and
    // be printed as a figure.
    if (check.singleOverflowed || !std::isfinite(check.estimate)) {
        return "NOTE: SINGLE PRECISION WOULD OVERFLOW; RESULTS COMPUTED IN DOUBLE PRECISION";
    }
    // Beyond the largest value itself a percentage says no more than that.
    if (check.estimate > 1.0) {
        return "NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE MORE THAN 100 %; "
               "RESULTS COMPUTED IN DOUBLE PRECISION";
    }
    // Two digits: "%.2g" would write 100 as 1e+02.
    char percent[32];
    const double value = check.estimate * 100.0;
    // An estimate of 0.00123 prints as 0.12, one of 0.256 as 26.
    std::snprintf(percent, sizeof percent, value < 10.0 ? "%.2g" : "%.0f", value);
    return std::string("NOTE: SINGLE-PRECISION ROUND-OFF WOULD BE ABOUT ") + percent +
           " %; RESULTS COMPUTED IN DOUBLE PRECISION";
}

RunPrecision chooseRunPrecision(const BridgeModel& model, const MembersFile& members) {
    const PrecisionCheck check = checkSinglePrecision(model, members);
    RunPrecision precision;
    precision.realType = check.realType;
    if (check.realType == RealType::kDouble) precision.note = precisionNote(check);
    return precision;
}

TableComparison compareTables(const Table1<float>& single, const Table1<double>& exact,
                              const Table1<double>& printedUnit) {
    TableComparison result;
    double largest = 0.0;
    double difference = 0.0;
    bool belowOneUnit = true;
    bool printedApart = false;
    bool realValueApart = false;
    for (int i = 1; i <= exact.size(); ++i) {
        const double unit = printedUnit(i);
        const double s = single(i);
        const double e = exact(i);
        // An infinity or NaN is left out of the maxima, where it would swamp the finite entries;
        // the flag alone rejects the table.
        if (!std::isfinite(s)) {
            result.singleOverflows = true;
            continue;
        }
        largest = std::fmax(largest, std::fabs(e));
        difference = std::fmax(difference, std::fabs(s - e));
        if (!(std::fabs(e) < unit)) belowOneUnit = false;
        // Both values are counted in whole printed units: 2.49 and 2.51 units give 2 and 3, one
        // apart, which still passes.
        const double exactDigits = std::nearbyint(e / unit);
        if (std::fabs(std::nearbyint(s / unit) - exactDigits) > 1.0) {
            printedApart = true;
            if (exactDigits != 0.0) realValueApart = true;
        }
    }
    result.relativeDifference = largest > 0.0 ? difference / largest : 0.0;
    result.onlyZerosDiffer = printedApart && !realValueApart;
    // With a largest value of 5000 units, an entry 3 units off gives 6e-4 and the table stays
    // single. When every exact value is 0 the ratio is 0 too, so belowOneUnit is what rejects a
    // stray 2 units.
    const bool offRelatively = belowOneUnit || result.relativeDifference > kPrecisionGuardThreshold;
    result.singleAccurate = !result.singleOverflows && !(printedApart && offRelatively);
    return result;
}

std::string doublePrecisionTableNote(const TableComparison& comparison) {
    // Above a table replaced only because single precision printed digits
    // where the value is 0, a relative figure would mislead: tiny beside a
    // table of real values, without bound beside one whose values are all 0.
    if (!comparison.singleOverflows && comparison.onlyZerosDiffer) {
        return "NOTE: SINGLE PRECISION WOULD PRINT NON-ZERO DIGITS FOR VALUES THAT ARE ZERO; "
               "RESULTS COMPUTED IN DOUBLE PRECISION";
    }
    PrecisionCheck check;
    check.realType = RealType::kDouble;
    check.singleOverflowed = comparison.singleOverflows;
    check.estimate = comparison.relativeDifference;
    return precisionNote(check);
}

std::string singleFactorFailedNote() {
    PrecisionCheck check;
    check.realType = RealType::kDouble;
    check.singlePivotFailed = true;
    // precisionNote tests singlePivotFailed first, so this infinity is not reported as an
    // overflow.
    check.estimate = INFINITY;
    return precisionNote(check);
}

}  // namespace bridge
