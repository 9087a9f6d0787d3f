#pragma once
// Counts and tables program B derives at its start from the handed-over
// model. The lane loading's own sizes (the whole feet of its spans) come
// from its geometry, in the real type it computes in.

#include "common/numeric.h"
#include "common/table.h"
#include "model/bridge_model.h"

namespace bridge {

struct ProgramBCounts {
    // membersPerSpan(i) = spanJoints(i, 2) - spanJoints(i, 1). Sized for every
    // span of the model (at least 10 entries), so no span count is refused.
    Table1<Int16> membersPerSpan;
    // Lane loading has printed the heading of its extents of uniform load
    // for the maximum positive moment, which stands once above every span's.
    bool extentHeadingPrinted = false;
};

ProgramBCounts deriveProgramBCounts(const BridgeModel& model);

}  // namespace bridge
