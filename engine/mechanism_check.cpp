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

#include "engine/analysis_engine.h"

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

}  // namespace

bool AnalysisEngine::isMechanism() const {
    double referenceLength = 0.0;
    for (int m = 1; m <= model_.memberCount; ++m) {
        referenceLength += std::fabs(static_cast<double>(members_.read(m).length));
    }
    if (!(referenceLength > 0.0) || !std::isfinite(referenceLength)) return false;  // left to the pivots

    auto restrained = [this](int joint) {
        return model_.springStiffness(2 * joint - 1) > 0.0f || model_.supportFlag(joint) != 0;
    };

    ModeSet set;
    set.add({1.0, 0.0});
    set.add({0.0, 1.0});
    if (restrained(1)) holdDeflection(set);
    for (int m = 1; m <= model_.memberCount; ++m) {
        const MemberRecord& record = members_.read(m);
        const double length = static_cast<double>(record.length) / referenceLength;
        const float flexuralStiffness = model_.elasticModulus * record.inertia;
        const int hinge = firstHingeOf(m);
        if (flexuralStiffness == 0.0f) {
            // Nothing ties the two ends: whatever moved to the left stays apart.
            if (set.count > 0) return true;
            set.add({1.0, 0.0});
            set.add({0.0, 1.0});
        } else if (hinge == 0) {
            for (int i = 0; i < set.count; ++i) {
                Mode& mode = set.modes[static_cast<std::size_t>(i)];
                mode.w += length * mode.theta;
            }
        } else {
            // Deflection is continuous at the hinge; the slope beyond it is free.
            const double ratio = static_cast<double>(model_.hingeRatio(hinge));
            const double a = ratio * length;
            const double b = length - a;
            for (int i = 0; i < set.count; ++i) {
                Mode& mode = set.modes[static_cast<std::size_t>(i)];
                mode.w += a * mode.theta;
                mode.theta = 0.0;
            }
            if (set.count == 2) return true;  // a third mode cannot stay independent
            set.add({b, 1.0});
        }
        if (!independentAtJoint(set)) return true;
        if (restrained(m + 1)) holdDeflection(set);
    }
    return set.count > 0;
}

}  // namespace bridge
