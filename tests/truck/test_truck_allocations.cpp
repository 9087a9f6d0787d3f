// The envelope sizes its tables once per truck: a longer bridge (ten times
// the positions) costs not one allocation more.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/console.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"

namespace {
std::atomic<long> allocationCount{0};
// Out of line, so that an inlined operator new is not paired with this free.
[[gnu::noinline]] void releaseBlock(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { releaseBlock(p); }
void operator delete[](void* p) noexcept { releaseBlock(p); }
void operator delete(void* p, std::size_t) noexcept { releaseBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { releaseBlock(p); }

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
    const long before = allocationCount.load();
    runTruckEnvelope(bridge.model, bridge.engine, truck, EnvelopeRunParameters{}, store, console,
                     envelope);
    const long after = allocationCount.load();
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
