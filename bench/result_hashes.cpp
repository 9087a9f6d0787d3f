// Hashes of every result bit the analyses compute, to show that a change
// meant to keep the results leaves every bit of them as it was. Run by hand,
// through compare_result_hashes.sh, against two builds:
//
//   result_hashes inputs DIR [bridges] [seed]
//       writes DIR/random_NNN.dat (ORVALDA1 with every analysis of ORVALDA2)
//       and DIR/random_NNN_c.dat (ORVALDB) for that many random bridges
//   result_hashes hash FILE...
//       reads each input data file (in ORVALDB's layout when its counts line
//       holds four counts) as the programs read it and prints, per file and
//       per real type, a hash of every bit of: the precision guard's
//       estimate; the factorised stiffness; every truck position record
//       (moments, shears, reactions, and the concurrent values in a second
//       pass) and the envelopes and report of each truck; and the engine
//       results (displacements, end forces, reactions) of random load cases
//       of every load source: concentrated and uniform member loads from
//       each uniform load source and joint loads; lane loading's spans,
//       point, region and joint loads; the dead load with partial uniform
//       and concentrated loads; prestressing; settlement. The load cases are
//       drawn from the file's own bytes, so both builds draw the same.
//
// The program uses only what stays put while the code is rearranged: the
// programs' own readers, the analyses' entry points and the engine's
// calling order. Where a header moved, __has_include picks the one the tree
// has.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "common/run_stop.h"
#include "engine/analysis_engine.h"
#if __has_include("engine/precision_policy.h")
#include "engine/precision_policy.h"
#else
#include "engine/precision_guard.h"
#endif
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"
#include "model/reading_style.h"
#include "programb/dead_load.h"
#include "programb/lane/lane_geometry.h"
#include "programb/lane/lane_solve.h"
#include "programb/prestress.h"
#include "programb/program_b_counts.h"
#include "programb/settlement.h"
#include "programb/unit_conversion.h"
#include "programc/program_c.h"
#include "tests/support/random_bridges.h"
#include "truck/memory_position_store.h"
#include "truck/truck_analysis.h"

