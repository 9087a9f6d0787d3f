// Load combinations from the effects of a results document, against sums
// worked by hand: which factor of a pair each extreme takes, which live
// load it takes and what it names.
#include <gtest/gtest.h>

#include "design/load_combination.h"
#include "tests/design/design_test_document.h"

namespace bridge {
namespace {

using namespace design_test;

CombinationDefinition combination(FactorPair dead, FactorPair live, float allowance,
                                  LiveLoadSource source = LiveLoadSource::larger) {
    CombinationDefinition c;
    c.name = "TEST";
    c.deadLoad = dead;
    c.liveLoad = live;
    c.dynamicAllowance = allowance;
    c.liveLoadFrom = source;
    return c;
}

// Dead load: +100 kN.m at point 2 (5 m), -50 at point 3 (joint 2); shears
// -75 and 75 beside joint 2; reactions 30, 120, 30.
ResultsJson withDeadLoad() {
    ResultsJson d = emptyDocument();
    setPointEffects(d, "deadLoad", {0, 100, -50, 100, 0}, {0, 10, -75, -10, -30}, {30, 10, 75, -10, 0},
                    {30, 120, 30});
    return d;
}

// Two trucks and the lane loading at point 2: maxima 40, 60, 50 and
// minima -10, -5, -20; elsewhere small values.
void addLiveLoads(ResultsJson& d) {
    TruckTables one{{0, 40, 1, 2, 0}, {0, -10, -30, -1, 0}, {9, 1, 2, 3}, {-1, -8, -1, -9}, {9, 8, 7}, {-1, -2, -3},
                    3.0f};
    TruckTables two{{0, 60, 1, 2, 0}, {0, -5, -31, -1, 0}, {8, 1, 2, 3}, {-1, -9, -1, -8}, {8, 9, 7}, {-2, -1, -3},
                    7.0f};
    TruckTables lane{{0, 50, 1, 2, 0}, {0, -20, -29, -1, 0}, {7, 1, 2, 3}, {-1, -7, -1, -7}, {7, 7, 9}, {-3, -3, -1},
                     5.0f};
    addTruck(d, one);
    addTruck(d, two);
    setLane(d, lane);
}

const ResultsJson& momentRow(const ResultsJson& combined, int point) {
    return combined.at("moments").at("rows").at(static_cast<std::size_t>(point - 1));
}

TEST(LoadCombination, EachPermanentEffectTakesTheFactorThatMakesTheExtreme) {
    const ResultsJson d = withDeadLoad();
    const ResultsJson c =
        combineLoadEffects(loadEffectsOf(d), combination({1.25f, 0.9f}, {0, 0}, 0), resultPointsOf(twoSpanModel()));
    // Sagging 100: the maximum takes 1.25 (125), the minimum 0.9 (90).
    EXPECT_FLOAT_EQ(momentRow(c, 2).at("maxMoment").get<float>(), 125.0f);
    EXPECT_FLOAT_EQ(momentRow(c, 2).at("minMoment").get<float>(), 90.0f);
    EXPECT_EQ(momentRow(c, 2).at("maxTakes").at(0).at("factor").get<float>(), 1.25f);
    // Hogging -50: the maximum takes 0.9 (-45), the minimum 1.25 (-62.5).
    EXPECT_FLOAT_EQ(momentRow(c, 3).at("maxMoment").get<float>(), -45.0f);
    EXPECT_FLOAT_EQ(momentRow(c, 3).at("minMoment").get<float>(), -62.5f);
    const ResultsJson& take = momentRow(c, 3).at("minTakes").at(0);
    EXPECT_EQ(take.at("effect"), "deadLoad");
    EXPECT_EQ(take.at("factor").get<float>(), 1.25f);
    EXPECT_EQ(take.at("value").get<float>(), -50.0f);
    // The rows name their points as the truck tables do.
    EXPECT_TRUE(momentRow(c, 2).at("joint").is_null());
    EXPECT_EQ(momentRow(c, 3).at("joint"), 2);
    EXPECT_EQ(momentRow(c, 4).at("x").get<float>(), 15.0f);
}

TEST(LoadCombination, TheLiveLoadIsTheGreatestMaximumAndTheSmallestMinimumOfWhatItMayTake) {
    ResultsJson d = withDeadLoad();
    addLiveLoads(d);
    const ResultPoints points = resultPointsOf(twoSpanModel());
    struct Case {
        LiveLoadSource source;
        float max, min;               // at point 2, by hand below
        const char *maxFrom, *minFrom;
    };
    // 1.25 x 100 (max) or 0.9 x 100 (min), plus 1.75 x 1.33 = 2.3275 times
    // the live extreme: larger: truck 2's 60 and the lane's -20; trucks:
    // truck 2's 60 and truck 1's -10; lane: 50 and -20.
    const Case cases[] = {
        {LiveLoadSource::larger, 125.0f + 2.3275f * 60.0f, 90.0f - 2.3275f * 20.0f, "truck", "lane"},
        {LiveLoadSource::trucks, 125.0f + 2.3275f * 60.0f, 90.0f - 2.3275f * 10.0f, "truck", "truck"},
        {LiveLoadSource::lane, 125.0f + 2.3275f * 50.0f, 90.0f - 2.3275f * 20.0f, "lane", "lane"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(liveLoadSourceName(k.source));
        const ResultsJson c =
            combineLoadEffects(loadEffectsOf(d), combination({1.25f, 0.9f}, {1.75f, 1.75f}, 0.33f, k.source), points);
        const ResultsJson& row = momentRow(c, 2);
        EXPECT_NEAR(row.at("maxMoment").get<float>(), k.max, 1e-4);
        EXPECT_NEAR(row.at("minMoment").get<float>(), k.min, 1e-4);
        const ResultsJson& maxLive = row.at("maxTakes").at(1);
        const ResultsJson& minLive = row.at("minTakes").at(1);
        EXPECT_EQ(maxLive.at("effect"), k.maxFrom);
        EXPECT_EQ(minLive.at("effect"), k.minFrom);
        EXPECT_EQ(maxLive.at("factor").get<float>(), 1.75f);
        EXPECT_EQ(maxLive.at("dynamicAllowance").get<float>(), 0.33f);
        EXPECT_TRUE(c.at("notAnalysed").empty());
    }
    const ResultsJson c = combineLoadEffects(loadEffectsOf(d), combination({1.25f, 0.9f}, {1.75f, 1.75f}, 0.33f), points);
    const ResultsJson& truck = momentRow(c, 2).at("maxTakes").at(1);
    EXPECT_EQ(truck.at("truck"), 2);
    EXPECT_EQ(truck.at("frontAxle").get<float>(), 7.0f);
    EXPECT_EQ(truck.at("critical"), false);
    EXPECT_EQ(truck.at("value").get<float>(), 60.0f);
    const ResultsJson& lane = momentRow(c, 2).at("minTakes").at(1);
    EXPECT_EQ(lane.at("knifeEdge").get<float>(), 5.0f);
}

TEST(LoadCombination, EqualLiveExtremesGoToTheFirstTruckThenToTheLane) {
    ResultsJson d = emptyDocument();
    addLiveLoads(d);
    // Point 1's maxima are 0 for every source; point 4's are 2 for every source.
    const ResultsJson c = combineLoadEffects(loadEffectsOf(d), combination({0, 0}, {1, 1}, 0), resultPointsOf(twoSpanModel()));
    for (int point : {1, 4}) {
        const ResultsJson& take = momentRow(c, point).at("maxTakes").at(0);
        EXPECT_EQ(take.at("effect"), "truck");
        EXPECT_EQ(take.at("truck"), 1);
    }
    // A later source only where strictly beyond: point 3's minima are -30, -31, -29.
    EXPECT_EQ(momentRow(c, 3).at("minTakes").at(0).at("truck"), 2);
}

TEST(LoadCombination, ATrucksCriticalExtremeStandsInForItsSteppedOne) {
    ResultsJson d = emptyDocument();
    addLiveLoads(d);
    ResultsJson& row = d["trucks"][0]["moments"]["rows"][1];
    row["critical"] = {{"maxMoment", 70.0f}, {"maxFrontAxle", 4.5f}, {"maxAxleOnPoint", 1},
                       {"minMoment", -12.0f}, {"minFrontAxle", 16.0f}, {"minAxleOnPoint", 1}};
    const ResultsJson c = combineLoadEffects(loadEffectsOf(d), combination({0, 0}, {1, 1}, 0), resultPointsOf(twoSpanModel()));
    const ResultsJson& take = momentRow(c, 2).at("maxTakes").at(0);
    EXPECT_EQ(momentRow(c, 2).at("maxMoment").get<float>(), 70.0f);
    EXPECT_EQ(take.at("truck"), 1);
    EXPECT_EQ(take.at("critical"), true);
    EXPECT_EQ(take.at("frontAxle").get<float>(), 4.5f);
    EXPECT_EQ(take.at("axleOnPoint"), 1);
    // Its minimum -12 is not beyond the lane's -20.
    EXPECT_EQ(momentRow(c, 2).at("minMoment").get<float>(), -20.0f);
}

TEST(LoadCombination, ShearsTakeThePermanentShearOnTheirSideAndReactionsTheReactions) {
    ResultsJson d = withDeadLoad();
    addLiveLoads(d);
    const ResultsJson c = combineLoadEffects(loadEffectsOf(d), combination({1, 1}, {1, 1}, 0), resultPointsOf(twoSpanModel()));
    const ResultsJson& shears = c.at("shears").at("rows");
    // Shear point 2, left of joint 2: -75 plus the live -9 (truck 2) or +1.
    EXPECT_EQ(shears.at(1).at("side"), "L");
    EXPECT_EQ(shears.at(1).at("joint"), 2);
    EXPECT_FLOAT_EQ(shears.at(1).at("minShear").get<float>(), -84.0f);
    EXPECT_FLOAT_EQ(shears.at(1).at("maxShear").get<float>(), -74.0f);
    // Shear point 3, right of it: 75 plus 2 or -1.
    EXPECT_EQ(shears.at(2).at("side"), "R");
    EXPECT_FLOAT_EQ(shears.at(2).at("maxShear").get<float>(), 77.0f);
    EXPECT_FLOAT_EQ(shears.at(2).at("minShear").get<float>(), 74.0f);
    // Shear point 4, left of the last joint: -30 and -9 (truck 1).
    EXPECT_EQ(shears.at(3).at("side"), "");
    EXPECT_FLOAT_EQ(shears.at(3).at("minShear").get<float>(), -39.0f);
    // Support 2: 120 plus truck 2's 9 (maxima 8, 9, 7); support 3: 30 plus
    // the lane's 9 (maxima 7, 7, 9).
    const ResultsJson& reactions = c.at("reactions").at("rows");
    EXPECT_FLOAT_EQ(reactions.at(1).at("maxReaction").get<float>(), 129.0f);
    EXPECT_EQ(reactions.at(1).at("maxTakes").at(1).at("truck"), 2);
    EXPECT_FLOAT_EQ(reactions.at(2).at("maxReaction").get<float>(), 39.0f);
    EXPECT_EQ(reactions.at(2).at("maxTakes").at(1).at("effect"), "lane");
}

TEST(LoadCombination, AnEffectTheRunDidNotAnalyseIsLeftOutAndNamed) {
    ResultsJson d = withDeadLoad();  // no prestress, settlement, trucks or lane
    CombinationDefinition c = combination({1, 1}, {1.5f, 1.5f}, 0.2f);
    c.settlement = {1, 1};
    const ResultPoints points = resultPointsOf(twoSpanModel());
    const ResultsJson combined = combineLoadEffects(loadEffectsOf(d), c, points);
    EXPECT_EQ(combined.at("notAnalysed"), ResultsJson::array({"settlement", "trucks", "lane"}));
    // Computed without them: the dead load alone.
    EXPECT_EQ(momentRow(combined, 2).at("maxMoment").get<float>(), 100.0f);
    EXPECT_EQ(momentRow(combined, 2).at("maxTakes").size(), 1u);
    // A factor of 0 names nothing; a live load from the lane alone names only the lane.
    c.settlement = {0, 0};
    c.liveLoadFrom = LiveLoadSource::lane;
    EXPECT_EQ(effectsNotAnalysed(loadEffectsOf(d), c), std::vector<std::string>{"lane"});
    c.liveLoad = {0, 0};
    EXPECT_TRUE(effectsNotAnalysed(loadEffectsOf(d), c).empty());
}

// The results file gets the combinations as text written straight from
// their tables, the design report and these tests as a tree: the two must
// be the same document, byte for byte, with every kind of take in it (a
// permanent effect, a stepped and a critical truck extreme with its axle,
// the lane loading, a position that does not exist) and an effect named
// but not analysed.
TEST(LoadCombination, TheTextWrittenStraightIsTheTreesText) {
    ResultsJson d = withDeadLoad();
    addLiveLoads(d);
    ResultsJson& row = d["trucks"][0]["moments"]["rows"][1];
    row["critical"] = {{"maxMoment", 70.0f}, {"maxFrontAxle", 4.5f}, {"maxAxleOnPoint", 2},
                       {"minMoment", -12.0f}, {"minFrontAxle", 16.0f}, {"minAxleOnPoint", 0}};
    d["laneLoading"]["pointEnvelopes"]["moments"]["rows"][1]["knifeEdgeAtMin"] = nullptr;
    CombinationDefinition c = combination({1.25f, 0.9f}, {1.75f, 1.75f}, 0.33f);
    c.settlement = {1, 1};
    const ResultPoints points = resultPointsOf(twoSpanModel());
    const CombinedLoads combined = combineEffects(loadEffectsOf(d), c, points);
    std::string written;
    JsonText text([&](std::string_view piece) { written += piece; });
    text.beginArray();
    writeCombinationText(text, combined, points);
    text.endArray();
    text.flush();
    const ResultsJson tree = combinationJson(combined, points);
    EXPECT_EQ(written, ResultsJson::array({tree}).dump(1));
    EXPECT_EQ(tree.at("notAnalysed"), ResultsJson::array({"settlement"}));
    EXPECT_EQ(momentRow(tree, 2).at("maxTakes").at(1).at("axleOnPoint"), 2);
    EXPECT_TRUE(momentRow(tree, 2).at("minTakes").at(1).at("knifeEdge").is_null());
}

}  // namespace
}  // namespace bridge
