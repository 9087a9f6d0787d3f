// The whole moving-truck envelope of one truck of 5 axles over a bridge of
// ten 30 m spans (300 m), each span of 10 members, with 9 intermediate
// points per member: every position is one load case through the stored
// factor plus the moments, shears and reactions of every point and their
// envelope. Beside it, one load case of the engine alone on the same model
// (clear, one point load, member loads, support loads, solution, end
// forces), so that the cost per position can be set against it.
//
// Every global operator new is counted: the envelope sizes its tables once
// per truck, so the count per envelope stays the same however many
// positions the truck takes.
//
// The envelope writes its progress on the console (standard output); the
// benchmark figures go to standard error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "common/console.h"
#include "bench/one_load_case.h"
#include "engine/analysis_engine.h"
#include "tests/support/allocation_counter.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"
#include "model/units.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"

namespace {

using namespace bridge;

constexpr int kSpans = 10;
constexpr int kMembersPerSpan = 10;
constexpr float kMemberLength = 3.0f * kFeetPerMetre;  // 3 m in ft

// The model as program A holds it: kN and feet, rigid supports at the span
// ends, constant inertia.
struct BenchBridge {
    BridgeModel model;
    MembersFile members;
    AnalysisEngine<float> engine;

    static BridgeModel makeModel() {
        BridgeModel model;
        const int joints = kSpans * kMembersPerSpan + 1;
        model.jointCount = static_cast<Int16>(joints);
        model.intermediatePoints = 9;
        setDerivedCounts(model);
        model.supportCount = kSpans + 1;
        model.symmetryJoint = model.jointCount;
        model.truckCount = 1;
        model.elasticModulus = 30000.0f * kModulusMpaToKnFt2;
        model.jointX.resize(joints);
        model.nodalInertia.resize(joints, 2.5f * kFt4PerM4);
        model.supportFlag.resize(joints);
        model.springFlag.resize(joints);
        model.springStiffness.resize(2 * joints);
        for (int j = 2; j <= joints; ++j) {
            model.jointX(j) = static_cast<float>(j - 1) * kMemberLength;
        }
        for (int j = 1; j <= joints; j += kMembersPerSpan) model.supportFlag(j) = 1;
        buildSpanTable(model);
        model.totalLength = model.jointX(joints) - model.jointX(1);
        return model;
    }

    BenchBridge() : model(makeModel()), members(), engine(writeRecords(model, members), members) {
        engine.assembleStiffness();
        engine.applySupports();
        engine.factorStiffness();
    }

    static BridgeModel& writeRecords(BridgeModel& model, MembersFile& members) {
        for (int m = 1; m <= model.memberCount; ++m) {
            members.set(m, MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1),
                                          model.nodalInertia(m),
                                          model.jointX(m + 1) - model.jointX(m)});
        }
        return model;
    }
};

// A five-axle truck, loads in kN from axle 1 (the front, moving right),
// spacings 4.3, 4.3, 6 and 1.2 m in ft.
TruckDefinition benchTruck() {
    TruckDefinition truck;
    truck.truckName = "FIVE AXLES";
    truck.directionCode = "LR";
    truck.axleCount = 5;
    const float loads[] = {35.0f, 145.0f, 145.0f, 100.0f, 100.0f};
    const float spacings[] = {4.3f, 4.3f, 6.0f, 1.2f};
    for (int i = 1; i <= 5; ++i) truck.axleLoad(i) = -loads[i - 1];
    for (int i = 4; i >= 1; --i) {
        truck.axleSpacing(i) = spacings[i - 1] * kFeetPerMetre;
        truck.truckLength = truck.truckLength + truck.axleSpacing(i);
    }
    return truck;
}

// Nanoseconds of one load case, timed outside the benchmark loop so that the
// envelope benchmark can state its cost per position against it.
double loadCaseNanoseconds(BenchBridge& bridge) {
    constexpr int kCases = 20000;
    int member = 1;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kCases; ++k) {
        bridge::bench::runOneLoadCase(bridge.engine, member);
        benchmark::DoNotOptimize(bridge.engine.results().endMoment(member));
        member = member % bridge.model.memberCount + 1;
    }
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(stop - start).count() / kCases;
}

void BM_LoadCaseSameModel(benchmark::State& state) {
    BenchBridge bridge;
    int member = 1;
    const long before = bridge::test::allocationCount();
    for (auto _ : state) {
        bridge::bench::runOneLoadCase(bridge.engine, member);
        benchmark::DoNotOptimize(bridge.engine.results().endMoment(member));
        member = member % bridge.model.memberCount + 1;
    }
    const long allocated = bridge::test::allocationCount() - before;
    state.counters["allocs_per_case"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
}

void BM_TruckEnvelope(benchmark::State& state) {
    BenchBridge bridge;
    const TruckDefinition truck = benchTruck();
    const EnvelopeRunParameters parameters;
    const int positions = countTruckPositions(bridge.model, truck, parameters);
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    MemoryPositionStore store;
    Console console;
    const double loadCase = loadCaseNanoseconds(bridge);

    const long before = bridge::test::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runTruckEnvelope(bridge.model, bridge.engine, truck, parameters, store, console, envelope);
        benchmark::DoNotOptimize(envelope.momentEnvelope(1).maxValue);
    }
    const auto stop = std::chrono::steady_clock::now();
    const long allocated = bridge::test::allocationCount() - before;
    const double runs = static_cast<double>(state.iterations());
    const double perPosition =
        std::chrono::duration<double, std::nano>(stop - start).count() / runs / positions;
    state.counters["positions"] = positions;
    state.counters["result_points"] =
        bridge.model.pointCount + bridge.model.shearPointCount + bridge.model.supportCount;
    state.counters["ns_per_position"] = perPosition;
    state.counters["ns_per_load_case"] = loadCase;
    state.counters["position_over_load_case"] = perPosition / loadCase;
    state.counters["allocs_per_envelope"] = static_cast<double>(allocated) / runs;
    state.counters["allocs_per_position"] = static_cast<double>(allocated) / runs / positions;
}

BENCHMARK(BM_LoadCaseSameModel);
BENCHMARK(BM_TruckEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The progress numbers of the envelope would break into the figures.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
