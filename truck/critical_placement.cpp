#include "truck/critical_placement.h"

#include <algorithm>

#include "engine/analysis_engine.h"
#include "truck/shear_points.h"

namespace bridge {

namespace {

// The shear points and the support of every joint.
struct JointResultPoints {
    Table2<int> shearPoints;   // joint x 1..2: its shear points, 0 where it has fewer
    Table2<int> shearSides;    // their sides, as ShearSide
    Table1<int> support;       // its support number, 0 when it is none
};

JointResultPoints findJointResultPoints(const BridgeModel& model) {
    JointResultPoints points;
    points.shearPoints.resize(model.jointCount, 2);
    points.shearSides.resize(model.jointCount, 2);
    points.support.resize(model.jointCount);
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        const int slot = points.shearPoints(joint, 1) == 0 ? 1 : 2;
        points.shearPoints(joint, slot) = point;
        points.shearSides(joint, slot) = static_cast<int>(side);
    });
    walkSupports(model, [&](int support, int joint) { points.support(joint) = support; });
    return points;
}

// Every point starts from its stepped extremes and their concurrent values.
void startFromStepped(const Table1<EnvelopeEntry>& stepped, Table1<CriticalEntry>& critical) {
    critical.resize(stepped.size());
    for (int k = 1; k <= stepped.size(); ++k) critical(k) = CriticalEntry{stepped(k), 0, 0};
}

// Axle `axle` exactly at x, the others at the truck's spacings from it.
void placeAxleAt(const TruckDefinition& truck, int axle, float x, Table1<float>& axlePosition) {
    axlePosition(axle) = x;
    for (int i = axle - 1; i >= 1; --i) axlePosition(i) = axlePosition(i + 1) + truck.axleSpacing(i);
    for (int i = axle + 1; i <= truck.axleCount; ++i) axlePosition(i) = axlePosition(i - 1) - truck.axleSpacing(i - 1);
}

// The load case row of an axle on the bridge: the axles are loaded in
// order, those off the bridge skipped.
int rowOfAxle(const BridgeModel& model, const Table1<float>& axlePosition, int axle) {
    int row = 0;
    for (int i = 1; i <= axle; ++i) {
        const float x = axlePosition(i);
        if (x <= model.totalLength && x >= 0.0f) ++row;
    }
    return row;
}

// A moment point: its member, its number among the member's points (0 at
// the member's start joint) and, for a joint, the joint.
struct MomentPointPlace {
    int member = 0;
    int step = 0;
    int joint = 0;  // 0 at an intermediate point
};

MomentPointPlace placeOf(const BridgeModel& model, int point) {
    const int perMember = model.intermediatePoints + 1;
    MomentPointPlace place;
    if (point == model.pointCount) {
        place.member = model.memberCount;
        place.step = perMember;
        place.joint = model.jointCount;
        return place;
    }
    place.member = (point - 1) / perMember + 1;
    place.step = (point - 1) % perMember;
    if (place.step == 0) place.joint = place.member;
    return place;
}

// Each says whether the value replaced the extreme, and then takes the axle.
bool keepCriticalMaximum(CriticalEntry& entry, float value, float position, int axle) {
    if (!keepMaximum(entry.extremes, value, position)) return false;
    entry.maxAxleOnPoint = axle;
    return true;
}

bool keepCriticalMinimum(CriticalEntry& entry, float value, float position, int axle) {
    if (!keepMinimum(entry.extremes, value, position)) return false;
    entry.minAxleOnPoint = axle;
    return true;
}

template <class Real>
class CriticalSearch {
public:
    CriticalSearch(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                   const EnvelopeRunParameters& parameters, TruckEnvelope& envelope)
        : model_(model), engine_(engine), truck_(truck), parameters_(parameters), envelope_(envelope),
          joints_(findJointResultPoints(model)), axlePosition_(kMaxAxles), reactions_(model.supportCount) {}

