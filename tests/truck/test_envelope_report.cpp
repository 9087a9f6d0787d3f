// The three envelope tables, from an envelope set by hand: headings, side
// marks, the front-axle shift of a truck moving right to left, the rounding
// of shear and reaction positions, the rule for positions of tiny moments
// and the conversion to kN.m and m (3.28084 ft per m).

#include <gtest/gtest.h>

#include <string>

#include "common/report_channel.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/envelope_report.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

// Joints at 0, 5, 10 and 15 m (in ft), supports at 1, 3 and 4, one
// intermediate point per member; a truck moving right to left whose length
// is 6.5 ft, so every front-axle position is the stored one less 6.5 ft.
TEST(EnvelopeReport, TablesShowFrontAxlePositionsInMetres) {
    TruckTestBridge bridge(
        BridgeLayout{{0.0f, 16.4042f, 32.8084f, 49.2126f}, {1, 3, 4}, 1});
    const TruckDefinition truck = makeTruck("RL", {10, 10}, {6.5f});
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    // Moments in kN.ft: 328.084 is 100 kN.m. Point 1 has only tiny values
    // (below 0.1 kN.ft), whose positions print as 0 whatever was stored.
    envelope.momentEnvelope(1) = {0.05f, 7.0f, -0.05f, 9.0f};
    // Moment positions are not rounded: 20 - 6.5 = 13.5 ft = 4.11 m (4.1),
    // 30 - 6.5 = 23.5 ft = 7.16 m (7.2).
    envelope.momentEnvelope(2) = {328.084f, 20.0f, -32.8084f, 30.0f};
    // 10 - 6.5 = 3.5 ft = 1.07 m; the tiny minimum prints 0.0 at 0.0.
    envelope.momentEnvelope(3) = {65.6168f, 10.0f, -0.09f, 5.0f};
    // Shear and reaction positions are rounded to whole feet, halves to the
    // even foot: 19 - 6.5 = 12.5 -> 12 ft = 3.66 m (3.7, where 12.5 ft
    // would print 3.8); 20 - 6.5 = 13.5 -> 14 ft and 21 - 6.5 = 14.5 -> 14
    // ft = 4.27 m; a stored 0 becomes -6.5 -> -6 ft = -1.83 m.
    envelope.shearEnvelope(1) = {50.0f, 6.5f, -10.0f, 19.0f};
    envelope.shearEnvelope(2) = {25.0f, 20.0f, -25.0f, 21.0f};
    // 30 - 6.5 = 23.5 -> 24 ft = 7.32 m; 56.5 - 6.5 = 50 ft = 15.24 m.
    envelope.reactionEnvelope(1) = {120.0f, 6.5f, -5.0f, 30.0f};
    envelope.reactionEnvelope(3) = {10.25f, 56.5f, 0.0f, 6.5f};

    ReportChannel report;
    report.openMemory();
    printTruckEnvelope(bridge.model, truck, envelope, EnvelopeReportStyle{}, report);

    const std::string expected =
        "\n"
        "\x1b" "E\n"
        "                      MAXIMUM AND MINIMUM MOMENTS\n"
        "\x1b" "F\n"
        "                POSITIVE MOMENT MEANS TENSION ON BOTTOM\n"
        "\n"
        "   JT No.  LOC     X      MAX MOM   front axle      MIN MOM     front axle\n"
        "                  (m)      (kN.m)   fr brg left     (kN.m)      fr brg left\n"
        "\n"
        "     1 S    1     0.0         0.0       0.0             0.0          0.0\n"
        "            2     2.5       100.0       4.1           -10.0          7.2\n"
        "     2      3     5.0        20.0       1.1             0.0          0.0\n"
        "            4     7.5         0.0       0.0             0.0          0.0\n"
        "     3 S    5    10.0         0.0       0.0             0.0          0.0\n"
        "            6    12.5         0.0       0.0             0.0          0.0\n"
        "     4 S    7    15.0         0.0       0.0             0.0          0.0\n"
        "\x1b" "E\n"
        "                      MAXIMUM AND MINIMUM SHEARS\n"
        "\x1b" "F\n"
        "                POSITIVE SHEAR : UP ON LEFT SIDE \xf4 \xdb\xdb \xf5\n"
        "\n"
        "    JT No.  X COORD   MAX SHEAR  pos front axle    MIN SHEAR  pos front axle\n"
        "              (m)        (kN)    frm brdg left        (kN)    frm brdg left\n"
        "\n"
        "      1        0.0       50.0         0.0            -10.0         3.7\n"
        "      2        5.0       25.0         4.3            -25.0         4.3\n"
        "      3 L     10.0        0.0        -1.8              0.0        -1.8\n"
        "      3 R     10.0        0.0        -1.8              0.0        -1.8\n"
        "      4       15.0        0.0        -1.8              0.0        -1.8\n"
        "\n"
        "\x1b" "E\n"
        "                 MAXIMUM AND MINIMUM VERTICAL REACTIONS\n"
        "\x1b" "F\n"
        "                       POSITIVE REACTION MEANS UP\n"
        "\n"
        "    JT No.  X COORD   MAX VERT R pos front axle    MIN VERT R pos front axle\n"
        "              (m)        (kN)    frm brdg left        (kN)    frm brdg left\n"
        "\n"
        "      1        0.0      120.0         0.0             -5.0         7.3\n"
        "      3       10.0        0.0        -1.8              0.0        -1.8\n"
        "      4       15.0       10.3        15.2              0.0         0.0\n";
    EXPECT_EQ(report.text(), expected);
}

}  // namespace
}  // namespace bridge
