// Each span's largest live-load deflection and its ratio to the span.
#include <gtest/gtest.h>

#include <limits>

#include "design/live_load_deflections.h"
#include "tests/design/design_test_document.h"

namespace bridge {
namespace {

using namespace design_test;

TEST(LiveLoadDeflections, TheRatioIsRoundedDownToTheSafeSide) {
    // 20 m over 16.2 mm: 20000 / 16.2 = 1234.57, shown as L/1234.
    EXPECT_EQ(deflectionRatio(20000.0, -16.2), 1234);
    EXPECT_EQ(deflectionRatio(20000.0, 16.2), 1234);
    // 30 m over exactly 37.5 mm: 800.
    EXPECT_EQ(deflectionRatio(30000.0, -37.5), 800);
    EXPECT_FALSE(deflectionRatio(20000.0, 0.0).has_value());
}

// The lane's deflection rows per moment point (5), the knife edge at
// `position` for every extreme; NaN is a value that is no number (null).
void setLaneDeflections(ResultsJson& document, const std::vector<float>& max, const std::vector<float>& min,
                        float position) {
    ResultsJson& table = document["laneLoading"]["pointEnvelopes"]["deflections"];
    table["rows"] = ResultsJson::array();
    for (std::size_t i = 0; i < max.size(); ++i) {
        ResultsJson row = ResultsJson::object();
        row["maxDeflection"] = resultReal(max[i]);
        row["knifeEdgeAtMax"] = position;
        row["minDeflection"] = resultReal(min[i]);
        row["knifeEdgeAtMin"] = position;
        table["rows"].push_back(row);
    }
}

// One truck's deflections per moment point (5), its front axle at
// `position` for every extreme.
struct TruckDeflections {
    std::vector<float> max, min;
    float position = 0.0f;
};

// The trucks' largest per span as the run weighs them while it writes
// their tables: truck by truck, each point's minimum before its maximum.
// Span 1 holds moment points 1 to 3, span 2 points 3 to 5.
std::vector<SpanDeflection> weighedTrucks(const std::vector<TruckDeflections>& trucks) {
    std::vector<SpanDeflection> spans(2);
    for (std::size_t t = 0; t < trucks.size(); ++t) {
        const int truck = static_cast<int>(t) + 1;
        for (int s = 0; s < 2; ++s) {
            for (int point = 1 + 2 * s; point <= 3 + 2 * s; ++point) {
                const auto i = static_cast<std::size_t>(point - 1);
                const float position = trucks[t].position;
                weighDeflection(spans[static_cast<std::size_t>(s)], {true, trucks[t].min[i], point, truck, position});
                weighDeflection(spans[static_cast<std::size_t>(s)], {true, trucks[t].max[i], point, truck, position});
            }
        }
    }
    return spans;
}

TEST(LiveLoadDeflections, EachSpanTakesItsLargestMagnitudeFromTheTrucksThenTheLane) {
    ResultsJson d = emptyDocument();
    // Truck 1: sags of 8 mm at 5 m and 3 mm at 15 m; truck 2: 10 mm at 5 m,
    // a rise of 4 mm at 15 m; lane: sags of 10 mm (equal to truck 2's, so
    // truck 2 keeps span 1) and 4.5 mm.
    const std::vector<SpanDeflection> trucks = weighedTrucks(
        {{{0, 1, 0, 0.5f, 0}, {0, -8, 0, -3, 0}, 2.0f}, {{0, 2, 0, 4, 0}, {0, -10, 0, -1, 0}, 6.0f}});
    setLaneDeflections(d, {0, 0, 0, 0, 0}, {0, -10, 0, -4.5f, 0}, 14.0f);
    const BridgeModel model = twoSpanModel();
    const std::optional<ResultsJson> table = liveLoadDeflections(d, trucks, model, resultPointsOf(model));
    ASSERT_TRUE(table.has_value());
    const ResultsJson& rows = table->at("rows");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("deflection").get<float>(), -10.0f);
    EXPECT_EQ(rows[0].at("x").get<float>(), 5.0f);
    EXPECT_EQ(rows[0].at("from").at("effect"), "truck");
    EXPECT_EQ(rows[0].at("from").at("truck"), 2);
    EXPECT_EQ(rows[0].at("from").at("frontAxle").get<float>(), 6.0f);
    EXPECT_EQ(rows[0].at("ratio"), 1000);  // 10 m / 10 mm
    EXPECT_EQ(rows[0].at("ratioText"), "L/1000");
    EXPECT_EQ(rows[0].at("length").get<float>(), 10.0f);
    // Span 2: the lane's 4.5 mm sag beats truck 2's 4 mm rise: L/2222.
    EXPECT_EQ(rows[1].at("deflection").get<float>(), -4.5f);
    EXPECT_EQ(rows[1].at("from").at("effect"), "lane");
    EXPECT_EQ(rows[1].at("from").at("knifeEdge").get<float>(), 14.0f);
    EXPECT_EQ(rows[1].at("ratioText"), "L/2222");
    EXPECT_EQ(rows[1].at("firstJoint"), 2);
    EXPECT_EQ(rows[1].at("lastJoint"), 3);
}

// Of equal magnitudes the first in point order wins, then the trucks in
// their order before the lane, each minimum before its maximum, although
// the trucks are weighed one after the other. Span 2: points 3 (10 m),
// 4 (15 m) and 5 (20 m).
TEST(LiveLoadDeflections, EqualMagnitudesGoToTheFirstPointThenTheTrucksThenTheMinimum) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> zero{0, 0, 0, 0, 0};
    const struct Case {
        const char* what;
        TruckDeflections truck1, truck2;
        std::vector<float> laneMax, laneMin;
        float deflection;
        float x;
        int truck;  // 0: the lane
    } cases[] = {
        {"truck 2's rise at 10 m before truck 1's equal sag at 15 m", {zero, {0, 0, 0, -6, 0}, 1.0f},
         {{0, 0, 6, 0, 0}, zero, 2.0f}, zero, zero, 6.0f, 10.0f, 2},
        {"the lane's sag at 10 m before truck 1's equal one at 15 m", {zero, {0, 0, 0, -6, 0}, 1.0f},
         {zero, zero, 2.0f}, zero, {0, 0, -6, 0, 0}, -6.0f, 10.0f, 0},
        {"truck 1's minimum before its equal maximum", {{0, 0, 0, 6, 0}, {0, 0, 0, -6, 0}, 1.0f},
         {zero, zero, 2.0f}, zero, zero, -6.0f, 15.0f, 1},
        {"truck 1 before truck 2 at one point", {zero, {0, 0, 0, -6, 0}, 1.0f}, {{0, 0, 0, 6, 0}, zero, 2.0f},
         zero, zero, -6.0f, 15.0f, 1},
        {"a truck before the lane at one point", {zero, zero, 1.0f}, {zero, {0, 0, 0, -6, 0}, 2.0f},
         {0, 0, 0, 6, 0}, zero, -6.0f, 15.0f, 2},
        {"a larger lane value later wins", {zero, {0, 0, -6, 0, 0}, 1.0f}, {zero, zero, 2.0f},
         {0, 0, 0, 0, 6.5f}, zero, 6.5f, 20.0f, 0},
        {"a lane value that is no number is passed over", {zero, {0, 0, -2, 0, 0}, 1.0f}, {zero, zero, 2.0f},
         {0, 0, 0, none, 0}, zero, -2.0f, 10.0f, 1},
    };
    const BridgeModel model = twoSpanModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsJson d = emptyDocument();
        setLaneDeflections(d, c.laneMax, c.laneMin, 7.0f);
        const std::optional<ResultsJson> table =
            liveLoadDeflections(d, weighedTrucks({c.truck1, c.truck2}), model, resultPointsOf(model));
        ASSERT_TRUE(table.has_value());
        const ResultsJson& span2 = table->at("rows").at(1);
        EXPECT_EQ(span2.at("deflection").get<float>(), c.deflection);
        EXPECT_EQ(span2.at("x").get<float>(), c.x);
        const ResultsJson& from = span2.at("from");
        if (c.truck == 0) {
            EXPECT_EQ(from.at("effect"), "lane");
            EXPECT_EQ(from.at("knifeEdge").get<float>(), 7.0f);
        } else {
            EXPECT_EQ(from.at("effect"), "truck");
            EXPECT_EQ(from.at("truck"), c.truck);
            EXPECT_EQ(from.at("frontAxle").get<float>(), c.truck == 1 ? 1.0f : 2.0f);
        }
    }
}