namespace {

using namespace bridge;

// FNV-1a, 64 bits, over the bytes of every value.
class Hash {
public:
    void bytes(const void* data, std::size_t count) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    template <class T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    template <class T>
    void table(const Table1<T>& t) {
        value(t.size());
        for (int i = 1; i <= t.size(); ++i) value(t(i));
    }
    template <class T>
    void table(const Table2<T>& t) {
        value(t.rows());
        value(t.cols());
        for (int i = 1; i <= t.rows(); ++i) {
            for (int j = 1; j <= t.cols(); ++j) value(t(i, j));
        }
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// One hash per load source, and how many records went into it.
struct SourceHash {
    std::string name;
    Hash hash;
    long records = 0;
};

class Hashes {
public:
    SourceHash& source(const std::string& name) {
        for (SourceHash& s : sources_) {
            if (s.name == name) return s;
        }
        sources_.push_back(SourceHash{name, Hash(), 0});
        return sources_.back();
    }
    template <class Real>
    void results(const std::string& name, const EngineResults<Real>& r) {
        SourceHash& s = source(name);
        s.hash.table(r.displacement);
        s.hash.table(r.startShear);
        s.hash.table(r.startMoment);
        s.hash.table(r.endShear);
        s.hash.table(r.endMoment);
        s.hash.table(r.jointReaction);
        ++s.records;
    }
    void note(const std::string& name, const std::string& what) {
        SourceHash& s = source(name);
        s.hash.text(what);
        ++s.records;
    }
    long records() const {
        long n = 0;
        for (const SourceHash& s : sources_) n += s.records;
        return n;
    }
    void print(std::FILE* out, const std::string& file, const std::string& type) const {
        for (const SourceHash& s : sources_) {
            std::fprintf(out, "%s %s %-22s %6ld %016llx\n", file.c_str(), type.c_str(), s.name.c_str(), s.records,
                         static_cast<unsigned long long>(s.hash.result()));
        }
    }

private:
    std::vector<SourceHash> sources_;
};

// The positions' records hashed on their way into the memory store.
template <class Store>
class HashingStore : public Store {
public:
    explicit HashingStore(SourceHash& hash) : hash_(hash) {}
    void store(int position, const PositionRecord& record) override {
        Hash& h = hash_.hash;
        h.value(position);
        h.table(record.moments);
        h.table(record.shears);
        h.table(record.reactions);
        if (this->takesConcurrentValues()) {
            h.table(record.shearLeftOfPoint);
            h.table(record.shearRightOfPoint);
            h.table(record.momentAtShearPoint);
        }
        ++hash_.records;
        Store::store(position, record);
    }
    void findEnvelopes(TruckEnvelope& envelope) override {
        Store::findEnvelopes(envelope);
        Hash& h = hash_.hash;
        for (const Table1<EnvelopeEntry>* t : {&envelope.momentEnvelope, &envelope.shearEnvelope,
                                               &envelope.reactionEnvelope}) {
            for (int i = 1; i <= t->size(); ++i) {
                const EnvelopeEntry& e = (*t)(i);
                h.value(e.maxValue);
                h.value(e.maxPosition);
                h.value(e.minValue);
                h.value(e.minPosition);
            }
        }
        ++hash_.records;
    }

private:
    SourceHash& hash_;
};

bool isProgramCFile(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {}
    int commas = 0;
    for (char c : line) commas += c == ',';
    return commas == 3;
}

// The bridge as the program reads it, the input channel left at the first truck.
struct ReadBridge {
    BridgeModel model;
    MembersFile members;
    InputChannel input;
    ReportChannel report;
};

void readBridge(const std::string& name, const std::string& text, bool programC, ReadBridge& b) {
    b.input.openText(name, text);
    b.report.openMemory();
    ModelReading reading{.input = b.input,
                         .report = b.report,
                         .members = b.members,
                         .model = b.model,
                         .inputFileName = name,
                         .date = "01-01-2000",
                         .style = programC ? programCReading() : ModelReadingStyle{}};
    readBridgeModel(reading);
}

// The steps of the engine's calling order, as they stand in both trees.
template <class Real>
bool setUp(AnalysisEngine<Real>& engine) {
    engine.assembleStiffness();
    engine.applySupports();
    try {
        engine.factorStiffness();
    } catch (const PivotNotPositive&) {
        return false;
    }
    return true;
}

template <class Real>
void solveFilledCase(AnalysisEngine<Real>& engine) {
    engine.addMemberLoads();
    engine.zeroSupportLoads();
    engine.solveDisplacements();
    engine.computeEndForces();
}

// Load cases straight through the engine: each uniform load source with
// concentrated loads, and joint loads alone.
template <class Real>
void hashEngineCases(AnalysisEngine<Real>& engine, const BridgeModel& model, const MembersFile& members,
                     test::Draw& r, Hashes& hashes) {
    const int m = model.memberCount;
    for (int source = 0; source <= 2; ++source) {
        for (int round = 0; round < 3; ++round) {
            engine.clearLoadCase();
            LoadCase<Real>& lc = engine.loadCase;
            lc.uniformLoadSource = static_cast<Int16>(source);
            lc.uniformIntensity = static_cast<Real>(r.uniform(0.5, 20.0));
            for (int k = r.integer(0, std::min(8, kLoadTableRows)); k > 0; --k) {
                const int member = r.integer(1, m);
                const int row = ++lc.concLoadCount;
                lc.concLoadTable(row, 1) = static_cast<Real>(member);
                lc.concLoadTable(row, 2) = static_cast<Real>(r.uniform(-200.0, 50.0));
                lc.concLoadTable(row, 3) = static_cast<Real>(members.read(member).length * r.uniform(0.0, 1.0));
            }
            for (int k = r.integer(1, std::min(8, m)); k > 0; --k) {
                const int member = r.integer(1, m);
                const int row = ++lc.uniformLoadCount;
                lc.loadedMembers(row) = static_cast<Int16>(member);
                const Real length = static_cast<Real>(members.read(member).length);
                const Real a = static_cast<Real>(r.uniform(0.0, 0.5)) * length;
                lc.uniformLoadTable(row, 1) = static_cast<Real>(member);
                lc.uniformLoadTable(row, 2) = static_cast<Real>(r.uniform(-30.0, 10.0));
                lc.uniformLoadTable(row, 3) = a;
                lc.uniformLoadTable(row, 4) = a + static_cast<Real>(r.uniform(0.0, 1.0)) * (length - a);
            }
            for (int k = r.integer(0, 3); k > 0; --k) {
                engine.loadVector(r.integer(1, model.dofCount)) = static_cast<Real>(r.uniform(-100.0, 100.0));
            }
            solveFilledCase(engine);
            hashes.results("engine source " + std::to_string(source), engine.results());
        }
    }
}

template <class Real>
void hashLane(AnalysisEngine<Real>& engine, const BridgeModel& model, const MembersFile& members, test::Draw& r,
              Hashes& hashes) {
    const LaneGeometry<Real> geometry(model, members);
    LaneSolver<Real> solver(engine, geometry);
    solver.setLaneIntensity(static_cast<Real>(r.uniform(1.0, 5.0)));
    const int spans = geometry.spanCount();
    SpanList list(spans);
    for (int first = 1; first <= std::min(spans, 2); ++first) {
        for (const SpanLoad load : {SpanLoad::unit, SpanLoad::lane}) {
            list.clear();
            list.addEverySecond(first, spans);
            solver.solveSpansLoaded(list, load);
            hashes.results("lane spans", solver.results());
        }
    }
    for (int s = 1; s <= spans; ++s) {
        const LaneSpan<Real>& span = geometry.span(s);
        const Real a = static_cast<Real>(r.uniform(0.0, 1.0)) * span.length;
        solver.solvePointLoad(placeInSpan(geometry, s, a), static_cast<Real>(-r.uniform(1.0, 100.0)));
        hashes.results("lane point", solver.results());
        const Real start = static_cast<Real>(r.uniform(0.0, 0.4)) * span.length;
        const Real end = start + static_cast<Real>(r.uniform(0.1, 0.6)) * span.length;
        const NegativeRegion<Real> region = negativeRegionOf(geometry, s, start, end);
        if (region.side != RegionSide::none && region.crossingJoint > span.firstJoint &&
            region.crossingJoint <= span.lastJoint) {
            solver.solveRegionLoad(region, s, r.chance(0.5) ? Real(1) : Real(-1));
            hashes.results("lane region", solver.results());
        }
        solver.solveJointLoad(r.integer(span.firstJoint, span.lastJoint), static_cast<Real>(-r.uniform(1.0, 50.0)));
        hashes.results("lane joint", solver.results());
    }
}

DeadLoadSection drawDeadLoad(const BridgeModel& model, const MembersFile& members, test::Draw& r) {
    DeadLoadSection section;
    section.uniformLoad = static_cast<float>(r.uniform(0.0, 100.0));
    for (int k = r.integer(0, 3); k > 0; --k) {
        section.jointLoads.push_back({static_cast<Int16>(r.integer(1, model.jointCount)),
                                      static_cast<float>(r.uniform(-50.0, 200.0))});
    }
    for (int k = r.integer(0, 4); k > 0; --k) {
        const int m = r.integer(1, model.memberCount);
        const float length = members.read(m).length;
        section.concentratedLoads.push_back(
            {static_cast<Int16>(m), static_cast<float>(r.uniform(-20.0, 300.0)), length * static_cast<float>(r.uniform(0.0, 1.0))});
    }
    for (int k = r.integer(0, 4); k > 0 && model.memberCount + static_cast<int>(section.partialUniformLoads.size()) < kLoadTableRows; --k) {
        const int m = r.integer(1, model.memberCount);
        const float length = members.read(m).length;
        const float a = length * static_cast<float>(r.uniform(0.0, 0.6));
        section.partialUniformLoads.push_back({static_cast<Int16>(m), static_cast<float>(r.uniform(-5.0, 40.0)), a,
                                               a + (length - a) * static_cast<float>(r.uniform(0.0, 1.0))});
    }
    section.memberLoadCount =
        static_cast<Int16>(section.concentratedLoads.size() + section.partialUniformLoads.size());
    return section;
}

// Program B's analyses in metres, on its own copy of the model.
template <class Real>
void hashMetricAnalyses(const std::string& name, const std::string& text, test::Draw& r, Hashes& hashes) {
    ReadBridge b;
    readBridge(name, text, false, b);
    BridgeModel& model = b.model;
    convertToMetric(model, b.members);
    AnalysisEngine<Real> engine(model, b.members);
    if (!setUp(engine)) {
        hashes.note("metric set-up", "no factor");
        return;
    }
    hashes.source("metric stiffness").hash.table(engine.stiffness);
    if (model.memberCount < kLoadTableRows) {
        const DeadLoadSection section = drawDeadLoad(model, b.members, r);
        solveDeadLoad(engine, model, b.members, section);
        hashes.results("dead load", engine.results());
    }
    if (model.hingeCount == 0 && model.spanCount >= 2) {
        Table1<float> primary(model.jointCount);
        for (int j = 2; j < model.jointCount; ++j) primary(j) = static_cast<float>(r.uniform(-400.0, 300.0));
        const ProgramBCounts counts = deriveProgramBCounts(model);
        try {
            const PrestressMoments<Real> moments = computeSecondaryMoments(engine, model, counts, primary);
            SourceHash& s = hashes.source("prestress");
            s.hash.table(moments.secondary);
            ++s.records;
            hashes.results("prestress engine", engine.results());
        } catch (const PivotNotPositive&) {
            hashes.note("prestress", "no factor");
        }
    }
    if (model.supportCount == 0) return;
    std::vector<Settlement> settlements;
    for (int k = r.integer(1, 2); k > 0; --k) {
        int joint = r.integer(1, model.jointCount);
        while (model.supportFlag(joint) == 0) joint = joint % model.jointCount + 1;
        settlements.push_back({static_cast<Int16>(joint), static_cast<float>(r.uniform(-0.03, 0.01)), 0});
    }
    dropSpringsAtSettlements(model, settlements);
    try {
        solveSettlement(engine, model, settlements);
        hashes.results("settlement", engine.results());
    } catch (const PivotNotPositive&) {
        hashes.note("settlement", "no factor");
    }
}

// Every truck of the file through a store that hashes each record; the
// second pass takes the concurrent values too.
template <class Real, class Store>
void hashTrucks(const std::string& name, const std::string& text, bool programC, const std::string& source,
                Hashes& hashes) {
    ReadBridge b;
    readBridge(name, text, programC, b);
    AnalysisEngine<Real> engine(b.model, b.members);
    if (!setUp(engine)) return;
    HashingStore<Store> store(hashes.source(source));
    Console console;
    const TruckLoadingStyle style = programC ? britishLoading() : TruckLoadingStyle{};
    runTruckAnalysis(b.model, engine, style, store, b.input, b.report, console);
    hashes.source("truck reports").hash.text(b.report.text());
}

template <class Real>
void hashFile(const std::string& name, const std::string& text, bool programC, std::FILE* out) {
    Hashes hashes;
    const char* type = sizeof(Real) == 4 ? "float " : "double";
    // Every draw follows from the file's bytes.
    Hash seed;
    seed.text(text);
    test::Draw r{std::mt19937(static_cast<unsigned>(seed.result()))};
    try {
        ReadBridge b;
        readBridge(name, text, programC, b);
        AnalysisEngine<Real> engine(b.model, b.members);
        if (!setUp(engine)) {
            hashes.note("set-up", "no factor");
        } else {
            hashes.source("stiffness").hash.table(engine.stiffness);
            hashEngineCases(engine, b.model, b.members, r, hashes);
            hashTrucks<Real, MemoryPositionStore>(name, text, programC, "truck records", hashes);
            hashTrucks<Real, ConcurrentMemoryPositionStore>(name, text, programC, "truck concurrent", hashes);
            if (!programC) {
                // Lane loading solves through the stiffness in feet.
                hashLane(engine, b.model, b.members, r, hashes);
                hashMetricAnalyses<Real>(name, text, r, hashes);
            }
        }
    } catch (const RunStop& stop) {
        hashes.note("stop", stop.what());
    } catch (const std::exception& fault) {
        hashes.note("fault", fault.what());
    }
    hashes.print(out, name, type);
    std::fprintf(out, "%s %s records %ld\n", name.c_str(), type, hashes.records());
}

void hashGuard(const std::string& name, const std::string& text, bool programC, std::FILE* out) {
    std::string outcome;
    try {
        ReadBridge b;
        readBridge(name, text, programC, b);
        const PrecisionCheck check = checkSinglePrecision(b.model, b.members);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &check.estimate, sizeof bits);
        char line[96];
        std::snprintf(line, sizeof line, "%s %016llx%s%s", check.realType == RealType::kDouble ? "double" : "single",
                      static_cast<unsigned long long>(bits), check.singlePivotFailed ? " no-factor" : "",
                      check.singleOverflowed ? " overflow" : "");
        outcome = line;
    } catch (const RunStop& stop) {
        outcome = std::string("stop: ") + stop.what();
    }
    std::fprintf(out, "%s guard %s\n", name.c_str(), outcome.c_str());
}

int writeInputs(const std::string& dir, int count, unsigned seed) {
    test::Draw r{std::mt19937(seed)};
    test::RandomBridgeOptions options;
    options.mostIntermediatePoints = 9;
    options.hinges = true;
    // The dead load holds one row per member in a table of 90.
    options.mostTroublesomeMembers = 15;
    options.mostLongSpanMembers = 40;
    for (int i = 1; i <= count; ++i) {
        const test::RandomBridge d = test::randomBridge(r, options);
        if (d.x.size() > 80) {
            --i;
            continue;
        }
        char base[64];
        std::snprintf(base, sizeof base, "%s/random_%03d", dir.c_str(), i);
        std::ofstream(std::string(base) + ".dat") << test::programAFile(r, d);
        std::ofstream(std::string(base) + "_c.dat") << test::programCFile(r, d);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "inputs" && argc >= 3) {
        return writeInputs(argv[2], argc > 3 ? std::atoi(argv[3]) : 300,
                           argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 2026u);
    }
    if (mode != "hash") {
        std::fprintf(stderr, "usage: result_hashes inputs DIR [bridges] [seed] | result_hashes hash FILE...\n");
        return 2;
    }
    // The truck runs write their progress on the console: keep it off the hashes.
    const int table = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::FILE* out = fdopen(table, "w");
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = argv[i];
        const bool programC = isProgramCFile(text.str());
        hashGuard(name, text.str(), programC, out);
        hashFile<float>(name, text.str(), programC, out);
        hashFile<double>(name, text.str(), programC, out);
    }
    std::fclose(out);
    return 0;
}
