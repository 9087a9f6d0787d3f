/*
 * Compares the bridge data with the limits the analysis can work within and throws InputError at
 * the first value outside them, leaving the model unchanged. The order of calls matters: the joint
 * count must have passed before the checks that loop over joints, and a coordinate line must be
 * known to fit before its coordinates are looked up. The hinge and support checks compare a new
 * entry with those already stored, so they belong between reading an entry and recording the next.
 * The spring and length checks look at finished tables and therefore name the file instead of a
 * line.
 */
#include "model/model_checks.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace bridge {

namespace {

// For checks made straight after reading, while the last item read is still the one at fault.
[[noreturn]] void stop(const InputChannel& input, const std::string& text) {
    throw InputError(input.messageAtLastItem(text));
}

// For values judged later than they were read: the caller passes the line it noted for them.
[[noreturn]] void stopAt(const InputChannel& input, int line, const std::string& text) {
    throw InputError(input.messageAt(line, text));
}

[[noreturn]] void stopFile(const InputChannel& input, const std::string& text) {
    throw InputError(input.messageAboutFile(text));
}

// Divides the unit factor out again, so the message shows metres as in the input: with a factor of
// 1000, a stored 2500 reads "2.500".
std::string metres(float stored, const ModelUnits& units) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(stored / units.lengthPerMetre));
    return text;
}

std::string real(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string range(long low, long high) {
    return std::to_string(low) + ".." + std::to_string(high);
}

void requireNotNegative(const InputChannel& input, int line, long value, const std::string& what) {
    if (value < 0) {
        stopAt(input, line, "expected " + what + " of 0 or more, found " + std::to_string(value));
    }
}

}  // namespace

// The joint count is judged first because the support, symmetry and result point limits below are
// computed from it.
void checkCounts(const InputChannel& input, const BridgeModel& model, const CountLines& lines) {
    if (model.jointCount < 2) {
        stopAt(input, lines.counts,
               "expected a joint count of at least 2, found " + std::to_string(model.jointCount));
    }
    // Two degrees of freedom per joint must stay within the 16-bit range.
    if (model.jointCount > kInt16Max / 2) {
        // 32767 / 2 gives 16383 joints, whose 32766 degrees of freedom still fit; one more joint
        // would need 32768.
        stopAt(input, lines.counts,
               "expected a joint count of at most " + std::to_string(kInt16Max / 2) + ", found " +
                   std::to_string(model.jointCount));
    }
    requireNotNegative(input, lines.counts, model.hingeCount, "a hinge count");
    requireNotNegative(input, lines.counts, model.supportCount, "a support count");
    requireNotNegative(input, lines.counts, model.springCount, "a spring support count");
    requireNotNegative(input, lines.counts, model.truckCount, "a truck count");
    requireNotNegative(input, lines.intermediatePoints, model.intermediatePoints,
                       "a number of intermediate points");
    // One support per joint is the most there can be, since checkSupportJoint() refuses a joint
    // listed twice.
    if (model.supportCount > model.jointCount) {
        stopAt(input, lines.counts,
               "expected at most " + std::to_string(model.jointCount) +
                   " supports (one per joint), found " + std::to_string(model.supportCount));
    }
    if (model.symmetryJoint < 1 || model.symmetryJoint > model.jointCount) {
        stopAt(input, lines.symmetry,
               "expected a symmetry joint within " + range(1, model.jointCount) + ", found " +
                   std::to_string(model.symmetryJoint));
    }
    // Each of the jointCount - 1 members adds its intermediate points to the joints themselves: 11
    // joints with 9 points give 9 x 10 + 11 = 101. The sum is formed in long so that it can exceed
    // the 16-bit limit and be compared with it.
    const long points = long{model.intermediatePoints} * (model.jointCount - 1) + model.jointCount;
    if (points > kInt16Max) {
        stopAt(input, lines.intermediatePoints,
               "expected at most " + std::to_string(kInt16Max) +
                   " result points (intermediate points x members + joints), found " +
                   std::to_string(points));
    }
}

