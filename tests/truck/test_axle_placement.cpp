// Which member carries each axle, above all an axle standing exactly on a
// joint, and how many truck positions a truck takes.

#include <gtest/gtest.h>

#include <vector>

#include "tests/truck/truck_test_bridge.h"
#include "truck/truck_envelope.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

// One expected row of the concentrated load table. Rows follow axle order, and an axle off the
// bridge has no row, so the first row need not be axle 1.
struct Row {
    int member;
    float load;      // stored, negative = downward
    float distance;  // from the member start
};

// Two spans of 10 ft (joints at 0, 10, 20). Axle 1 stands at p - 1.
TEST(PlaceAxles, AxlesOnJointsFollowTheDirectionAndItsExceptions) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 0});
    struct Case {
        const char* what;
        const char* direction;
        std::vector<float> spacings;
        // At position 15 with spacings 4, 4 the axles stand at 14, 10 and 6; the one at 10 is on
        // joint 2, which is either distance 10 on member 1 or distance 0 on member 2.
        int position;
        std::vector<Row> rows;
    };
    // Past the length, axle 1 has left the bridge: position 22 with spacings 11, 4 puts the axles
    // at 21, 10 and 6, so the rows begin with axle 2.
    const Case cases[] = {
        {"first position: axle 1 on the left end, the rest off", "LR", {4}, 1, {{1, -100, 0}}},
        {"axle 1 on a joint stays on the left member, either way", "LR", {4}, 11,
         {{1, -100, 10}, {1, -50, 6}}},
        {"axle 1 on a joint stays on the left member, either way", "RL", {4}, 11,
         {{1, -100, 10}, {1, -50, 6}}},
        {"leftmost axle on an interior joint goes right", "LR", {4}, 15,
         {{2, -100, 4}, {2, -50, 0}}},
        {"middle axle on a joint: left member when moving right", "LR", {4, 4}, 15,
         {{2, -100, 4}, {1, -50, 10}, {1, -25, 6}}},
        {"middle axle on a joint: right member when moving left", "RL", {4, 4}, 15,
         {{2, -100, 4}, {2, -50, 0}, {1, -25, 6}}},
        {"past the length a middle axle on a joint stays left", "RL", {11, 4}, 22,
         {{1, -50, 10}, {1, -25, 6}}},
        {"past the length a middle axle on the last joint is carried", "RL", {4, 4}, 25,
         {{2, -50, 10}, {2, -25, 6}}},
        {"leftmost axle on the last joint stays on the last member", "LR", {4}, 25,
         {{2, -50, 10}}},
        {"leftmost axle on the last joint stays on the last member", "RL", {4}, 25,
         {{2, -50, 10}}},
        {"last position: no axle on the bridge", "LR", {4}, 26, {}},
    };
    // The loads all differ, so the load in a row tells which axle it came from: -50 is axle 2 in
    // every case.
    const std::vector<float> loads{100, 50, 25};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.direction);
        // A truck has one more axle than it has spacings, so only that many loads are taken from
        // the front of the list.
        const std::vector<float> truckLoads(loads.begin(),
                                            loads.begin() + static_cast<long>(c.spacings.size()) + 1);
        const TruckDefinition truck = makeTruck(c.direction, truckLoads, c.spacings);
        LoadCase<float> loadCase;
        Table1<float> axlePosition(kMaxAxles);
        placeAxles(bridge.model, truck, c.position, EnvelopeRunParameters{}, axlePosition, loadCase);
        // A wrong count must end the test here, because the loop below indexes the expected rows
        // by the actual count and could read past their end.
        ASSERT_EQ(loadCase.concLoadCount, static_cast<int>(c.rows.size()));
        for (int r = 1; r <= loadCase.concLoadCount; ++r) {
            const Row& row = c.rows[static_cast<std::size_t>(r - 1)];
            EXPECT_EQ(loadCase.concLoadTable(r, 1), static_cast<float>(row.member)) << "row " << r;
            EXPECT_EQ(loadCase.concLoadTable(r, 2), row.load) << "row " << r;
            // Exact comparison works because the coordinates and spacings are small whole numbers,
            // which a float holds without rounding.
            EXPECT_EQ(loadCase.concLoadTable(r, 3), row.distance) << "row " << r;
        }
    }
}

// INT(L + truckLength + 2) one-foot steps; a program that steps 1/1.64 of a
// metre multiplies that count by 1.64 and rounds.
TEST(TruckPositions, CountCoversTheBridgeAndTheTruckPlusOneEmptyPosition) {
    struct Case {
        std::vector<float> jointX;
        std::vector<float> spacings;
        float positionsPerUnit;
        int expected;
    };
    // The second count is cut, not rounded (25.622 gives 25), while the scaled third one is
    // rounded (68.88 gives 69).
    const Case cases[] = {
        {{0.0f, 20.0f}, {}, 1.0f, 22},                 // one axle: INT(L + 2)
        {{0.0f, 19.685f}, {3.937f}, 1.0f, 25},         // INT(25.622)
        {{0.0f, 12.0f, 30.0f}, {4.0f, 6.0f}, 1.64f, 69},  // 42 x 1.64 = 68.88
    };
    for (const Case& c : cases) {
        // Supports stand at the two end joints only; the joint at 12 in the third case has none.
        std::vector<int> supports{1, static_cast<int>(c.jointX.size())};
        TruckTestBridge bridge(BridgeLayout{c.jointX, supports, 0});
        std::vector<float> loads(c.spacings.size() + 1, 10.0f);
        const TruckDefinition truck = makeTruck("LR", loads, c.spacings);
        EnvelopeRunParameters parameters;
        parameters.positionsPerUnit = c.positionsPerUnit;
        EXPECT_EQ(countTruckPositions(bridge.model, truck, parameters), c.expected);
    }
}

}  // namespace
}  // namespace bridge
