// The envelope sizes its tables once per truck: a longer bridge (ten times
// the positions) costs not one allocation more.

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

long allocationsOfOneEnvelope(float length) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, length / 2.0f, length}, {1, 2, 3}, 3});
    const TruckDefinition truck = makeTruck("LR", {100, 50, 50}, {4, 6});
    MemoryPositionStore store;
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    Console console;
    testing::internal::CaptureStdout();
    const long before = bridge::test::allocationCount();
    runTruckEnvelope(bridge.model, bridge.engine, truck, EnvelopeRunParameters{}, store, console,
                     envelope);
    const long after = bridge::test::allocationCount();
    testing::internal::GetCapturedStdout();
    return after - before;
}

TEST(TruckEnvelopeAllocations, NothingIsAllocatedPerPosition) {
    const long shortBridge = allocationsOfOneEnvelope(20.0f);   // 32 positions
    const long longBridge = allocationsOfOneEnvelope(200.0f);   // 212 positions
    EXPECT_EQ(shortBridge, longBridge);
    EXPECT_LT(shortBridge, 20);
}

}  // namespace
}  // namespace bridge
