// Program C's envelope tables, from an envelope set by hand: values and
// positions in kN, kN.m and m as stored, no rounding of shear and reaction
// positions, the front-axle shift of a truck moving right to left and the
// 0.1 kN.m rule for the positions of tiny moments.

#include <gtest/gtest.h>

#include <string>

#include "common/report_channel.h"
#include "programc/program_c.h"
#include "tests/truck/truck_test_bridge.h"
#include "truck/envelope_report.h"

namespace bridge {
namespace {

using test::BridgeLayout;
using test::makeTruck;
using test::TruckTestBridge;

// Joints at 0, 5 and 10 m, supports at 1 and 3, no intermediate points; a
// truck of 1.2 m moving right to left, so a front-axle position is the
// stored one less 1.2 m. Stored positions are steps of 1/1.64 m.
TEST(BritishLoadingReport, PositionsInMetresAsStoredLessTheTruckLength) {
    TruckTestBridge bridge(BridgeLayout{{0.0f, 5.0f, 10.0f}, {1, 3}, 0});
    const TruckDefinition truck = makeTruck("RL", {10, 10}, {1.2f});
    TruckEnvelope envelope;
    sizeTruckEnvelope(bridge.model, envelope);
    const float step = 1.0f / 1.64f;
    // -0.09 kN.m is below 0.1 in magnitude: its position prints 0 (the value
    // itself rounds to -0.1); 0.11 keeps its 10 x 0.6098 - 1.2 = 4.90 m.
    // 250 kN.m stays 250.0 (no conversion).
    envelope.momentEnvelope(1) = {0.11f, 10 * step, -0.09f, 3 * step};
    envelope.momentEnvelope(2) = {250.0f, 12 * step, -12.5f, 16 * step};
    // Shears and reactions keep their positions unrounded: 4 x 0.6098 - 1.2
    // = 1.24 m prints 1.2 (rounded to whole steps it would be 1.0);
    // 0 - 1.2 = -1.2; 9 x 0.6098 - 1.2 = 4.29.
    envelope.shearEnvelope(1) = {20.0f, 0.0f, -5.0f, 4 * step};
    envelope.shearEnvelope(2) = {7.5f, 9 * step, -7.5f, 4 * step};
    envelope.shearEnvelope(3) = {0.0f, 0.0f, -20.0f, 16 * step};
    envelope.reactionEnvelope(1) = {20.0f, 0.0f, 0.0f, 20 * step};
    envelope.reactionEnvelope(2) = {20.0f, 16 * step, 0.0f, 0.0f};

    ReportChannel report;
    report.openMemory();
    printTruckEnvelope(bridge.model, truck, envelope, britishLoading().report, report);

    const std::string expected =
        "\n"
        "\x1b" "E\n"
        "                         MAXIMUM AND MINIMUM MOMENTS\n"
        "\x1b" "F\n"
        "                   POSITIVE MOMENT MEANS TENSION ON BOTTOM\n"
        "\n"
        "   JT No.  LOC     X      MAX MOM  pos front axle   MIN MOM     pos front axle\n"
        "                  (m)     (kN.m)  frm brdg left     (kN.m)    frm brdg left\n"
        "\n"
        // 12 x 0.6098 - 1.2 = 6.12; 16 x 0.6098 - 1.2 = 8.56.
        "     1 S    1     0.0         0.1       4.9            -0.1          0.0\n"
        "     2      2     5.0       250.0       6.1           -12.5          8.6\n"
        "     3 S    3    10.0         0.0       0.0             0.0          0.0\n"
        "\x1b" "E\n"
        "                      MAXIMUM AND MINIMUM SHEARS\n"
        "\x1b" "F\n"
        "                POSITIVE SHEAR : UP ON LEFT SIDE \xf4 \xdb\xdb \xf5\n"
        "\n"
        "    JT No.  X COORD   MAX SHEAR  pos front axle    MIN SHEAR  pos front axle\n"
        "              (m)        (kN)    frm brdg left         (kN)    frm brdg left\n"
        "\n"
        "      1        0.0       20.0        -1.2             -5.0         1.2\n"
        "      2        5.0        7.5         4.3             -7.5         1.2\n"
        "      3       10.0        0.0        -1.2            -20.0         8.6\n"
        "\n"
        "\x1b" "E\n"
        "                 MAXIMUM AND MINIMUM VERTICAL REACTIONS\n"
        "\x1b" "F\n"
        "                       POSITIVE REACTION MEANS UP\n"
        "\n"
        "    JT No.  X COORD   MAX VERT R pos front axle    MIN VERT R pos front axle\n"
        "              (m)        (kN)    frm brdg left       (kN)     frm brdg left\n"
        "\n"
        // 20 x 0.6098 - 1.2 = 11.00.
        "      1        0.0       20.0        -1.2              0.0        11.0\n"
        "      3       10.0       20.0         8.6              0.0        -1.2\n";
    EXPECT_EQ(report.text(), expected);
}

}  // namespace
}  // namespace bridge