// A largest deflection without a front axle names none; a span where no
// deflection is a number has no deflection and no ratio.
TEST(LiveLoadDeflections, ASpanWithNoDeflectionHasNoRatio) {
    const BridgeModel model = twoSpanModel();
    std::vector<SpanDeflection> trucks(2);
    trucks[0] = {true, -3.0f, 2, 1, std::numeric_limits<float>::quiet_NaN()};
    const std::optional<ResultsJson> table = liveLoadDeflections(emptyDocument(), trucks, model, resultPointsOf(model));
    ASSERT_TRUE(table.has_value());
    const ResultsJson& rows = table->at("rows");
    EXPECT_EQ(rows[0].at("from").at("frontAxle"), nullptr);
    EXPECT_EQ(rows[0].at("ratioText"), "L/3333");  // 10 m / 3 mm, rounded down
    EXPECT_EQ(rows[1].at("deflection"), nullptr);
    EXPECT_EQ(rows[1].at("ratio"), nullptr);
    EXPECT_EQ(rows[1].at("from"), nullptr);
}

TEST(LiveLoadDeflections, NoEnvelopeNoTable) {
    const BridgeModel model = twoSpanModel();
    EXPECT_FALSE(liveLoadDeflections(emptyDocument(), {}, model, resultPointsOf(model)).has_value());
}

}  // namespace
}  // namespace bridge
