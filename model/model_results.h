#pragma once
// The echo's model data in the results of a batch run: what the file gave
// as read (coordinate lines, modulus, inertia groups, hinges, recorded as
// the echo prints them), then the model as the run analyses it, in SI
// units: every joint, every member, every support.

#include "common/run_results.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"

namespace bridge {

void recordCoordinateLine(RunResults& results, int count, int firstJoint, float x, float dx);
void recordModulus(RunResults& results, float modulusAsRead);
void recordInertiaGroup(RunResults& results, int firstJoint, int lastJoint, float inertiaAsRead);
void recordHinge(RunResults& results, int member, float ratio);

// After the model has been read: titles, counts and flags first, the
// as-read tables, then supports, joints and members.
void recordModel(RunResults& results, const BridgeModel& model, const MembersFile& members,
                 const ModelReadingStyle& style);

}  // namespace bridge
