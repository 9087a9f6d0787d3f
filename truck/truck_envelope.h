#pragma once
// The moving-truck envelope: the truck is stepped across the bridge, the
// beam is analysed completely at every position through the stored factor,
// and every result point keeps its largest and smallest value with the
// position at which it first occurred.
//
// Units are those of the model: program A keeps kN and feet (moments in
// kN.ft). A positive moment is tension on the bottom; a positive shear acts
// upward on the left side of a section; a positive reaction acts upward.
//
// Result points: moment points 1..pointCount (for each member its start
// joint, then its intermediate points; last the last joint), shear points
// 1..shearPointCount (joint 1, one point per unsupported interior joint, two
// per interior support, left side first, the last joint), supports
// 1..supportCount in joint order.

#include <string>

#include "common/console.h"
#include "common/table.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "truck/shear_points.h"
#include "truck/truck_definition.h"

namespace bridge {

// Extremes of one result point and the positions of axle 1 at which they
// first occurred.
struct EnvelopeEntry {
    float maxValue = 0.0f;
    float maxPosition = 0.0f;
    float minValue = 0.0f;
    float minPosition = 0.0f;
};

// The values that occurred together with each extreme, at the truck
// position where it was found (the position the entry keeps). Taken only
// when a batch run asked for its results; empty otherwise.
//   - at a moment extreme, the shear just left and just right of the moment
//     point: at a joint the end shears of the members meeting there
//     (-endShear of the member on the left, startShear of the member on the
//     right; NaN beyond the ends of the bridge), at an intermediate point
//     the start shear of its member plus the axle loads left of the point
//     (left) or at and left of it (right);
//   - at a shear extreme, the moment at the shear point's joint;
//   - at a reaction extreme, the reactions of every support.
struct ShearsBesidePoint {
    float left = 0.0f;
    float right = 0.0f;
};

struct ConcurrentValues {
    Table1<ShearsBesidePoint> atMaxMoment;  // 1..pointCount
    Table1<ShearsBesidePoint> atMinMoment;
    Table1<float> momentAtMaxShear;         // 1..shearPointCount
    Table1<float> momentAtMinShear;
    Table2<float> reactionsAtMaxReaction;   // support x 1..supportCount
    Table2<float> reactionsAtMinReaction;
};

// The critical extreme of one result point: its stepped extreme, or the
// extreme with an axle standing exactly on the point where that is
// strictly beyond it.
struct CriticalEntry {
    EnvelopeEntry extremes;  // positions of axle 1, as the stepped entries
    int maxAxleOnPoint = 0;  // the axle standing on the point; 0: the stepped extreme stands
    int minAxleOnPoint = 0;
};

// Asked for by --critical-placement: every result point's critical
// extremes with their concurrent values (as ConcurrentValues, at the
// critical positions).
struct CriticalEnvelope {
    Table1<CriticalEntry> moments;    // 1..pointCount
    Table1<CriticalEntry> shears;     // 1..shearPointCount
    Table1<CriticalEntry> reactions;  // 1..supportCount
    ConcurrentValues concurrent;
};

struct TruckEnvelope {
    Table1<EnvelopeEntry> momentEnvelope;    // 1..pointCount
    Table1<EnvelopeEntry> shearEnvelope;     // 1..shearPointCount
    Table1<EnvelopeEntry> reactionEnvelope;  // 1..supportCount
    ConcurrentValues concurrent;             // empty unless asked for
    CriticalEnvelope critical;               // empty unless asked for
    // Asked for by --deflections: the vertical displacement (up positive,
    // in the model's length unit) at every moment point, over the stepped
    // positions.
    Table1<EnvelopeEntry> deflectionEnvelope;  // 1..pointCount; empty unless asked for
};

// What a truck's envelope finds beyond the report's tables.
struct TruckDesignOptions {
    bool criticalPlacement = false;  // needs the concurrent values of the store
    bool deflections = false;
};

// Sized once before the first truck; every truck overwrites it.
void sizeTruckEnvelope(const BridgeModel& model, TruckEnvelope& envelope);
void sizeConcurrentValues(int pointCount, int shearPointCount, int supportCount,
                          ConcurrentValues& concurrent);

// The results of one truck position, in result point order.
struct PositionRecord {
    Table1<float> moments;    // 1..pointCount
    Table1<float> shears;     // 1..shearPointCount
    Table1<float> reactions;  // 1..supportCount
    // A run in double works out the moments here before keeping them.
    Table1<double> doubleMoments;  // 1..pointCount
    // What the concurrent values are taken from (ConcurrentValues); sized
    // only when they are asked for.
    Table1<float> shearLeftOfPoint;    // 1..pointCount
    Table1<float> shearRightOfPoint;   // 1..pointCount
    Table1<float> momentAtShearPoint;  // 1..shearPointCount
    // A run in double works out the shears beside the points here.
    Table1<double> doubleShearLeftOfPoint;   // 1..pointCount
    Table1<double> doubleShearRightOfPoint;  // 1..pointCount
};

void sizePositionRecord(const BridgeModel& model, PositionRecord& record,
                        bool concurrentValues = false);

// How the truck is stepped. Program A steps one foot: one position per
// stored length unit. Axle 1 stands at (p - 1) / positionsPerUnit at
// position p.
struct EnvelopeRunParameters {
    float positionsPerUnit = 1.0f;
    int progressInterval = 50;  // positions between progress numbers on the console
    std::string progressHeading = "DISTANCE (ft) FROM LEFT";
};

// Where the results of every position are kept until the extremes are
// found: tables in memory, or files for a program that keeps them on disk.
class PositionStore {
public:
    virtual ~PositionStore() = default;
    // Once per truck, before its first position.
    virtual void begin(int positionCount, const PositionRecord& shape,
                       const EnvelopeRunParameters& parameters) = 0;
    // The results of position p, in position order.
    virtual void store(int position, const PositionRecord& record) = 0;
    // The extremes of every result point over the positions 1..positionCount.
    virtual void findEnvelopes(TruckEnvelope& envelope) = 0;
    // The store keeps the values concurrent with every extreme (a batch
    // run's results): the positions collect them for it.
    virtual bool takesConcurrentValues() const { return false; }
};

// The extreme search: the value at the first position starts both extremes;
// a later value replaces one only when strictly greater (strictly smaller),
// so among equal extremes the position nearest the left end is kept.
inline void startEntry(EnvelopeEntry& entry, float value, float position) {
    entry.maxValue = value;
    entry.maxPosition = position;
    entry.minValue = value;
    entry.minPosition = position;
}
// Each says whether the value replaced the extreme.
inline bool keepMaximum(EnvelopeEntry& entry, float value, float position) {
    if (value > entry.maxValue) {
        entry.maxValue = value;
        entry.maxPosition = position;
        return true;
    }
    return false;
}
inline bool keepMinimum(EnvelopeEntry& entry, float value, float position) {
    if (value < entry.minValue) {
        entry.minValue = value;
        entry.minPosition = position;
        return true;
    }
    return false;
}

// Position of axle 1 from the left end at position p.
inline float truckPosition(int position, const EnvelopeRunParameters& parameters) {
    return static_cast<float>(position - 1) / parameters.positionsPerUnit;
}

// INT(L + truckLength + 2) steps of one unit, times positionsPerUnit rounded
// to the nearest (halves to even): the last position has every axle beyond
// the right end.
int countTruckPositions(const BridgeModel& model, const TruckDefinition& truck,
                        const EnvelopeRunParameters& parameters);

// Fills the concentrated-load table with one row per axle on the bridge at
// position p. `axlePosition` (1..20) receives the axle coordinates.
template <class Real>
void placeAxles(const BridgeModel& model, const TruckDefinition& truck, int position,
                const EnvelopeRunParameters& parameters, Table1<float>& axlePosition,
                LoadCase<Real>& loadCase);

// The axles standing at axlePosition(1..axleCount) onto the members that
// carry them, by the truck's placement rules, replacing the load case's
// concentrated loads. `pastLength`: axle 1 stands more than the bridge's
// length less one step from the left end.
template <class Real>
void loadAxles(const BridgeModel& model, const TruckDefinition& truck, const Table1<float>& axlePosition,
               bool pastLength, LoadCase<Real>& loadCase);

// Moments, shears and reactions of the load case just solved, computed in
// the run's real type and kept in single precision.
template <class Real>
void collectPositionResults(const BridgeModel& model, const LoadCase<Real>& loadCase,
                            const EngineResults<Real>& results, PositionRecord& record);

// The shears beside every moment point and the moment at every shear
// point's joint, for the concurrent values; after collectPositionResults.
template <class Real>
void collectConcurrentValues(const BridgeModel& model, const LoadCase<Real>& loadCase,
                             const EngineResults<Real>& results, PositionRecord& record);

// The reactions of the load case just solved, support by support.
template <class Real>
void collectReactions(const BridgeModel& model, const EngineResults<Real>& results, Table1<float>& reactions);

// The moment point of a joint: its member's first point, the last point
// for the last joint.
int momentPointOfJoint(const BridgeModel& model, int joint);

// For a position that matters at a few points only (critical placement):
// one moment point's moment and the shears beside it, and the shear at one
// shear point (its joint and side), of the load case just solved, bit for
// bit as collectPositionResults and collectConcurrentValues give them. Only
// the end forces of the members at the point are read.
struct PointValues {
    float moment = 0.0f;
    float shearLeft = 0.0f;   // NaN left of joint 1
    float shearRight = 0.0f;  // NaN right of the last joint
};
template <class Real>
PointValues collectPointValues(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, int point);
template <class Real>
float collectShearAt(const BridgeModel& model, const EngineResults<Real>& results, int joint, ShearSide side);

// The influence ordinates of a unit load case: the moments, the shears
// beside every moment point and the reactions, as the truck positions take
// them (the record sized with its concurrent values), without the report's
// range check (no table prints them).
template <class Real>
void collectInfluenceOrdinates(const BridgeModel& model, const LoadCase<Real>& loadCase,
                               const EngineResults<Real>& results, PositionRecord& record);

// The truck positions are measured from coordinate 0: joint 1 must stand
// there. The stop names the analysis and what it measures from there.
void requireBridgeFromZero(const BridgeModel& model, const std::string& analysis = "truck loading",
                           const std::string& positions = "truck positions");

// Builds the envelope of one truck, and what `design` asks for beyond it.
// Expects the stiffness assembled, supported and factored; the factor is
// not changed.
template <class Real>
void runTruckEnvelope(const BridgeModel& model, AnalysisEngine<Real>& engine,
                      const TruckDefinition& truck,
                      const EnvelopeRunParameters& parameters, PositionStore& store,
                      Console& console, TruckEnvelope& envelope,
                      const TruckDesignOptions& design = TruckDesignOptions());

}  // namespace bridge
