// Whether the supported beam is a mechanism, decided from its geometry alone.
//
// Single-precision rounding leaves the last pivot of a mechanism slightly
// positive in most layouts (a beam on one support, say), and a pivot test
// cannot tell that residue from the small but real pivot of a long overhang
// or a soft spring. The zero-energy displacements of the beam, however, are
// known exactly: straight across a member, with a kink allowed at a hinge,
// free across a member without stiffness, and zero at every support. The
// beam is a mechanism when a non-zero displacement of that kind exists. It
// is found by carrying the possible (deflection, slope) pairs from joint to
// joint, in double precision, with deflections scaled by the beam's length.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis_engine.h"
#include "engine/hinge_geometry.h"

namespace bridge {

namespace {

// Below this, a scaled deflection or slope counts as zero: the geometry is
// known to single precision, far coarser than the double arithmetic here.
constexpr double kZeroTolerance = 1e-9;

struct Mode {
    double w = 0.0;      // deflection / reference length
    double theta = 0.0;  // slope
};

// The independent zero-energy displacements found so far, by their values at
// the current joint. More than two would leave a combination that is zero
// at the joint yet not to its left: a mechanism.
struct ModeSet {
    std::array<Mode, 3> modes{};
    int count = 0;

    void add(Mode m) { modes[static_cast<std::size_t>(count++)] = m; }
};

double size(const Mode& m) { return std::max(std::fabs(m.w), std::fabs(m.theta)); }

void normalise(Mode& m) {
    const double s = size(m);
    m.w /= s;
    m.theta /= s;
}

// The modes still differ at this joint: none is zero and, with two, they
// are not parallel.
bool independentAtJoint(const ModeSet& set) {
    for (int i = 0; i < set.count; ++i) {
        if (size(set.modes[static_cast<std::size_t>(i)]) <= kZeroTolerance) return false;
    }
    if (set.count == 2) {
        const Mode& a = set.modes[0];
        const Mode& b = set.modes[1];
        const double det = a.w * b.theta - a.theta * b.w;
        if (std::fabs(det) <= kZeroTolerance * size(a) * size(b)) return false;
    }
    return set.count <= 2;
}

// A support (rigid, or a spring) holds the deflection at 0.
void holdDeflection(ModeSet& set) {
    int pivot = -1;
    for (int i = 0; i < set.count; ++i) {
        const Mode& m = set.modes[static_cast<std::size_t>(i)];
        if (std::fabs(m.w) > kZeroTolerance * size(m) &&
            (pivot < 0 || std::fabs(m.w) > std::fabs(set.modes[static_cast<std::size_t>(pivot)].w))) {
            pivot = i;
        }
    }
    if (pivot < 0) return;  // every mode already has no deflection here
    const Mode p = set.modes[static_cast<std::size_t>(pivot)];
    ModeSet held;
    for (int i = 0; i < set.count; ++i) {
        if (i == pivot) continue;
        Mode m = set.modes[static_cast<std::size_t>(i)];
        const double factor = m.w / p.w;
        m.w = 0.0;
        m.theta -= factor * p.theta;
        held.add(m);
    }
    set = held;
    for (int i = 0; i < set.count; ++i) {
        if (size(set.modes[static_cast<std::size_t>(i)]) > 0.0) {
            normalise(set.modes[static_cast<std::size_t>(i)]);
        }
    }
}

std::string joinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// A support, rigid or a spring, holds the joint's deflection.
inline bool isRestrained(const BridgeModel& model, int joint) {
    return model.springStiffness(2 * joint - 1) > 0.0f || model.supportFlag(joint) != 0;
}

std::string noStiffnessNote(int member) {
    return " (member " + std::to_string(member) + " has no flexural stiffness: moment of inertia 0)";
}

// Describes, for the message of an unstable structure, the stretch of
// joints first..last that moves without straining.
std::string describeMovingStretch(const BridgeModel& model, int first, int last) {
    std::vector<int> supports;
    std::vector<int> hinged;
    for (int j = first; j <= last; ++j) {
        if (isRestrained(model, j)) supports.push_back(j);
    }
    for (int m = first; m <= last - 1; ++m) {
        if (firstHingeOf(model, m) != 0) hinged.push_back(m);
    }
    std::string text = first == last ? "joint " + std::to_string(first) + " can"
                                     : "joints " + std::to_string(first) + " to " +
                                           std::to_string(last) + " can";
    text += " move without straining: ";
    if (supports.empty()) return text + (first == last ? "no support holds it" : "no support holds them");
    if (!hinged.empty()) {
        return text + (hinged.size() == 1 ? "the hinge in member " : "the hinges in members ") +
               joinNumbers(hinged) + " leave" + (hinged.size() == 1 ? "s" : "") + " " +
               (supports.size() == 1 ? "one support" : std::to_string(supports.size()) + " supports") +
               " (" + (supports.size() == 1 ? "joint " : "joints ") + joinNumbers(supports) +
               ") too few to hold them";
    }
    return text + "only one support (joint " + std::to_string(supports.front()) + ") holds them";
}

}  // namespace

MechanismFinding findMechanism(const BridgeModel& model, const MembersFile& members) {
    double referenceLength = 0.0;
    for (int m = 1; m <= model.memberCount; ++m) {
        referenceLength += std::fabs(static_cast<double>(members.read(m).length));
    }
    if (!(referenceLength > 0.0) || !std::isfinite(referenceLength)) return {};  // left to the pivots

    auto found = [](std::string cause) { return MechanismFinding{true, std::move(cause)}; };
    // A member without stiffness that separates the moving stretch from the
    // held part of the beam, 0 when there is none.
    int cutBy = 0;
    auto stretch = [&model, &cutBy](int first, int last) {
        std::string text = describeMovingStretch(model, first, last);
        if (cutBy != 0 && cutBy + 1 == first) text += noStiffnessNote(cutBy);
        return text;
    };

    bool anySupport = false;
    for (int j = 1; j <= model.jointCount; ++j) anySupport = anySupport || isRestrained(model, j);
    if (!anySupport) return found("no joint is supported: the whole beam can move without straining");
    if (model.elasticModulus == 0.0f) {
        return found("the modulus of elasticity is 0: no member has flexural stiffness");
    }

    // The first joint of the stretch whose motion is not yet held: every
    // possible motion found so far starts at or right of it.
    int freeFrom = 1;
    ModeSet set;
    set.add({1.0, 0.0});
    set.add({0.0, 1.0});
    if (isRestrained(model, 1)) holdDeflection(set);
    for (int m = 1; m <= model.memberCount; ++m) {
        const MemberRecord& record = members.read(m);
        const double length = static_cast<double>(record.length) / referenceLength;
        const float flexuralStiffness = model.elasticModulus * record.inertia;
        const int hinge = firstHingeOf(model, m);
        if (flexuralStiffness == 0.0f) {
            // Nothing ties the two ends: whatever moved to the left stays apart.
            if (set.count > 0) {
                return found(stretch(freeFrom, m) + noStiffnessNote(m));
            }
            set.add({1.0, 0.0});
            set.add({0.0, 1.0});
            freeFrom = m + 1;
            cutBy = m;
        } else if (hinge == 0) {
            for (int i = 0; i < set.count; ++i) {
                Mode& mode = set.modes[static_cast<std::size_t>(i)];
                mode.w += length * mode.theta;
            }
        } else {
            // Deflection is continuous at the hinge; the slope beyond it is free.
            const double ratio = static_cast<double>(model.hingeRatio(hinge));
            const double a = ratio * length;
            const double b = length - a;
            for (int i = 0; i < set.count; ++i) {
                Mode& mode = set.modes[static_cast<std::size_t>(i)];
                mode.w += a * mode.theta;
                mode.theta = 0.0;
                if (size(mode) <= kZeroTolerance && a == 0.0) {
                    // Only a rotation of the member's start joint moved, and
                    // the hinge right at that joint takes no moment.
                    return found("the rotation of joint " + std::to_string(m) +
                                 " has no stiffness: the hinge in member " + std::to_string(m) +
                                 " stands at that joint and no other member holds it");
                }
            }
            if (set.count == 2) {
                return found(stretch(freeFrom, m + 1));  // a third mode cannot stay independent
            }
            if (set.count == 0) freeFrom = m;
            set.add({b, 1.0});
        }
        if (!independentAtJoint(set)) return found(stretch(freeFrom, m + 1));
        if (isRestrained(model, m + 1)) holdDeflection(set);
        if (set.count == 0) freeFrom = m + 1;
    }
    if (set.count > 0) return found(stretch(freeFrom, model.jointCount));
    return {};
}

}  // namespace bridge
