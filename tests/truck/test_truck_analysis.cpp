// Program A's truck loop: trucks read from the input in turn, each followed
// by its tables, the input left after the last truck section.

#include <gtest/gtest.h>

#include <string>

#include "common/console.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/truck_analysis.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::TruckTestBridge;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Simple span of 20 ft (6.1 m). Truck 1: one axle of 100 kN moving right.
// Truck 2 moves left: 50 kN in front, 30 kN behind, 1.2192 m (4 ft) apart,
// so axle 1 (the rightmost) is the 30 and the 50 stands 4 ft to its left;
// its front axle is 4 ft left of axle 1.
//   R1 = 30 (20 - X)/20 + 50 (24 - X)/20: largest 74 at X = 4 (front 0);
//        0 first at X = 24, the 50 on the right support (front 20 ft).
//   R2 = 30 X/20 + 50 (X - 4)/20: largest 70 at X = 20 (front 16 ft =
//        4.9 m); 0 first at X = 0 (front -4 ft = -1.2 m).
TEST(TruckAnalysis, TrucksFollowOneAnotherAndLeaveTheInputAfterTheLast) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 0});
    bridge.model.truckCount = 2;
    InputChannel input;
    input.openText("two.dat", "ONE,1\nLR\n100\nTWO,2\nRL\n50\n30\n1.2192\nNEXT\n");
    ReportChannel report;
    report.openMemory();
    Console console;
    testing::internal::CaptureStdout();
    runTruckAnalysis(bridge.model, bridge.engine, input, report, console);
    console.flush();
    testing::internal::GetCapturedStdout();
    const std::string& text = report.text();

    // The one-axle loads line is closed by the line end opening the moments.
    EXPECT_TRUE(contains(text, "\n   100.00  \n\x1b" "E\n                      MAXIMUM AND MINIMUM MOMENTS\n"));
    const std::size_t first = text.find("LIVE LOAD TYPE 1 ONE\n");
    const std::size_t second = text.find("LIVE LOAD TYPE 2 TWO\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // The next truck's heading follows the last reaction row directly.
    const std::string r1 = "      1        0.0      100.0         0.0              0.0         6.1\n";
    const std::string r2 = "      2        6.1      100.0         6.1              0.0         0.0\n";
    EXPECT_TRUE(contains(text, r1 + r2 + "\n         " + std::string(55, '*') + "\n")) << text;
    // Truck 2 ends the report with its reaction rows.
    const std::string rl =
        "      1        0.0       74.0         0.0              0.0         6.1\n"
        "      2        6.1       70.0         4.9              0.0        -1.2\n";
    ASSERT_GT(text.size(), rl.size());
    EXPECT_EQ(text.substr(text.size() - rl.size()), rl);
    EXPECT_EQ(input.readText("the next section"), "NEXT");
}

TEST(TruckAnalysis, NoTrucksReadNothing) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 20.0f}, {1, 2}, 0});
    bridge.model.truckCount = 0;
    InputChannel input;
    input.openText("none.dat", "NEXT\n");
    ReportChannel report;
    report.openMemory();
    Console console;
    runTruckAnalysis(bridge.model, bridge.engine, input, report, console);
    EXPECT_EQ(report.text(), "");
    EXPECT_EQ(input.readText("the next section"), "NEXT");
}

}  // namespace
}  // namespace bridge
