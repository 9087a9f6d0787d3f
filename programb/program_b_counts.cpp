/*
 * Derives the member count of each span from its first and last joint: a span from joint 4 to
 * joint 9 has 5 members.
 */
#include "programb/program_b_counts.h"

#include <algorithm>

namespace bridge {

ProgramBCounts deriveProgramBCounts(const BridgeModel& model) {
    ProgramBCounts counts;
    counts.membersPerSpan.resize(std::max<int>(10, model.spanCount));
    for (int i = 1; i <= model.spanCount; ++i) {
        counts.membersPerSpan(i) = static_cast<Int16>(model.spanJoints(i, 2) - model.spanJoints(i, 1));
    }
    counts.extentHeadingPrinted = false;
    return counts;
}

}  // namespace bridge
