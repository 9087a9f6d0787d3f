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

// What a placement reads of its solve: at a support every reaction (each
// is a concurrent value) and so every member's end forces; elsewhere the
// end forces of the members at its point alone (either side of a joint).
EndForcesWanted endForcesWantedAt(const BridgeModel& model, const JointResultPoints& joints,
                                  const MomentPointPlace& place) {
    if (place.joint == 0) return EndForcesWanted::ofMembers(place.member, place.member);
    if (joints.support(place.joint) != 0) return EndForcesWanted{};
    return EndForcesWanted::ofMembers(std::max(1, place.joint - 1),
                                      std::min(place.joint, static_cast<int>(model.memberCount)));
}

// The end forces that serve both: every member's when either wants them,
// else the members from the first either wants to the last.
EndForcesWanted endForcesOfBoth(EndForcesWanted a, EndForcesWanted b) {
    if (a.everyMember() || b.everyMember()) return EndForcesWanted{};
    return EndForcesWanted::ofMembers(std::min(a.firstMember, b.firstMember), std::max(a.lastMember, b.lastMember));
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

// One placement: the truck with `axle` on moment point `point`, and where
// axle 1 then stands (the position its extremes keep).
struct Placement {
    int point = 0;
    MomentPointPlace place;
    int axle = 0;
    float front = 0.0f;
};

template <class Real>
class CriticalSearch {
public:
    CriticalSearch(const BridgeModel& model, AnalysisEngine<Real>& engine, const TruckDefinition& truck,
                   const EnvelopeRunParameters& parameters, TruckEnvelope& envelope)
        : model_(model), engine_(engine), truck_(truck), parameters_(parameters), envelope_(envelope),
          joints_(findJointResultPoints(model)), axlePosition_(kMaxAxles), reactions_(model.supportCount),
          placements_(kLoadCaseLanes) {}

    void run() {
        CriticalEnvelope& c = envelope_.critical;
        startFromStepped(envelope_.momentEnvelope, c.moments);
        startFromStepped(envelope_.shearEnvelope, c.shears);
        startFromStepped(envelope_.reactionEnvelope, c.reactions);
        c.concurrent = envelope_.concurrent;
        // Every moment point with each axle on it in turn; at a joint the
        // same placement serves its shear points and its support.
        // Consecutive placements are solved side by side, then joined one
        // by one in this order, as if each had been solved alone.
        int count = 0;
        for (int point = 1; point <= model_.pointCount; ++point) {
            const MomentPointPlace place = placeOf(model_, point);
            for (int axle = 1; axle <= truck_.axleCount; ++axle) {
                placements_(++count) = Placement{point, place, axle, 0.0f};
                if (count == kLoadCaseLanes) {
                    solveAndJoin(count);
                    count = 0;
                }
            }
        }
        if (count != 0) solveAndJoin(count);
    }

private:
    // Placements 1..count solved side by side, then joined in order. Every
    // lane gets the end forces that any placement of the batch reads.
    void solveAndJoin(int count) {
        LoadCaseBatch<Real>& batch = engine_.batch;
        engine_.clearLoadCases(count);
        EndForcesWanted wanted = endForcesWantedAt(model_, joints_, placements_(1).place);
        for (int k = 1; k <= count; ++k) {
            loadPlacement(placements_(k), batch.loadCases(k));
            wanted = endForcesOfBoth(wanted, endForcesWantedAt(model_, joints_, placements_(k).place));
        }
        engine_.solveLoadCases(LaneDisplacements::notCopied, wanted);
        for (int k = 1; k <= count; ++k) joinPoint(placements_(k), batch.loadCases(k), batch.results(k));
    }

    // The truck with the placement's axle on its point, as a load case.
    void loadPlacement(Placement& placement, LoadCase<Real>& loadCase) {
        const MomentPointPlace& place = placement.place;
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
        placeAxleAt(truck_, placement.axle, x, axlePosition_);
        placement.front = axlePosition_(1);
        const bool pastLength = placement.front + 1.0f / parameters_.positionsPerUnit > model_.totalLength;
        loadAxles(model_, truck_, axlePosition_, pastLength, loadCase);
        if (place.joint == 0) {
            const int row = rowOfAxle(model_, axlePosition_, placement.axle);
            if (memberNumber(loadCase.concLoadTable(row, 1)) == m) loadCase.concLoadTable(row, 3) = distance;
        }
    }

    // The point's values at this placement join its critical extremes.
    void joinPoint(const Placement& placement, const LoadCase<Real>& loadCase, const EngineResults<Real>& results) {
        CriticalEnvelope& c = envelope_.critical;
        const int point = placement.point;
        const int joint = placement.place.joint;
        const int axle = placement.axle;
        const float at = placement.front;
        const PointValues values = collectPointValues(model_, loadCase, results, point);
        const ShearsBesidePoint beside{values.shearLeft, values.shearRight};
        if (keepCriticalMaximum(c.moments(point), values.moment, at, axle)) c.concurrent.atMaxMoment(point) = beside;
        if (keepCriticalMinimum(c.moments(point), values.moment, at, axle)) c.concurrent.atMinMoment(point) = beside;
        if (joint == 0) return;
        for (int slot = 1; slot <= 2; ++slot) {
            const int shearPoint = joints_.shearPoints(joint, slot);
            if (shearPoint == 0) continue;
            const auto side = static_cast<ShearSide>(joints_.shearSides(joint, slot));
            const float shear = collectShearAt(model_, results, joint, side);
            if (keepCriticalMaximum(c.shears(shearPoint), shear, at, axle)) {
                c.concurrent.momentAtMaxShear(shearPoint) = values.moment;
            }
            if (keepCriticalMinimum(c.shears(shearPoint), shear, at, axle)) {
                c.concurrent.momentAtMinShear(shearPoint) = values.moment;
            }
        }
        const int support = joints_.support(joint);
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
    Table1<Placement> placements_;  // 1..kLoadCaseLanes: the placements of the batch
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
