// Program C's scratch files: what they hold while the truck runs, and the
// extremes read back from them. Lengths in m, loads in kN.
//
// Simple span l with P at a: R1 = P (l - a) / l, R2 = P a / l, moment at x
// (x <= a) P x (l - a) / l.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/run_stop.h"
#include "programc/program_c.h"
#include "programc/scratch_position_store.h"
#include "truck/memory_position_store.h"
#include "tests/support/allocation_counter.h"
#include "tests/truck/truck_test_bridge.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;
using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

const std::vector<std::string> kScratchFiles = {kMomentFileName, kShearFileName,
                                                kReactionFileName};

// Each test runs in a folder of its own: the scratch files have fixed names.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = ::testing::TempDir() + "scratch_store_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static bool anyScratchFileLeft() {
        for (const std::string& name : kScratchFiles) {
            if (fs::exists(name)) return true;
        }
        return false;
    }

private:
    fs::path previous_;
    fs::path folder_;
};

std::string fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Value k (from 1) of record p, decoded here from the bytes, least
// significant first.
float valueAt(const std::string& bytes, int valuesPerRecord, int p, int k) {
    const std::size_t at = (static_cast<std::size_t>(p - 1) * valuesPerRecord + (k - 1)) * 4;
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes.at(at + i));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A store that looks at its files once the last position is written, before
// it reads them back.
class InspectedStore : public ScratchPositionStore {
public:
    using ScratchPositionStore::ScratchPositionStore;
    void findEnvelopes(TruckEnvelope& envelope) override {
        finishWriting();
        for (const std::string& name : kScratchFiles) written.push_back(fileBytes(name));
        if (beforeReading) beforeReading();
        ScratchPositionStore::findEnvelopes(envelope);
    }
    std::vector<std::string> written;  // moments, shears, reactions
    void (*beforeReading)() = nullptr;
};

// A 30 m simple span with a joint 0.5 m from its left end, crossed by a
// 10 m truck: 100 kN in front, 10 kN behind.
struct ThirtyMetreRun {
    TruckTestBridge bridge{BridgeLayout{{0.0f, 0.5f, 30.0f}, {1, 3}, 0}};
    TruckDefinition truck = makeTruck("LR", {100, 10}, {10});
    Console console;
    InspectedStore store{console};
    TruckEnvelope envelope;

