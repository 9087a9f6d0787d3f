// Where the axles stand at each truck position and which member carries
// each of them.

#include <stdexcept>

#include "common/message_text.h"
#include "common/numeric.h"
#include "common/run_stop.h"
#include "truck/truck_envelope.h"

namespace bridge {

namespace {

// The member that carries an axle standing at x (0 <= x <= L), 0 when none
// does. Axle i; `pastLength`: axle 1 stands more than L - one step from the
// left end. The comparisons are exact single-precision comparisons.
int carryingMember(const BridgeModel& model, const TruckDefinition& truck, bool rightToLeft,
                   int axle, float x, bool pastLength) {
    const int lastMember = model.memberCount;
    const TableView<const float> jointX = model.jointX.stretch(2, lastMember + 1);
    // A member whose right joint stands left of the axle never carries it:
    // those are passed over first, the rules below decide from the next one.
    // The joints stand in increasing order (every member is longer than 0),
    // so the first member whose right joint is not left of x is found by
    // halving.
    int m = 1;
    int past = lastMember + 1;
    while (m < past) {
        const int middle = (m + past) / 2;
        if (x > jointX(middle + 1)) {
            m = middle + 1;
        } else {
            past = middle;
        }
    }
    for (; m <= lastMember; ++m) {
        const float right = jointX(m + 1);
        if (x == right) {
            if (axle == 1) return m;
            // The leftmost axle on a joint goes to the member on its right;
            // on the last joint there is none, so the last member keeps it.
            if (axle == truck.axleCount) {
                if (m < lastMember) continue;
                return m;
            }
            if (pastLength) return m;
        }
        if (rightToLeft ? x < right : x <= right) return m;
    }
    return 0;
}

template <class Real>
void addAxleLoad(LoadCase<Real>& loadCase, int member, float load, float distance) {
    if (loadCase.concLoadCount >= kLoadTableRows) {
        throw std::logic_error("more than " + std::to_string(kLoadTableRows) +
                               " axle loads on the bridge");
    }
    const int row = ++loadCase.concLoadCount;
    loadCase.concLoadTable(row, 1) = static_cast<Real>(member);
    loadCase.concLoadTable(row, 2) = load;
    loadCase.concLoadTable(row, 3) = distance;
}

}  // namespace

int countTruckPositions(const BridgeModel& model, const TruckDefinition& truck,
                        const EnvelopeRunParameters& parameters) {
    const long steps = integerPart(model.totalLength + truck.truckLength + 2.0f);
    const long count = roundHalfEven(static_cast<float>(steps) * parameters.positionsPerUnit);
    if (count < 1 || count > kInt16Max) {
        throw RunStop("truck " + quotedItem(truck.truckName) + ": the bridge and the truck give " +
                      std::to_string(count) + " truck positions; expected 1.." +
                      std::to_string(kInt16Max),
                      {}, StopCause::badInput);
    }
    return static_cast<int>(count);
}

template <class Real>
void loadAxles(const BridgeModel& model, const TruckDefinition& truck, const Table1<float>& axlePosition,
               bool pastLength, LoadCase<Real>& loadCase) {
    const int n = truck.axleCount;
    const float length = model.totalLength;
    // One row per axle on the bridge (both ends included).
    const bool rightToLeft = truck.directionCode == kRightToLeft;
    loadCase.concLoadCount = 0;
    for (int i = 1; i <= n; ++i) {
        const float x = axlePosition(i);
        if (x > length || x < 0.0f) continue;
        const int member = carryingMember(model, truck, rightToLeft, i, x, pastLength);
        if (member == 0) continue;
        addAxleLoad(loadCase, member, truck.axleLoad(i), x - model.jointX(member));
    }
}

template <class Real>
void placeAxles(const BridgeModel& model, const TruckDefinition& truck, int position,
                const EnvelopeRunParameters& parameters, Table1<float>& axlePosition,
                LoadCase<Real>& loadCase) {
    const int n = truck.axleCount;
    // Axle 1 is the rightmost; the others follow to its left.
    axlePosition(1) = truckPosition(position, parameters);
    for (int i = 2; i <= n; ++i) axlePosition(i) = axlePosition(i - 1) - truck.axleSpacing(i - 1);
    const bool pastLength = static_cast<float>(position) / parameters.positionsPerUnit > model.totalLength;
    loadAxles(model, truck, axlePosition, pastLength, loadCase);
}

template void loadAxles(const BridgeModel&, const TruckDefinition&, const Table1<float>&, bool,
                        LoadCase<float>&);
template void loadAxles(const BridgeModel&, const TruckDefinition&, const Table1<float>&, bool,
                        LoadCase<double>&);
template void placeAxles(const BridgeModel&, const TruckDefinition&, int,
                         const EnvelopeRunParameters&, Table1<float>&, LoadCase<float>&);
template void placeAxles(const BridgeModel&, const TruckDefinition&, int,
                         const EnvelopeRunParameters&, Table1<float>&, LoadCase<double>&);

}  // namespace bridge
