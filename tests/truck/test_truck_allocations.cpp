// The envelope sizes its tables once per truck: a longer bridge (ten times
// the positions) costs not one allocation and not one byte more, so memory
// is bounded by the result points, not by positions x points.

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/console.h"
#include "tests/support/allocation_counter.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"


namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

test::Allocations allocationsOfOneEnvelope(float length) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, length / 2.0f, length}, {1, 2, 3}, 3});
    const TruckDefinition truck = makeTruck("LR", {100, 50, 50}, {4, 6});
    MemoryPositionStore store;
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    Console console;
    // The engine sizes its lanes once, at the first positions it solves;
    // that is the engine's cost, not the run's.
    bridge.engine.clearLoadCases(1);
    testing::internal::CaptureStdout();
    const test::Allocations used = test::allocationsOf([&] {
        runTruckEnvelope(bridge.model, bridge.engine, truck, EnvelopeRunParameters{}, store, console,
                         envelope);
    });
    console.flush();
    testing::internal::GetCapturedStdout();
    return used;
}

TEST(TruckEnvelopeAllocations, NothingIsAllocatedPerPosition) {
    const test::Allocations shortBridge = allocationsOfOneEnvelope(20.0f);   // 32 positions
    const test::Allocations longBridge = allocationsOfOneEnvelope(200.0f);   // 212 positions
    EXPECT_EQ(shortBridge.count, longBridge.count);
    EXPECT_EQ(shortBridge.bytes, longBridge.bytes);
    EXPECT_LT(shortBridge.count, 20);
}

// A model with a truck does not make every engine of it size the lanes of
// positions: program B's engines and the precision check's never solve one.
TEST(TruckEnvelopeAllocations, AnEngineSizesItsLanesOnlyWhenItSolvesPositions) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 10.0f, 20.0f}, {1, 2, 3}, 3});
    bridge.model.truckCount = 1;
    AnalysisEngine<float> engine(bridge.model, bridge.members);
    EXPECT_FALSE(engine.batch.sized());
    engine.clearLoadCases(2);
    EXPECT_TRUE(engine.batch.sized());
}

}  // namespace
}  // namespace bridge
