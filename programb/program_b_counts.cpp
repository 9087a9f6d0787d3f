#include "programb/program_b_counts.h"

#include <algorithm>

namespace bridge {

ProgramBCounts deriveProgramBCounts(const BridgeModel& model) {
    ProgramBCounts counts;
    counts.membersPerSpan.resize(std::max<int>(10, model.spanCount));
    long longest = 0;
    for (int i = 1; i <= model.spanCount; ++i) {
        const int first = model.spanJoints(i, 1);
        const int last = model.spanJoints(i, 2);
        counts.membersPerSpan(i) = static_cast<Int16>(last - first);
        // Whole feet, INT of the span length; the first of equal maxima stays.
        const long feet = integerPart(model.jointX(last) - model.jointX(first));
        if (feet > longest) longest = feet;
    }
    counts.longestSpanFeet = static_cast<Int16>(1 + longest);
    counts.nodalMomentsOnce = 0;
    return counts;
}

}  // namespace bridge