void checkCoordinateLine(const InputChannel& input, const BridgeModel& model, int count,
                         int firstJoint) {
    // A count of 1 or less places the first joint only.
    const long lastJoint = count <= 1 ? firstJoint : long{firstJoint} + count - 1;
    // Testing the two ends is enough, as lastJoint is not below firstJoint. First joint 3 with a
    // count of 4 reaches joint 6, which a model of 5 joints refuses.
    if (firstJoint < 1 || lastJoint > model.jointCount) {
        stop(input, "expected a coordinate line within joints " + range(1, model.jointCount) +
                        ", found joints " + std::to_string(firstJoint) + " to " +
                        std::to_string(lastJoint));
    }
}

void checkCoordinatesInRange(const InputChannel& input, const BridgeModel& model, int count,
                             int firstJoint, const ModelUnits& units) {
    // Plain int is enough here, and jointX(j) stays within the model, only once
    // checkCoordinateLine() has accepted the same count and first joint.
    const int lastJoint = count <= 1 ? firstJoint : firstJoint + count - 1;
    for (int j = firstJoint; j <= lastJoint; ++j) {
        const float x = model.jointX(j);
        // The coordinates must still be in metres here. The product is tested as well because a
        // finite x can overflow when it is converted with a factor above 1.
        if (!std::isfinite(x) || !std::isfinite(x * units.lengthPerMetre)) {
            stop(input, "expected joint coordinates within the range of a real (" +
                            real(FLT_MAX / units.lengthPerMetre) + " m), found joint " + std::to_string(j) +
                            " at " + real(x) + " m");
        }
    }
}

// A negative or zero modulus, or a negative inertia, gives a stiffness no
// beam has. A zero inertia is a member without stiffness, which the
// mechanism check judges with the rest of the beam.
void checkModulus(const InputChannel& input, float modulus, const ModelUnits& units) {
    // Written as a negation so that a NaN, which fails every ordering comparison, is refused too.
    if (!(modulus > 0.0f)) {
        stop(input,
             "expected a modulus of elasticity greater than 0 (MPa), found " + real(modulus));
    }
    // Program B's dead load, prestressing and settlement take it in kN/m^2,
    // a thousand times the value in MPa.
    const double largestFactor = std::fmax(1000.0, static_cast<double>(units.modulusPerMpa));
    // Dividing by the larger factor keeps both conversions in range, and 1.001 leaves a margin of
    // about 0.1 percent for rounding. With the factor 1000 the limit is about 3.399e35 MPa. An
    // infinite modulus is refused by the same comparison.
    const double largest = static_cast<double>(FLT_MAX) / largestFactor / 1.001;
    if (static_cast<double>(modulus) > largest) {
        stop(input, "expected a modulus of elasticity of at most " + real(static_cast<float>(largest)) +
                        " MPa (in kN/m^2 it must stay within the range of a real), found " + real(modulus));
    }
}

void checkInertiaGroup(const InputChannel& input, const BridgeModel& model, int firstJoint,
                       int lastJoint, float inertia, const ModelUnits& units) {
    // Both ends are tested in full, so neither relies on the group being given in rising order.
    if (firstJoint < 1 || firstJoint > model.jointCount || lastJoint < 1 ||
        lastJoint > model.jointCount) {
        stop(input, "expected an inertia group within joints " + range(1, model.jointCount) +
                        ", found joints " + std::to_string(firstJoint) + " to " +
                        std::to_string(lastJoint));
    }
    if (inertia < 0.0f) {
        stop(input, "expected a moment of inertia of 0 or more (m^4), found " + real(inertia));
    }
    // A member takes the average of its joints' inertias: their sum must
    // stay within the range of a real too.
    const double largest = static_cast<double>(FLT_MAX) / 2.0 / static_cast<double>(units.inertiaPerM4) / 1.001;
    if (static_cast<double>(inertia) > largest) {
        stop(input, "expected a moment of inertia of at most " + real(static_cast<float>(largest)) +
                        " m^4 (within the range of a real in the program's units), found " + real(inertia));
    }
}

