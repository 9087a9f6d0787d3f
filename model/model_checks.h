#pragma once
// The input data file is checked wherever a value would otherwise index
// outside a table or give a model that no analysis can use. Each check stops
// the run with a message naming the file, the line and what was expected;
// where the echo shows the values, the check runs after the echo so that the
// engineer sees what was read.

#include "common/input_channel.h"
#include "model/bridge_model.h"
#include "model/members_file.h"
#include "model/reading_style.h"

namespace bridge {

// Lines of the items the counts came from, for the messages.
struct CountLines {
    int counts = 0;
    int symmetry = 0;
    int intermediatePoints = 0;
};

void checkCounts(const InputChannel& input, const BridgeModel& model, const CountLines& lines);
void checkCoordinateLine(const InputChannel& input, const BridgeModel& model, int count,
                         int firstJoint);
// The joints a coordinate line placed (metres, as generated) stay within
// the range of a real in every length unit the run uses.
void checkCoordinatesInRange(const InputChannel& input, const BridgeModel& model, int count,
                             int firstJoint, const ModelUnits& units);
// The modulus as read (MPa); it stays within the range of a real in every
// unit the run uses (program B's kN/m^2 among them).
void checkModulus(const InputChannel& input, float modulus, const ModelUnits& units);
// The group's joints and its inertia as read (m^4); the inertia stays
// within the range of a real in the run's unit, the average of two included.
void checkInertiaGroup(const InputChannel& input, const BridgeModel& model, int firstJoint,
                       int lastJoint, float inertia, const ModelUnits& units);
// Hinge `index` of the file; hinges 1..index - 1 are in the model already.
void checkHinge(const InputChannel& input, const BridgeModel& model, int index, int member,
                float ratio);
void checkSupportJoint(const InputChannel& input, const BridgeModel& model, int joint);
void checkSpringJoint(const InputChannel& input, const BridgeModel& model, int joint);
void checkSpringsAreSupports(const InputChannel& input, const BridgeModel& model);
// Lengths are given in the messages in metres, converted from `units`.
void checkMemberLengths(const InputChannel& input, const BridgeModel& model,
                        const MembersFile& members, const ModelUnits& units);

}  // namespace bridge
