/*
 * Draws bridges and trucks and turns them into the structures the analysis works on. randomBridge
 * lays out joints from left to right in metres, records supports as joint numbers counted from 1,
 * then adds inertias and springs; addRandomHinge may later add a hinge to that bridge. buildModel
 * and makeTruck convert the results to feet. Draws are taken in sequence from one source, so
 * adding or moving one changes those that follow.
 */
#include "tests/support/random_bridges.h"

#include <algorithm>

#include "model/input_reader.h"
#include "model/units.h"

namespace bridge::test {

namespace {

// Joints of one stretch of length `length` from `x0`: members of very
// unequal lengths when `uneven` (short members beside long ones).
void addStretch(Draw& r, std::vector<float>& x, double x0, double length, int members, bool uneven) {
    // The stretch is shared out in proportion to the weights. The start joint is not added,
    // because the caller already has it: 30 m from 0 in three even members adds 10, 20 and 30.
    std::vector<double> weights(static_cast<std::size_t>(members));
    // The smallest weight for uneven members, so the longest can be up to 20 or 200 times the
    // shortest. It is drawn even when the members are even.
    const double spread = r.chance(0.5) ? 0.05 : 0.005;
    for (double& w : weights) w = uneven ? r.logUniform(spread, 1.0) : 1.0;
    double total = 0.0;
    for (double w : weights) total += w;
    double at = x0;
    for (int k = 0; k < members; ++k) {
        at += length * weights[static_cast<std::size_t>(k)] / total;
        // The last joint is set from the length itself, so rounding in the running sum cannot
        // shift the end of the stretch.
        x.push_back(static_cast<float>(k + 1 == members ? x0 + length : at));
    }
}

}  // namespace

RandomBridge randomBridge(Draw& r) {
    RandomBridge d;
    // Half the bridges are ordinary (a few even members per span, rigid
    // supports); the other half carry the troublesome features.
    const bool troublesome = r.chance(0.5);
    const int spans = r.integer(1, 5);
    // For an ordinary bridge the && stops before the draw, so it uses up fewer random numbers than
    // a troublesome one.
    const bool leftOverhang = troublesome && r.chance(0.4);
    const bool rightOverhang = troublesome && r.chance(0.4);
    const bool uneven = troublesome && r.chance(0.6);
    const bool softSprings = troublesome && r.chance(0.4);
    const int maxMembers = troublesome ? 30 : 8;
    d.intermediatePoints = r.integer(0, 4);
    // The first joint must exist before any stretch, since each one starts from the last joint in
    // the list.
    d.x.push_back(0.0f);
    auto stretch = [&](double length, int maxMembers) {
        const double x0 = d.x.back();
        addStretch(r, d.x, x0, length, r.integer(1, maxMembers), uneven);
    };
    if (leftOverhang) stretch(r.uniform(1.0, 25.0), 30);
    // The size of the list is the number of its last joint: a left overhang of 3 members gives 4
    // joints and a first support at joint 4, no overhang a support at joint 1.
    d.supports.push_back(static_cast<int>(d.x.size()));
    for (int s = 1; s <= spans; ++s) {
        stretch(r.uniform(4.0, 60.0), troublesome && r.chance(0.2) ? 120 : maxMembers);
        d.supports.push_back(static_cast<int>(d.x.size()));
    }
    if (rightOverhang) stretch(r.uniform(1.0, 25.0), 30);
    const int nj = static_cast<int>(d.x.size());
    // Inertias per joint; sometimes widely varying along the beam.
    const bool varying = troublesome && r.chance(0.5);
    const double base = r.logUniform(0.02, 5.0);
    for (int j = 1; j <= nj; ++j) {
        // Varying inertias get a factor of their own at each joint, not a smooth change along the
        // beam.
        d.inertia.push_back(static_cast<float>(varying ? base * r.logUniform(0.05, 20.0) : base));
    }
    if (softSprings) {
        for (int j : d.supports) {
            if (r.chance(0.5)) d.springs.push_back({j, static_cast<float>(r.logUniform(10.0, 1e6))});
        }
    }
    // Overhangs on springs: a spring at the free tip.
    if ((leftOverhang || rightOverhang) && r.chance(0.3)) {
        // With both ends overhanging only the left tip gets the spring. The tip lies outside the
        // supports recorded so far, so it is not listed twice.
        const int tip = leftOverhang ? 1 : nj;
        d.supports.push_back(tip);
        // addRandomHinge takes the first and last entries as the outer supports, so the list must
        // stay ascending: 4, 10 with tip 1 becomes 1, 4, 10.
        std::sort(d.supports.begin(), d.supports.end());
        d.springs.push_back({tip, static_cast<float>(r.logUniform(10.0, 1e5))});
    }
    d.features = std::to_string(spans) + " spans, " + std::to_string(nj - 1) + " members" +
                 (uneven ? ", uneven" : "") + (varying ? ", varying I" : "") +
                 (leftOverhang || rightOverhang ? ", overhang" : "") +
                 (d.springs.empty() ? "" : ", " + std::to_string(d.springs.size()) + " springs");
    return d;
}

RandomTruck randomTruck(Draw& r) {
    RandomTruck t;
    const int axles = r.integer(1, 5);
    for (int i = 0; i < axles; ++i) t.loads.push_back(static_cast<float>(r.uniform(20.0, 150.0)));
    // One gap fewer than axles; a single axle has none.
    for (int i = 1; i < axles; ++i) t.spacings.push_back(static_cast<float>(r.uniform(1.0, 9.0)));
    return t;
}

void addRandomHinge(Draw& r, RandomBridge& d) {
    // Fewer than three supports means no hinge, and the return comes before any number is drawn.
    if (d.supports.size() < 3 || !r.chance(0.5)) return;
    const int first = d.supports.front();
    const int last = d.supports.back();
    // Stopping at last - 1 keeps the hinge between the outer supports: with supports 1, 6 and 11
    // the member is one of 1 to 10.
    const int member = r.integer(first, last - 1);
    d.hinges.push_back({member, static_cast<float>(r.uniform(0.2, 0.8))});
    d.features += ", hinge in member " + std::to_string(member);
}

void buildModel(const RandomBridge& d, BridgeModel& model, MembersFile& members) {
    const int nj = static_cast<int>(d.x.size());
    // Clears whatever an earlier bridge left in a reused model.
    model = BridgeModel{};
    model.jointCount = static_cast<Int16>(nj);
    model.memberCount = static_cast<Int16>(nj - 1);
    model.dofCount = static_cast<Int16>(2 * nj);
    model.intermediatePoints = static_cast<Int16>(d.intermediatePoints);
    // The joints plus the points inside each member. The largest bridge drawn here has 5 spans of
    // 120 members and two overhangs of 30, so 661 joints and, with 4 points per member, 4 x 660 +
    // 661 = 3301 points, which fits an Int16.
    model.pointCount = static_cast<Int16>(d.intermediatePoints * (nj - 1) + nj);
    model.supportCount = static_cast<Int16>(d.supports.size());
    model.springCount = static_cast<Int16>(d.springs.size());
    model.symmetryJoint = model.jointCount;
    model.truckCount = 1;
    model.elasticModulus = 30000.0f * kModulusMpaToKnFt2;
    model.jointX.resize(nj);
    model.nodalInertia.resize(nj);
    model.supportFlag.resize(nj);
    model.springFlag.resize(nj);
    model.springStiffness.resize(2 * nj);
    for (int j = 1; j <= nj; ++j) {
        model.jointX(j) = d.x[static_cast<std::size_t>(j - 1)] * kFeetPerMetre;
        model.nodalInertia(j) = d.inertia[static_cast<std::size_t>(j - 1)] * kFt4PerM4;
    }
    // A joint on a spring is also in the support list, so it carries both flags.
    for (int j : d.supports) model.supportFlag(j) = 1;
    for (const auto& [joint, k] : d.springs) {
        model.springFlag(joint) = 1;
        model.springStiffness(2 * joint - 1) = k / kFeetPerMetre;
    }
    model.hingeCount = static_cast<Int16>(d.hinges.size());
    model.hingeMember.resize(model.hingeCount);
    model.hingeRatio.resize(model.hingeCount);
    for (int k = 1; k <= model.hingeCount; ++k) {
        model.hingeMember(k) = static_cast<Int16>(d.hinges[static_cast<std::size_t>(k - 1)].first);
        model.hingeRatio(k) = d.hinges[static_cast<std::size_t>(k - 1)].second;
    }
    model.totalLength = model.jointX(nj) - model.jointX(1);
    // These calls read the finished model, so they come after the last field is set; the records
    // are written before they are completed.
    buildSpanTable(model);
    writeMemberRecords(model, members);
    completeMemberRecords(model, members);
}

TruckDefinition makeTruck(const RandomTruck& t) {
    TruckDefinition truck;
    truck.truckName = "RANDOM";
    truck.directionCode = "LR";
    truck.axleCount = static_cast<Int16>(t.loads.size());
    // Loads are drawn positive and stored negative.
    for (int i = 1; i <= truck.axleCount; ++i) truck.axleLoad(i) = -t.loads[static_cast<std::size_t>(i - 1)];
    truck.truckLength = 0.0f;
    for (int i = truck.axleCount - 1; i >= 1; --i) {
        // Gap i is the one between axles i and i + 1, so three axles with gaps of 4 m and 5 m give
        // a length of 9 m, held in feet.
        truck.axleSpacing(i) = t.spacings[static_cast<std::size_t>(i - 1)] * kFeetPerMetre;
        truck.truckLength += truck.axleSpacing(i);
    }
    return truck;
}

}  // namespace bridge::test
