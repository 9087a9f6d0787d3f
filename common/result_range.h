#pragma once
// Every number the report prints, and the results file keeps, is a single-
// precision real: a result beyond its range (about 3.4E+38), or one that is
// not a number, cannot be printed, and a run never prints it. Results reach
// the report through reportReal() (or are tested with fitsReport() before
// their table is printed); a value that does not fit throws
// ResultBeyondRange. Each analysis runs through stopOnOverflow(), which
// turns that into a stop naming the analysis and the largest of its loads:
// its results grow in proportion to its loads, so a smaller load fits.

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/input_channel.h"
#include "common/table.h"

namespace bridge {

class ResultBeyondRange : public std::runtime_error {
public:
    ResultBeyondRange() : std::runtime_error("a result beyond the range of a single-precision real") {}
};

// Whether the report can print `value`: a number within the range of a float.
inline bool fitsReport(float value) { return std::isfinite(value); }
inline bool fitsReport(double value) { return std::fabs(value) <= static_cast<double>(FLT_MAX); }

// Every value tested, without a branch per value: the truck positions test
// their results one position at a time.
template <class Real>
bool allFitReport(const Table1<Real>& values) {
    bool fit = true;
    for (int i = 1; i <= values.size(); ++i) fit &= fitsReport(values(i));
    return fit;
}

// The value as the report prints it; throws ResultBeyondRange when it does not fit.
template <class Real>
float reportReal(Real value) {
    if (!fitsReport(value)) throw ResultBeyondRange();
    return static_cast<float>(value);
}

// Throws ResultBeyondRange unless every value fits: a table is checked
// whole before its first line is printed.
template <class Real>
void requireFitReport(const Table1<Real>& values) {
    if (!allFitReport(values)) throw ResultBeyondRange();
}

// The load of an analysis whose results grow largest with it, and where it
// was read. Loads of different kinds compare by what they give: a load's
// magnitude times its `reach`, the length (or square of a length, for a
// load per length) that turns it into a moment; 0 for a load that acts on
// nothing (a joint load on a rigid support).
struct LargestLoad {
    std::string what;  // "the uniform dead load on all members"
    std::string unit;  // "kN/m"
    float value = 0.0f;
    int line = 0;
    std::string section;
    double effect = -1.0;  // |value| x reach; below 0 while none is kept

    // Keeps the item `input` read last when its effect is the larger.
    void consider(const InputChannel& input, const std::string& item, const std::string& itemUnit, float read,
                  double reach = 1.0);
};

// The results of `analysis` do not fit the report's real.
class ResultsOverflow : public InputError {
public:
    ResultsOverflow(const InputChannel& input, const std::string& analysis, const LargestLoad& load);
};

// Runs `steps`; a result that does not fit the report stops the run with
// ResultsOverflow, naming `analysis` and `load` as it stands then.
template <class Steps>
void stopOnOverflow(const InputChannel& input, const std::string& analysis, const LargestLoad& load,
                    Steps&& steps) {
    try {
        std::forward<Steps>(steps)();
    } catch (const ResultBeyondRange&) {
        throw ResultsOverflow(input, analysis, load);
    }
}

}  // namespace bridge
