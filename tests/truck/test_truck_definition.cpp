// Reading and echoing truck sections: storage order by direction, the echo
// of loads and spacings as they stand on the bridge, and the stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "truck/truck_definition.h"

namespace bridge {
namespace {

const std::string kStars(55, '*');

struct Reading {
    InputChannel input;
    ReportChannel report;
    TruckDefinition truck;
    explicit Reading(const std::string& text) {
        input.openText("trucks.dat", text);
        report.openMemory();
    }
    void read(int ordinal) { readTruckDefinition(ordinal, TruckEchoStyle{}, input, report, truck); }
};

std::string arrows(const char* arrow) {
    std::string s;
    for (int k = 0; k < 9; ++k) s += arrow;
    return s;
}

// Loads 5 and 7 kN (front axle first) and a spacing of 4.3 m. Travelling
// left to right the front axle is the rightmost, so the echo, which reads
// from the left, shows the rear axle (7) first; travelling right to left it
// shows the front axle (5) first.
TEST(TruckDefinition, TwoAxleEchoAndStorageFollowTheDirection) {
    struct Case {
        const char* direction;
        std::string expected;
        float load1, load2;  // stored, axle 1 the rightmost
    };
    const std::string common = "\n         " + kStars + "\n\n\x1b" "E\n" +
                               "                    LIVE LOAD TYPE 2 T2\n\x1b" "F\n";
    const Case cases[] = {
        {"LR",
         common + "         !!!!!!!   TRUCK MOVES FROM LEFT TO RIGHT   !!!!!!!\n" +
             "\n      AXLE LOADS(kN) " + arrows("\xaf ") + "\n" +
             "\n     7.00       5.00  \n" +
             "\n      DISTANCE BETWEEN AXLES(meters)\n\n" +
             "          4.30\n",
         -5.0f, -7.0f},
        {"RL",
         common + "         !!!!!!!   TRUCK MOVES FROM RIGHT TO LEFT   !!!!!!!\n" +
             "\n      AXLE LOADS(kN) " + arrows("\xae ") + "\n" +
             "\n     5.00       7.00  \n" +
             "\n                   DISTANCE BETWEEN AXLES\n\n" +
             "          4.30\n",
         -7.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Reading r(std::string("T2,2\n") + c.direction + "\n5\n7\n4.3\n");
        r.read(2);
        EXPECT_EQ(r.report.text(), c.expected);
        EXPECT_EQ(r.truck.axleCount, 2);
        EXPECT_EQ(r.truck.axleLoad(1), c.load1);
        EXPECT_EQ(r.truck.axleLoad(2), c.load2);
        EXPECT_EQ(r.truck.axleSpacing(1), 4.3f * 3.28084f);
        EXPECT_EQ(r.truck.truckLength, 4.3f * 3.28084f);
        EXPECT_FALSE(r.report.lineOpen());
    }
}

// Three axles 10, 20, 30 kN (front first) with spacings 1 m (front to
// middle) and 2 m (middle to rear): each spacing is echoed between the two
// loads it separates, and axleSpacing(i) always joins axle i to axle i + 1.
TEST(TruckDefinition, SpacingsStandBetweenTheLoadsTheySeparate) {
    struct Case {
        const char* direction;
        const char* loadsLine;
        const char* spacingLine;
        float spacing1, spacing2;  // m: axle 1-2, axle 2-3
    };
    const Case cases[] = {
        {"LR", "    30.00      20.00      10.00  ", "          2.00       1.00", 1.0f, 2.0f},
        {"RL", "    10.00      20.00      30.00  ", "          1.00       2.00", 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Reading r(std::string("T,3\n") + c.direction + "\n10\n20\n30\n1\n2\n");
        r.read(1);
        const std::string& text = r.report.text();
        EXPECT_NE(text.find(std::string("\n") + c.loadsLine + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\n") + c.spacingLine + "\n"), std::string::npos) << text;
        EXPECT_EQ(r.truck.axleSpacing(1), c.spacing1 * 3.28084f);
        EXPECT_EQ(r.truck.axleSpacing(2), c.spacing2 * 3.28084f);
        EXPECT_EQ(r.truck.truckLength, c.spacing2 * 3.28084f + c.spacing1 * 3.28084f);
    }
}

// A one-axle truck after a longer one: no spacings are read, its length is
// 0 and not the previous truck's, and its loads line stays open for the
// line end that opens the moment table.
TEST(TruckDefinition, OneAxleTruckHasNoLengthAndLeavesItsLoadsLineOpen) {
    Reading r("LONG,2\nLR\n5\n7\n4.3\nSINGLE,1\nRL\n-10\nNEXT\n");
    r.read(1);
    const std::size_t before = r.report.text().size();
    r.read(2);
    EXPECT_EQ(r.truck.axleCount, 1);
    EXPECT_EQ(r.truck.truckLength, 0.0f);
    // A load written negative acts upward and is echoed as read.
    EXPECT_EQ(r.truck.axleLoad(1), 10.0f);
    const std::string second = r.report.text().substr(before);
    EXPECT_EQ(second.substr(second.size() - 12), "\n   -10.00  ");
    EXPECT_EQ(second.find("DISTANCE"), std::string::npos);
    EXPECT_TRUE(r.report.lineOpen());
    EXPECT_EQ(r.input.readText("next item"), "NEXT");
}

// Sections that cannot be analysed stop the run, naming the truck, the line
// and what was expected.
TEST(TruckDefinition, UnusableSectionsStopWithTruckLineAndExpectation) {
    struct Case {
        const char* text;
        std::vector<std::string> inMessage;
    };
    const Case cases[] = {
        {"T,0\nLR\n", {"(truck 3)", "line 1", "number of axles within 1..20", "found 0"}},
        {"T,21\nLR\n", {"(truck 3)", "line 1", "within 1..20", "found 21"}},
        {"T,2\nXY\n5\n", {"(truck 3)", "line 2", "\"LR\" or \"RL\"", "found \"XY\""}},
        {"T,2\nLR\n5\nabc\n", {"(truck 3)", "line 4", "axle load 2 of 2", "\"abc\""}},
        {"T,2\nLR\n5\n7\n", {"(truck 3)", "line ", "spacing 1 of 1", "end of the file"}},
        // Axle 3 ahead of axle 2: the positions would never bring it on.
        {"T,3\nRL\n5\n7\n9\n1.2\n-0.5\n",
         {"(truck 3)", "line 7", "an axle spacing of 0 or more (m)", "found -0.5"}},
        {"T\n", {"(truck 3)", "line ", "number of axles", "end of the file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reading r(c.text);
        try {
            r.read(3);
            ADD_FAILURE() << "no stop";
        } catch (const InputError& stop) {
            const std::string message = stop.what();
            for (const std::string& part : c.inMessage) {
                EXPECT_NE(message.find(part), std::string::npos) << message;
            }
        }
    }
}

}  // namespace
}  // namespace bridge
