#pragma once
// Every number the report prints, and the results file keeps, is a single-
// precision real: a result beyond its range (about 3.4E+38), or one that is
// not a number, cannot be printed, and a run never prints it. Results reach
// the report through reportReal() (or are tested with fitsReport() before
// their table is printed); a value that does not fit throws
// ResultBeyondRange. Each analysis runs through stopOnOverflow(), which
// turns that into a stop naming the analysis and the largest of its loads:
// its results grow in proportion to its loads, so a smaller load fits.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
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

// Every value tested in one pass without a branch or a checked lookup per
// value, which the compiler runs in vector lanes: the truck positions test
// their results one position at a time. A float fits when its exponent
// bits are not all ones (those are the infinities and NaN), a double when
// its magnitude is at most FLT_MAX (a NaN compares false): the same tests
// as fitsReport().
template <class Real>
bool allFitReport(const Table1<Real>& values) {
    const TableView<const Real> value = values.stretch(1, values.size());
    if constexpr (std::is_same_v<Real, float>) {
        // The exponent field k * 2^23 (k = 0..255) plus 2^23 reaches bit 31
        // for k = 255 alone: one bit of the or of all sums says whether any
        // exponent is all ones.
        constexpr std::uint32_t kExponent = 0x7F800000u;
        constexpr std::uint32_t kExponentUnit = 0x00800000u;
        constexpr std::uint32_t kCarry = 0x80000000u;
        std::uint32_t sums = 0;
        for (int i = 1; i <= values.size(); ++i) {
            sums |= (std::bit_cast<std::uint32_t>(value(i)) & kExponent) + kExponentUnit;
        }
        return (sums & kCarry) == 0;
    } else {
        std::uint64_t unfit = 0;
        for (int i = 1; i <= values.size(); ++i) {
            unfit |= static_cast<std::uint64_t>(!(std::fabs(value(i)) <= static_cast<double>(FLT_MAX)));
        }
        return unfit == 0;
    }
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
