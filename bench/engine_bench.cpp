// One complete load case of the engine (clear, one point load, member loads,
// support loads, solution, end forces) on beams of 50, 200 and 800 joints.
// The cost must grow linearly with the joints, and a load case must not
// allocate: every global operator new is counted around the timed loop.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/one_load_case.h"
#include "model/units.h"
#include "engine/analysis_engine.h"
#include "tests/support/allocation_counter.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace {

using bridge::Int16;

// A continuous beam in kN and feet: members of 8 to 12 ft, a support every
// fifth joint and at both ends, a spring at one support, one hinge.
void buildBeam(int joints, bridge::BridgeModel& model, bridge::MembersFile& members) {
    model.jointCount = static_cast<Int16>(joints);
    bridge::setDerivedCounts(model);
    model.elasticModulus = 2.787e6f;
    model.jointX.resize(joints);
    model.nodalInertia.resize(joints, bridge::kFt4PerM4);
    model.supportFlag.resize(joints);
    model.springFlag.resize(joints);
    model.springStiffness.resize(model.dofCount);
    for (int j = 2; j <= joints; ++j) {
        model.jointX(j) = model.jointX(j - 1) + 8.0f + static_cast<float>(j % 5);
    }
    for (int j = 1; j <= joints; j += 5) model.supportFlag(j) = 1;
    model.supportFlag(joints) = 1;
    model.springCount = 1;
    model.springFlag(6) = 1;
    model.springStiffness(2 * 6 - 1) = 3.0e5f;
    model.hingeCount = 1;
    model.hingeMember.resize(1, 8);
    model.hingeRatio.resize(1, 0.25f);
    for (int m = 1; m <= model.memberCount; ++m) {
        members.set(m, bridge::MemberRecord{static_cast<Int16>(m), static_cast<Int16>(m + 1),
                                              bridge::kFt4PerM4, model.jointX(m + 1) - model.jointX(m)});
    }
}

void BM_LoadCase(benchmark::State& state) {
    const int joints = static_cast<int>(state.range(0));
    bridge::BridgeModel model;
    bridge::MembersFile members;
    buildBeam(joints, model, members);
    bridge::AnalysisEngine<float> engine(model, members);
    engine.assembleStiffness();
    engine.applySupports();
    engine.factorStiffness();

    int member = 1;
    const long before = bridge::test::allocationCount();
    for (auto _ : state) {
        bridge::bench::runOneLoadCase(engine, member);
        benchmark::DoNotOptimize(engine.results().endMoment(member));
        member = member % model.memberCount + 1;  // the load walks along the beam
    }
    const long allocated = bridge::test::allocationCount() - before;
    state.counters["allocs_per_case"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.SetComplexityN(joints);
    if (allocated != 0) state.SkipWithError("a load case allocated memory");
}

BENCHMARK(BM_LoadCase)->Arg(50)->Arg(200)->Arg(800)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
