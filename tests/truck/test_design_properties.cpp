// Properties of the design values on bridges drawn at random (hinges,
// springs, overhangs, uneven members; tests/support/random_bridges.h), each
// in the real type the precision guard gives it.
//
// Superposition: a one-axle truck of load P at x gives P times the unit
// load's influence ordinates at x, so at every result point its stepped
// envelope's extremes are P times the extremes of the point's influence
// line over the truck grid (and 0, from the last positions, where the axle
// has left the bridge), and its critical extremes the same over the grid
// and the point's own x (its joint's for a shear point and a support).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "common/console.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "tests/support/random_bridge_model.h"
#include "truck/influence_lines.h"
#include "truck/memory_position_store.h"
#include "truck/shear_points.h"
#include "truck/truck_envelope.h"

namespace bridge {
namespace {

using test::Draw;
using test::RandomBridge;

// Gerber beams among the draws: hinges inside spans of bridges of two spans
// or more.
const test::RandomBridgeOptions kWithHinges{.hinges = true};

// The extremes of P times a line over the grid positions (and 0), then with
// the ordinate at `own` too.
struct ExpectedExtremes {
    double max = 0.0;
    double min = 0.0;
    double criticalMax = 0.0;
    double criticalMin = 0.0;
    double scale = 0.0;  // the largest |P x ordinate| over the line
};

ExpectedExtremes expectedFor(const Table1<Table1<float>>& line, int column, const Table1<float>& positions,
                             const std::set<float>& grid, float own, double load) {
    ExpectedExtremes e;
    for (int k = 1; k <= positions.size(); ++k) {
        const double value = load * line(k)(column);
        e.scale = std::max(e.scale, std::fabs(value));
        if (grid.count(positions(k)) != 0) {
            e.max = std::max(e.max, value);
            e.min = std::min(e.min, value);
        }
    }
    e.criticalMax = e.max;
    e.criticalMin = e.min;
    for (int k = 1; k <= positions.size(); ++k) {
        if (positions(k) != own) continue;
        e.criticalMax = std::max(e.criticalMax, load * line(k)(column));
        e.criticalMin = std::min(e.criticalMin, load * line(k)(column));
    }
    return e;
}

// Round-off is relative to the largest value of the table's kind (a moment
// at a simple support is 0 up to the round-off of the span's moments).
void expectExtremes(const EnvelopeEntry& stepped, const CriticalEntry& critical, const ExpectedExtremes& e,
                    double tolerance, const std::string& what) {
    EXPECT_NEAR(stepped.maxValue, e.max, tolerance) << what << ": stepped maximum";
    EXPECT_NEAR(stepped.minValue, e.min, tolerance) << what << ": stepped minimum";
    EXPECT_NEAR(critical.extremes.maxValue, e.criticalMax, tolerance) << what << ": critical maximum";
    EXPECT_NEAR(critical.extremes.minValue, e.criticalMin, tolerance) << what << ": critical minimum";
    // The critical extremes never fall short of the stepped ones.
    EXPECT_GE(critical.extremes.maxValue, stepped.maxValue) << what;
    EXPECT_LE(critical.extremes.minValue, stepped.minValue) << what;
}

// The coordinate of moment point `point`, as the influence lines place it.
float pointX(const BridgeModel& model, int point) {
    const int perMember = model.intermediatePoints + 1;
    if (point == model.pointCount) return model.jointX(model.jointCount);
    const int m = (point - 1) / perMember + 1;
    const int j = (point - 1) % perMember;
    const float start = model.jointX(m);
    const float span = model.jointX(m + 1) - start;
    return j == 0 ? start : start + span * static_cast<float>(j) / static_cast<float>(perMember);
}

// `roundOff`: the precision guard's estimate of single precision's relative
// round-off on this bridge.
template <class Real>
void checkOneAxleBridge(BridgeModel& model, MembersFile& members, float load, double roundOff,
                        const std::string& what) {
    AnalysisEngine<Real> engine(model, members);
    setUpStiffness(engine);
    const EnvelopeRunParameters parameters;
    InfluenceLines lines;
    computeInfluenceLines(model, engine, parameters, lines);
    TruckDefinition truck = test::makeTruck(test::RandomTruck{{load}, {}});
    TruckEnvelope envelope;
    sizeTruckEnvelope(model, envelope);
    ConcurrentMemoryPositionStore store;
    Console console;
    TruckDesignOptions design;
    design.criticalPlacement = true;
    testing::internal::CaptureStdout();  // the positions' progress
    runTruckEnvelope(model, engine, truck, parameters, store, console, envelope, design);
    testing::internal::GetCapturedStdout();

    std::set<float> grid;
    for (int p = 1; truckPosition(p, parameters) <= model.totalLength; ++p) grid.insert(truckPosition(p, parameters));
    // A unit load and a load of P round apart: in single precision by the
    // round-off of the solve (twice the guard's estimate: each of the two
    // solves has its own), in double by the single-precision tables both
    // are kept in.
    const double relative = std::is_same_v<Real, float> ? 2.0 * roundOff + 1e-5 : 1e-6;
    const CriticalEnvelope& critical = envelope.critical;
    double momentScale = 0.0;
    for (int point = 1; point <= model.pointCount; ++point) {
        momentScale = std::max(momentScale, expectedFor(lines.moments, point, lines.loadPositions, grid,
                                                        pointX(model, point), load).scale);
    }
    for (int point = 1; point <= model.pointCount; ++point) {
        const ExpectedExtremes e = expectedFor(lines.moments, point, lines.loadPositions, grid,
                                               pointX(model, point), load);
        expectExtremes(envelope.momentEnvelope(point), critical.moments(point), e, relative * momentScale,
                       what + ", moment at point " + std::to_string(point));
    }
    walkShearPoints(model, [&](int point, int joint, ShearSide side) {
        const bool left = side == ShearSide::kLeftOfSupport || side == ShearSide::kLastJoint;
        const ExpectedExtremes e = expectedFor(left ? lines.shearsLeft : lines.shearsRight,
                                               momentPointOfJoint(model, joint), lines.loadPositions, grid,
                                               model.jointX(joint), load);
        expectExtremes(envelope.shearEnvelope(point), critical.shears(point), e, relative * load,
                       what + ", shear point " + std::to_string(point));
    });
    walkSupports(model, [&](int support, int joint) {
        const ExpectedExtremes e =
            expectedFor(lines.reactions, support, lines.loadPositions, grid, model.jointX(joint), load);
        expectExtremes(envelope.reactionEnvelope(support), critical.reactions(support), e, relative * load,
                       what + ", support " + std::to_string(support));
    });
}

TEST(DesignProperties, OneAxleEnvelopesAreTheInfluenceLinesTimesTheAxleLoad) {
    Draw draw{std::mt19937(20240518u)};
    int checked = 0;
    int hinged = 0;
    int inDouble = 0;
    // Bridges small enough for the sanitizer build: at most 60 members and
    // 120 m.
    for (int drawn = 0; checked < 24 && drawn < 400; ++drawn) {
        const RandomBridge bridge = test::randomBridge(draw, kWithHinges);
        const auto load = static_cast<float>(draw.uniform(20.0, 150.0));
        if (bridge.x.size() > 61 || bridge.x.back() > 120.0f) continue;
        BridgeModel model;
        MembersFile members;
        test::buildModel(bridge, model, members);
        PrecisionCheck check;
        try {
            check = checkSinglePrecision(model, members);
        } catch (const std::exception&) {
            continue;  // a mechanism, or too ill-conditioned for either type
        }
        // Single precision overflowed on the guard's check cases: there is no
        // estimate to bound the round-off of either type by.
        if (!std::isfinite(check.estimate)) continue;
        SCOPED_TRACE(bridge.features);
        try {
            if (check.realType == RealType::kDouble) {
                checkOneAxleBridge<double>(model, members, load, check.estimate, bridge.features);
                ++inDouble;
            } else {
                checkOneAxleBridge<float>(model, members, load, check.estimate, bridge.features);
            }
        } catch (const PivotNotPositive&) {
            continue;
        }
        ++checked;
        hinged += bridge.hinges.empty() ? 0 : 1;
    }
    EXPECT_EQ(checked, 24);
    // The draws cover hinged bridges and bridges the guard sends to double.
    EXPECT_GT(hinged, 0);
    EXPECT_GT(inDouble, 0);
}

// A position evaluated at one point gives the bits the whole position
// gives there, so that a critical placement on a stepped position never
// replaces its own extreme.
TEST(DesignProperties, OnePointIsTakenAsTheWholePositionTakesIt) {
    Draw draw{std::mt19937(7u)};
    int checked = 0;
    for (int drawn = 0; checked < 10 && drawn < 200; ++drawn) {
        const RandomBridge bridge = test::randomBridge(draw, kWithHinges);
        const test::RandomTruck random = test::randomTruck(draw);
        if (bridge.x.size() > 61) continue;
        BridgeModel model;
        MembersFile members;
        test::buildModel(bridge, model, members);
        AnalysisEngine<float> engine(model, members);
        try {
            setUpStiffness(engine);
        } catch (const std::exception&) {
            continue;
        }
        SCOPED_TRACE(bridge.features);
        const TruckDefinition truck = test::makeTruck(random);
        const EnvelopeRunParameters parameters;
        PositionRecord record;
        sizePositionRecord(model, record, true);
        Table1<float> axles(kMaxAxles);
        const int positions = countTruckPositions(model, truck, parameters);
        for (int p = 1; p <= positions; p += std::max(1, positions / 7)) {
            engine.clearLoadCase();
            placeAxles(model, truck, p, parameters, axles, engine.loadCase);
            engine.solveLoadCase();
            collectPositionResults(model, engine.loadCase, engine.results(), record);
            collectConcurrentValues(model, engine.loadCase, engine.results(), record);
            for (int point = 1; point <= model.pointCount; ++point) {
                const PointValues v = collectPointValues(model, engine.loadCase, engine.results(), point);
                EXPECT_EQ(v.moment, record.moments(point)) << "position " << p << ", point " << point;
                const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
                EXPECT_TRUE(same(v.shearLeft, record.shearLeftOfPoint(point))) << "point " << point;
                EXPECT_TRUE(same(v.shearRight, record.shearRightOfPoint(point))) << "point " << point;
            }
            walkShearPoints(model, [&](int point, int joint, ShearSide side) {
                EXPECT_EQ(collectShearAt(model, engine.results(), joint, side), record.shears(point))
                    << "shear point " << point;
            });
        }
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

}  // namespace
}  // namespace bridge
