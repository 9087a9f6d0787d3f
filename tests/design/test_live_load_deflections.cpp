// Each span's largest live-load deflection and its ratio to the span.
#include <gtest/gtest.h>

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

// Deflection rows per moment point (5), as the trucks' and the lane's.
void setDeflections(ResultsJson& table, const std::vector<float>& max, const std::vector<float>& min, bool truck,
                    float position) {
    table["rows"] = ResultsJson::array();
    for (std::size_t i = 0; i < max.size(); ++i) {
        ResultsJson row = ResultsJson::object();
        row["maxDeflection"] = max[i];
        row[truck ? "maxFrontAxle" : "knifeEdgeAtMax"] = position;
        row["minDeflection"] = min[i];
        row[truck ? "minFrontAxle" : "knifeEdgeAtMin"] = position;
        table["rows"].push_back(row);
    }
}

TEST(LiveLoadDeflections, EachSpanTakesItsLargestMagnitudeFromTheTrucksThenTheLane) {
    ResultsJson d = emptyDocument();
    d["trucks"] = ResultsJson::array({ResultsJson::object(), ResultsJson::object()});
    // Truck 1: sags of 8 mm at 5 m and 3 mm at 15 m; truck 2: 10 mm at 5 m,
    // a rise of 4 mm at 15 m; lane: sags of 10 mm (equal to truck 2's, so
    // truck 2 keeps span 1) and 4.5 mm.
    setDeflections(d["trucks"][0]["deflections"], {0, 1, 0, 0.5f, 0}, {0, -8, 0, -3, 0}, true, 2.0f);
    setDeflections(d["trucks"][1]["deflections"], {0, 2, 0, 4, 0}, {0, -10, 0, -1, 0}, true, 6.0f);
    setDeflections(d["laneLoading"]["pointEnvelopes"]["deflections"], {0, 0, 0, 0, 0}, {0, -10, 0, -4.5f, 0}, false,
                   14.0f);
    const BridgeModel model = twoSpanModel();
    const std::optional<ResultsJson> table = liveLoadDeflections(d, model, resultPointsOf(model));
    ASSERT_TRUE(table.has_value());
    const ResultsJson& rows = table->at("rows");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("deflection").get<float>(), -10.0f);
    EXPECT_EQ(rows[0].at("x").get<float>(), 5.0f);
    EXPECT_EQ(rows[0].at("from").at("effect"), "truck");
    EXPECT_EQ(rows[0].at("from").at("truck"), 2);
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

TEST(LiveLoadDeflections, NoEnvelopeNoTable) {
    const BridgeModel model = twoSpanModel();
    EXPECT_FALSE(liveLoadDeflections(emptyDocument(), model, resultPointsOf(model)).has_value());
}

}  // namespace
}  // namespace bridge