void checkHinge(const InputChannel& input, const BridgeModel& model, int index, int member,
                float ratio) {
    if (member < 1 || member > model.memberCount) {
        stop(input, "expected a hinge member within " + range(1, model.memberCount) + ", found " +
                        std::to_string(member));
    }
    // Both ends of the range are accepted, and the negated form refuses a NaN as well.
    if (!(ratio >= 0.0f && ratio <= 1.0f)) {
        stop(input, "expected a hinge ratio within 0..1, found " + std::to_string(ratio));
    }
    // The member stiffness takes one hinge per member: a second would be
    // echoed but never used.
    for (int i = 1; i < index; ++i) {
        // Only entries before index are compared, so the hinge being checked does not match itself
        // if it is already stored; the first hinge has nothing to compare with.
        if (model.hingeMember(i) == member) {
            stop(input, "expected at most one hinge per member, found a second hinge on member " +
                            std::to_string(member));
        }
    }
}

void checkSupportJoint(const InputChannel& input, const BridgeModel& model, int joint) {
    // The range comes first because the joint is then used to look up its support flag.
    if (joint < 1 || joint > model.jointCount) {
        stop(input, "expected a support joint within " + range(1, model.jointCount) + ", found " +
                        std::to_string(joint));
    }
    // A joint listed twice would make the support count disagree with the
    // supported joints, on which the span, shear and reaction tables rest.
    if (model.supportFlag(joint) != 0) {
        // This relies on being called before the joint's own flag is set; afterwards every support
        // would look like a repeat.
        stop(input, "expected each support joint once, found joint " + std::to_string(joint) +
                        " listed again");
    }
}

// Tests the range only. Whether the joint is also a support is left to checkSpringsAreSupports(),
// which needs both lists complete and applies only when there are trucks.
void checkSpringJoint(const InputChannel& input, const BridgeModel& model, int joint) {
    if (joint < 1 || joint > model.jointCount) {
        stop(input, "expected a spring support joint within " + range(1, model.jointCount) +
                        ", found " + std::to_string(joint));
    }
}

void checkSpringsAreSupports(const InputChannel& input, const BridgeModel& model) {
    // The truck reaction walk counts the supports; a spring joint outside the
    // support list would be marked as a support later and overrun it.
    if (model.truckCount == 0) return;
    // Goes through the joints by their flags, so the lowest-numbered offending joint is reported,
    // whatever the order of the spring list.
    for (int j = 1; j <= model.jointCount; ++j) {
        if (model.springFlag(j) == 1 && model.supportFlag(j) == 0) {
            stopFile(input, "expected every spring support joint among the supports, found joint " +
                            std::to_string(j) + " only in the spring list");
        }
    }
}

// Needs the lengths already set in the member records; a record that was never written makes
// read() throw FileError instead.
void checkMemberLengths(const InputChannel& input, const BridgeModel& model,
                        const MembersFile& members, const ModelUnits& units) {
    for (int m = 1; m <= model.memberCount; ++m) {
        const float length = members.read(m).length;
        // The negation catches a NaN along with zero and negative lengths, and isfinite() catches
        // an infinite one. Two joints at the same x give length 0 and stop here.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            stopFile(input, "expected joints in increasing x order, found member " + std::to_string(m) +
                            " (joints " + std::to_string(m) + " to " + std::to_string(m + 1) +
                            ") with length " + metres(length, units) +
                            " m; is every joint placed by a coordinate line?");
        }
    }
    // The comparison is exact, so even x = 0.001 is refused. Without trucks the beam may start at
    // any x.
    if (model.truckCount > 0 && model.jointX(1) != 0.0f) {
        stopFile(input, "expected joint 1 at x = 0 (truck positions are measured from 0), found x = " +
                        metres(model.jointX(1), units) + " m");
    }
}

}  // namespace bridge