    void run() {
        CriticalEnvelope& c = envelope_.critical;
        startFromStepped(envelope_.momentEnvelope, c.moments);
        startFromStepped(envelope_.shearEnvelope, c.shears);
        startFromStepped(envelope_.reactionEnvelope, c.reactions);
        c.concurrent = envelope_.concurrent;
        // Every moment point with each axle on it in turn; at a joint the
        // same placement serves its shear points and its support.
        for (int point = 1; point <= model_.pointCount; ++point) {
            const MomentPointPlace place = placeOf(model_, point);
            for (int axle = 1; axle <= truck_.axleCount; ++axle) {
                solveWithAxleOn(place, axle);
                joinPoint(point, place, axle);
            }
        }
    }

private:
    // The truck with `axle` on the point, solved as far as the point needs.
    void solveWithAxleOn(const MomentPointPlace& place, int axle) {
        const int ni = model_.intermediatePoints;
        const int m = place.member;
        Real distance = Real(0);
        float x = 0.0f;
        if (place.joint != 0) {
            x = model_.jointX(place.joint);
        } else {
            // The distance the point's moment is taken at.
            const Real d = (Real(model_.jointX(m + 1)) - Real(model_.jointX(m))) / static_cast<Real>(ni + 1);
            distance = static_cast<Real>(place.step) * d;
            x = model_.jointX(m) + static_cast<float>(distance);
        }
        placeAxleAt(truck_, axle, x, axlePosition_);
        const float front = axlePosition_(1);
        const bool pastLength = front + 1.0f / parameters_.positionsPerUnit > model_.totalLength;
        engine_.clearLoadCase();
        loadAxles(model_, truck_, axlePosition_, pastLength, engine_.loadCase);
        if (place.joint == 0) {
            const int row = rowOfAxle(model_, axlePosition_, axle);
            if (memberNumber(engine_.loadCase.concLoadTable(row, 1)) == m) {
                engine_.loadCase.concLoadTable(row, 3) = distance;
            }
            engine_.solveLoadCase(LoadCaseLoads::memberAndJointLoads, EndForcesWanted::ofMembers(m, m));
        } else if (joints_.support(place.joint) != 0) {
            engine_.solveLoadCase();  // every reaction is a concurrent value
        } else {
            // The members either side of the joint carry its moment and shears.
            const int first = std::max(1, place.joint - 1);
            const int last = std::min(place.joint, static_cast<int>(model_.memberCount));
            engine_.solveLoadCase(LoadCaseLoads::memberAndJointLoads, EndForcesWanted::ofMembers(first, last));
        }
    }

    // The point's values at this placement join its critical extremes.
    void joinPoint(int point, const MomentPointPlace& place, int axle) {
        CriticalEnvelope& c = envelope_.critical;
        const float at = axlePosition_(1);
        const EngineResults<Real>& results = engine_.results();
        const PointValues values = collectPointValues(model_, engine_.loadCase, results, point);
        const ShearsBesidePoint beside{values.shearLeft, values.shearRight};
        if (keepCriticalMaximum(c.moments(point), values.moment, at, axle)) c.concurrent.atMaxMoment(point) = beside;
        if (keepCriticalMinimum(c.moments(point), values.moment, at, axle)) c.concurrent.atMinMoment(point) = beside;
        if (place.joint == 0) return;
        for (int slot = 1; slot <= 2; ++slot) {
            const int shearPoint = joints_.shearPoints(place.joint, slot);
            if (shearPoint == 0) continue;
            const auto side = static_cast<ShearSide>(joints_.shearSides(place.joint, slot));
            const float shear = collectShearAt(model_, results, place.joint, side);
            if (keepCriticalMaximum(c.shears(shearPoint), shear, at, axle)) {
                c.concurrent.momentAtMaxShear(shearPoint) = values.moment;
            }
            if (keepCriticalMinimum(c.shears(shearPoint), shear, at, axle)) {
                c.concurrent.momentAtMinShear(shearPoint) = values.moment;
            }
        }
        const int support = joints_.support(place.joint);
        if (support == 0) return;
        collectReactions(model_, results, reactions_);
        const auto copyRow = [&](Table2<float>& table) {
            for (int i = 1; i <= model_.supportCount; ++i) table(support, i) = reactions_(i);
        };
        if (keepCriticalMaximum(c.reactions(support), reactions_(support), at, axle)) {
            copyRow(c.concurrent.reactionsAtMaxReaction);
        }
        if (keepCriticalMinimum(c.reactions(support), reactions_(support), at, axle)) {
            copyRow(c.concurrent.reactionsAtMinReaction);
        }
    }

    const BridgeModel& model_;
    AnalysisEngine<Real>& engine_;
    const TruckDefinition& truck_;
    const EnvelopeRunParameters& parameters_;
    TruckEnvelope& envelope_;
    JointResultPoints joints_;
    Table1<float> axlePosition_;
    Table1<float> reactions_;
};

}  // namespace

template <class Real>
void findCriticalExtremes(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                          const EnvelopeRunParameters& parameters, TruckEnvelope& envelope) {
    CriticalSearch<Real>(model, engine, truck, parameters, envelope).run();
}

template void findCriticalExtremes(const BridgeModel&, AnalysisEngine<float>&, const TruckDefinition&,
                                   const EnvelopeRunParameters&, TruckEnvelope&);
template void findCriticalExtremes(const BridgeModel&, AnalysisEngine<double>&, const TruckDefinition&,
                                   const EnvelopeRunParameters&, TruckEnvelope&);

}  // namespace bridge