    std::string run() {
        sizeTruckEnvelope(bridge.model, envelope);
        store.open(".");
        testing::internal::CaptureStdout();
        runTruckEnvelope(bridge.model, bridge.engine, truck, britishLoading().run, store, console,
                         envelope);
        console.flush();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(ScratchFolder, FilesHoldOneRecordPerPositionWhileTheTruckRuns) {
    // Files of an earlier run, longer than this run's: emptied, not read.
    for (const std::string& name : kScratchFiles) {
        std::ofstream(name, std::ios::binary) << std::string(100000, '\x7f');
    }
    ThirtyMetreRun r;
    const std::string console = r.run();
    ASSERT_EQ(r.store.written.size(), 3u);
    const std::string& moments = r.store.written[0];
    const std::string& shears = r.store.written[1];
    const std::string& reactions = r.store.written[2];

    // INT(30 + 10 + 2) x 1.64 = 68.88: 69 positions. Three moment points
    // (the joints), three shear points (joint 1, joint 2, joint 3), two
    // supports; 4 bytes a value, nothing else in the files.
    EXPECT_EQ(moments.size(), 69u * 3 * 4);
    EXPECT_EQ(shears.size(), 69u * 3 * 4);
    EXPECT_EQ(reactions.size(), 69u * 2 * 4);
    EXPECT_EQ(console, "\nmoving truck load\n\nDISTANCE FROM LEFT 25  50 "
                       "\n\n      finding max. & min. moments "
                       "\n\n      finding max. & min. shears "
                       "\n\n      finding reactions ");

    // Position 1: the front axle on joint 1, carried there by the support.
    EXPECT_FLOAT_EQ(valueAt(reactions, 2, 1, 1), 100.0f);
    EXPECT_FLOAT_EQ(valueAt(reactions, 2, 1, 2), 0.0f);
    EXPECT_FLOAT_EQ(valueAt(shears, 3, 1, 1), 100.0f);  // the load at the start of member 1
    // Position 2: the front axle at a = 1/1.64 m, just right of joint 2:
    // R1 = 100 (30 - a) / 30, R2 = 100 a / 30, M(0.5) = 100 x 0.5 (30 - a) / 30.
    // Single precision on members of 0.5 and 29.5 m: within 0.01.
    const double a = 1.0 / 1.64;
    EXPECT_NEAR(valueAt(reactions, 2, 2, 1), 100.0 * (30.0 - a) / 30.0, 0.01);
    EXPECT_NEAR(valueAt(reactions, 2, 2, 2), 100.0 * a / 30.0, 0.01);
    EXPECT_NEAR(valueAt(moments, 3, 2, 2), 50.0 * (30.0 - a) / 30.0, 0.01);
    EXPECT_NEAR(valueAt(shears, 3, 2, 2), 100.0 * (30.0 - a) / 30.0, 0.01);  // right of joint 2
    EXPECT_NEAR(valueAt(shears, 3, 2, 3), -100.0 * a / 30.0, 0.01);         // left of joint 3
    // Position 66: the front axle off the bridge, the rear one at b = 65/1.64 - 10.
    const double b = 65.0 / 1.64 - 10.0;
    EXPECT_NEAR(valueAt(reactions, 2, 66, 1), 10.0 * (30.0 - b) / 30.0, 0.01);
    EXPECT_NEAR(valueAt(reactions, 2, 66, 2), 10.0 * b / 30.0, 0.01);
    // Positions 67 to 69: no axle on the bridge.
    for (int p = 67; p <= 69; ++p) {
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(valueAt(moments, 3, p, k), 0.0f);
            EXPECT_EQ(valueAt(shears, 3, p, k), 0.0f);
        }
        for (int k = 1; k <= 2; ++k) EXPECT_EQ(valueAt(reactions, 2, p, k), 0.0f);
    }

    // Read back: the moment at joint 2 peaks at position 2, the reaction at
    // joint 1 first falls to 0 at position 67, positions in metres.
    const EnvelopeEntry& moment = r.envelope.momentEnvelope(2);
    EXPECT_NEAR(moment.maxValue, 50.0 * (30.0 - a) / 30.0, 0.01);
    EXPECT_FLOAT_EQ(moment.maxPosition, 1.0f / 1.64f);
    const EnvelopeEntry& reaction = r.envelope.reactionEnvelope(1);
    EXPECT_FLOAT_EQ(reaction.maxValue, 100.0f);
    EXPECT_EQ(reaction.maxPosition, 0.0f);
    EXPECT_EQ(reaction.minValue, 0.0f);
    EXPECT_FLOAT_EQ(reaction.minPosition, 66.0f / 1.64f);

    r.store.closeAndDelete();
    EXPECT_FALSE(anyScratchFileLeft());
}

// The search of the files point by point: for each point, a pass over all
// positions for the maximum (replaced only by a strictly greater value) and
// another for the minimum.
EnvelopeEntry searchPoint(const std::vector<std::vector<float>>& rows, int k,
                          const EnvelopeRunParameters& parameters) {
    EnvelopeEntry entry;
    const int n = static_cast<int>(rows.size());
    entry.maxValue = rows[0][k - 1];
    entry.maxPosition = truckPosition(1, parameters);
    for (int p = 1; p <= n; ++p) {
        if (rows[p - 1][k - 1] > entry.maxValue) {
            entry.maxValue = rows[p - 1][k - 1];
            entry.maxPosition = truckPosition(p, parameters);
        }
    }
    entry.minValue = rows[0][k - 1];
    entry.minPosition = truckPosition(1, parameters);
    for (int p = 1; p <= n; ++p) {
        if (rows[p - 1][k - 1] < entry.minValue) {
            entry.minValue = rows[p - 1][k - 1];
            entry.minPosition = truckPosition(p, parameters);
        }
    }
    return entry;
}

TEST_F(ScratchFolder, OnePassGivesTheExtremesOfThePointByPointSearch) {
    // Few distinct values, so that equal extremes recur at many positions,
    // and both zeros.
    const float levels[] = {-2.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f, 0.5f};
    const int positions = 300;
    const int sizes[3] = {7, 5, 3};
    std::vector<std::vector<float>> rows[3];
    Console console;
    ScratchPositionStore store(console);
    store.open(".");
    PositionRecord record;
    record.moments.resize(sizes[0]);
    record.shears.resize(sizes[1]);
    record.reactions.resize(sizes[2]);
    const EnvelopeRunParameters parameters = britishLoading().run;
    store.begin(positions, record, parameters);
    unsigned seed = 12345;
    Table1<float>* tables[3] = {&record.moments, &record.shears, &record.reactions};
    for (int p = 1; p <= positions; ++p) {
        for (int f = 0; f < 3; ++f) {
            std::vector<float> row;
            for (int k = 1; k <= sizes[f]; ++k) {
                seed = seed * 1103515245u + 12345u;
                (*tables[f])(k) = levels[(seed >> 16) % 7];
                row.push_back((*tables[f])(k));
            }
            rows[f].push_back(row);
        }
        store.store(p, record);
    }
    TruckEnvelope envelope;
    envelope.momentEnvelope.resize(sizes[0]);
    envelope.shearEnvelope.resize(sizes[1]);
    envelope.reactionEnvelope.resize(sizes[2]);
    testing::internal::CaptureStdout();
    store.findEnvelopes(envelope);
    testing::internal::GetCapturedStdout();
    const Table1<EnvelopeEntry>* found[3] = {&envelope.momentEnvelope, &envelope.shearEnvelope,
                                             &envelope.reactionEnvelope};
    for (int f = 0; f < 3; ++f) {
        for (int k = 1; k <= sizes[f]; ++k) {
            const EnvelopeEntry expected = searchPoint(rows[f], k, parameters);
            const EnvelopeEntry& got = (*found[f])(k);
            SCOPED_TRACE("file " + std::to_string(f) + " point " + std::to_string(k));
            EXPECT_EQ(std::signbit(got.maxValue), std::signbit(expected.maxValue));
            EXPECT_EQ(got.maxValue, expected.maxValue);
            EXPECT_EQ(got.maxPosition, expected.maxPosition);
            EXPECT_EQ(std::signbit(got.minValue), std::signbit(expected.minValue));
            EXPECT_EQ(got.minValue, expected.minValue);
            EXPECT_EQ(got.minPosition, expected.minPosition);
        }
    }
}

// The position of the first extreme of point k, 1.. (the point-by-point search).
int firstExtremeAt(const std::vector<std::vector<float>>& rows, int k, bool maximum) {
    int at = 1;
    for (int p = 2; p <= static_cast<int>(rows.size()); ++p) {
        const float value = rows[p - 1][k - 1];
        const float best = rows[at - 1][k - 1];
        if (maximum ? value > best : value < best) at = p;
    }
    return at;
}

// A batch run's results: both stores, fed the same positions, keep with
// every extreme the concurrent values of the position where the point-by-
// point search finds it first, ties included; the fourth file goes with
// the others.
TEST_F(ScratchFolder, BothStoresTakeTheConcurrentValuesOfEachExtremesFirstPosition) {
    const float levels[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    const int positions = 200;
    const int points = 6, shearPoints = 4, supports = 3;
    PositionRecord record;
    record.moments.resize(points);
    record.shears.resize(shearPoints);
    record.reactions.resize(supports);
    record.shearLeftOfPoint.resize(points);
    record.shearRightOfPoint.resize(points);
    record.momentAtShearPoint.resize(shearPoints);
    const EnvelopeRunParameters& parameters = britishLoading().run;
    Console console;
    ConcurrentMemoryPositionStore memory;
    ConcurrentScratchPositionStore scratch(console);
    scratch.open(".");
    memory.begin(positions, record, parameters);
    scratch.begin(positions, record, parameters);
    std::vector<std::vector<float>> moments, shears, reactions;
    unsigned seed = 2024;
    const auto level = [&] {
        seed = seed * 1103515245u + 12345u;
        return levels[(seed >> 16) % 5];
    };
    for (int p = 1; p <= positions; ++p) {
        for (int k = 1; k <= points; ++k) {
            record.moments(k) = level();
            // Values that name their position and point.
            record.shearLeftOfPoint(k) = static_cast<float>(p) + 0.01f * static_cast<float>(k);
            record.shearRightOfPoint(k) = -record.shearLeftOfPoint(k);
        }
        for (int k = 1; k <= shearPoints; ++k) {
            record.shears(k) = level();
            record.momentAtShearPoint(k) = static_cast<float>(1000 * p + k);
        }
        for (int k = 1; k <= supports; ++k) record.reactions(k) = level() + static_cast<float>(p) * 1e-3f;
        const auto row = [](const Table1<float>& values) {
            std::vector<float> copy;
            for (int k = 1; k <= values.size(); ++k) copy.push_back(values(k));
            return copy;
        };
        moments.push_back(row(record.moments));
        shears.push_back(row(record.shears));
        reactions.push_back(row(record.reactions));
        memory.store(p, record);
        scratch.store(p, record);
    }
    TruckEnvelope fromMemory;
    TruckEnvelope fromFiles;
    for (TruckEnvelope* e : {&fromMemory, &fromFiles}) {
        e->momentEnvelope.resize(points);
        e->shearEnvelope.resize(shearPoints);
        e->reactionEnvelope.resize(supports);
    }
    memory.findEnvelopes(fromMemory);
    testing::internal::CaptureStdout();
    scratch.findEnvelopes(fromFiles);
    testing::internal::GetCapturedStdout();
    for (const TruckEnvelope* e : {&fromMemory, &fromFiles}) {
        SCOPED_TRACE(e == &fromMemory ? "memory" : "scratch files");
        const ConcurrentValues& c = e->concurrent;
        for (int k = 1; k <= points; ++k) {
            const int pMax = firstExtremeAt(moments, k, true);
            const int pMin = firstExtremeAt(moments, k, false);
            EXPECT_EQ(c.atMaxMoment(k).left, static_cast<float>(pMax) + 0.01f * static_cast<float>(k));
            EXPECT_EQ(c.atMaxMoment(k).right, -c.atMaxMoment(k).left);
            EXPECT_EQ(c.atMinMoment(k).left, static_cast<float>(pMin) + 0.01f * static_cast<float>(k));
        }
        for (int k = 1; k <= shearPoints; ++k) {
            EXPECT_EQ(c.momentAtMaxShear(k), static_cast<float>(1000 * firstExtremeAt(shears, k, true) + k));
            EXPECT_EQ(c.momentAtMinShear(k), static_cast<float>(1000 * firstExtremeAt(shears, k, false) + k));
        }
        for (int k = 1; k <= supports; ++k) {
            const int pMax = firstExtremeAt(reactions, k, true);
            const int pMin = firstExtremeAt(reactions, k, false);
            for (int i = 1; i <= supports; ++i) {
                EXPECT_EQ(c.reactionsAtMaxReaction(k, i), reactions[pMax - 1][i - 1]);
                EXPECT_EQ(c.reactionsAtMinReaction(k, i), reactions[pMin - 1][i - 1]);
            }
        }
    }
    EXPECT_TRUE(fs::exists(kConcurrentFileName));
    scratch.closeAndDelete();
    EXPECT_FALSE(fs::exists(kConcurrentFileName));
    EXPECT_FALSE(anyScratchFileLeft());
}

test::Allocations allocationsOfOneBritishEnvelope(float length) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, length / 2.0f, length}, {1, 2, 3}, 3});
    const TruckDefinition truck = makeTruck("LR", {100, 50, 50}, {4, 6});
    Console console;
    ScratchPositionStore store(console);
    store.open(".");
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    const EnvelopeRunParameters& parameters = britishLoading().run;
    bridge.engine.clearLoadCases(1);  // the engine's lanes, sized once at its first positions
    testing::internal::CaptureStdout();
    const test::Allocations used = test::allocationsOf([&] {
        runTruckEnvelope(bridge.model, bridge.engine, truck, parameters, store, console, envelope);
    });
    console.flush();
    testing::internal::GetCapturedStdout();
    return used;
}

TEST_F(ScratchFolder, MemoryDoesNotGrowWithThePositions) {
    // Ten times the positions (53 and 336), not one allocation or byte more:
    // one record per file and the extremes of the points are all it holds.
    const test::Allocations shortBridge = allocationsOfOneBritishEnvelope(20.0f);
    const test::Allocations longBridge = allocationsOfOneBritishEnvelope(200.0f);
    EXPECT_EQ(shortBridge.count, longBridge.count);
    EXPECT_EQ(shortBridge.bytes, longBridge.bytes);
    EXPECT_LT(shortBridge.count, 20);
}

TEST_F(ScratchFolder, AFileCutShortStopsTheRunNamingItAndNoScratchFileIsLeft) {
    {
        ThirtyMetreRun r;
        r.store.beforeReading = [] { fs::resize_file(kShearFileName, 100); };
        try {
            r.run();
            FAIL() << "a shear file cut short was read without a stop";
        } catch (const RunStop& stop) {
            testing::internal::GetCapturedStdout();
            EXPECT_NE(std::string(stop.what()).find("scratch file \"./ARSHR$\""), std::string::npos)
                << stop.what();
        }
    }
    EXPECT_FALSE(anyScratchFileLeft());
}

}  // namespace
}  // namespace bridge
