// The design values of batch runs of the real programs against closed-form
// mechanics: the load effects at every result point (dead load, settlement,
// prestress, lane loading), the load combinations, the per-span live-load
// deflections. Each expected number is worked out beside its test.
//
// Units: the programs compute trucks and lane loading in feet (x 3.28084)
// and give SI values; program B's later analyses convert the model back to
// metres. The modulus goes to kN/ft^2 as MPa x 92.9 and back x 10.7639, so
// the metric analyses see E x 92.9 x 10.7639 / 1000 = 0.999966 E; lane
// loading sees E x 92.9 kN/ft^2 and I x 115.86178 ft^4 = I x 3.28084^4, so
// its deflections in metres are those of E x 92.9 x 3.28084^2 / 1000 =
// 0.999967 E. Both are written out where a deflection is expected.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#ifndef BRIDGE_BIN_DIR
#error "BRIDGE_BIN_DIR names the folder of the programs under test"
#endif
#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (fixtures and examples)"
#endif

namespace {

using json = nlohmann::ordered_json;

const std::string kBin = BRIDGE_BIN_DIR;
const std::string kSource = BRIDGE_SOURCE_DIR;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct DesignRun {
    int status = -1;
    std::string console;
    std::string designReport;
    json results;
};

// `program` --input bridge.dat --report report.txt --results results.json
// `options` in a folder of its own, with `combinations` as c.json.
DesignRun runDesign(const std::string& program, const std::string& input, const std::string& options,
                    const std::string& combinations = std::string()) {
    std::string dir = ::testing::TempDir() + "design_values_XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return {};
    std::ofstream(dir + "/bridge.dat", std::ios::binary) << input;
    if (!combinations.empty()) std::ofstream(dir + "/c.json", std::ios::binary) << combinations;
    const std::string command = "cd '" + dir + "' && '" + kBin + "/" + program +
                                "' --input bridge.dat --report report.txt --results results.json " + options +
                                " > console.txt 2>&1 < /dev/null";
    DesignRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.console = readFile(dir + "/console.txt");
    run.designReport = readFile(dir + "/design.txt");
    run.results = json::parse(readFile(dir + "/results.json"), nullptr, false);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

double number(const json& value) { return value.get<double>(); }

const json& row(const json& table, int index) { return table.at("rows").at(static_cast<std::size_t>(index - 1)); }

// The effective moduli of the header comment, kN/m^2 for E in MPa.
double metricModulus(double mpa) { return mpa * 92.9 * 10.7639; }
double laneModulus(double mpa) { return mpa * 92.9 * 3.28084 * 3.28084; }

// ---------------------------------------------------------------------------
// Two equal spans of 100 ft (30.48 m), one member each with its midpoint as
// intermediate point: moment points 1 (joint 1), 2 (15.24 m), 3 (joint 2),
// 4, 5. Dead load w = 20 kN/m; one truck of one 100 kN axle.
const std::string kTwoSpansDeadAndAxle =
    "TWO EQUAL SPANS, DEAD LOAD AND ONE AXLE\n"
    "2 X 100 FT (30.48 M), W = 20 KN/M, P = 100 KN\n"
    "3,0,3,0,1\n"
    "SYMMETRY JOINT,3\n"
    "LANE LOADING,N\nDEAD LOAD,Y\nPRESTRESSING,N\nSETTLEMENT,N\n"
    "INTERMEDIATE POINTS,1\n"
    "COORDINATE LINES,1\n3,1,0,30.48\n"
    "MODULUS OF ELASTICITY (MPa)\n30000\n"
    "INERTIA GROUPS,1\n1,3,0.5\n"
    "SUPPORTS\n1\n2\n3\n"
    "AXLE,1\nLR\n100\n"
    "DEAD LOAD DISPLACEMENTS,Y\n20,0,0\n";

const std::string kUltimate =
    "{\"combinations\": [{\"name\": \"ULTIMATE\", \"deadLoad\": 1.25, \"prestress\": 0, \"settlement\": 0,\n"
    " \"liveLoad\": 1.75, \"dynamicAllowance\": 0.33, \"liveLoadFrom\": \"trucks\"}]}\n";

// 1.25 x dead + 1.75 x (1 + 0.33) x truck on the two spans, by hand.
//   Dead load, two equal spans L = 30.48 m under w = 20 kN/m (three-moment
//   equation): M_B = -w L^2 / 8 = -2322.576 kN.m; at midspan of a span
//   R_A L/2 - w L^2/8 with R_A = 3 w L / 8: w L^2 / 16 = 1161.288 kN.m;
//   R_B = 10 w L / 8 = 762 kN.
//   One axle P = 100 kN at a (ft) in span 1, L = 100 ft (three-moment
//   equation): M_B = -P a (L^2 - a^2) / (4 L^2); the same with c from the
//   far end C for an axle in span 2. The moment at midspan of span 1 is its
//   simple-span moment plus M_B / 2.
//   - midspan maximum, axle on the point (a = 50): P L/4 + M_B/2 =
//     P (25 - 9.375) = 13 P L / 64 = 2031.25 kN.ft = 619.125 kN.m;
//   - midspan minimum, axle in span 2 at the whole foot where c (L^2 - c^2)
//     is largest, c = 58 (58 x 6636 = 384888 against 384807 at 57 and
//     384621 at 59; 142 ft from the left end): M_B / 2 = -P 384888 / 80000
//     = -481.11 kN.ft = -146.642 kN.m;
//   - support minimum, a = 58 in span 1: -962.22 kN.ft = -293.285 kN.m;
//   - support maximum 0 (every axle position hogs the support or is off
//     the bridge); reaction at B with the axle on it: P = 100 kN.
//   1.75 x 1.33 = 2.3275:
//     midspan max 1.25 x 1161.288 + 2.3275 x 619.125 = 1451.610 + 1441.013 = 2892.623
//     midspan min 1451.610 + 2.3275 x -146.642 = 1451.610 - 341.309 = 1110.301
//     support min 1.25 x -2322.576 + 2.3275 x -293.285 = -2903.220 - 682.621 = -3585.841
//     support max -2903.220 + 0 = -2903.220
//     reaction at B, max 1.25 x 762 + 2.3275 x 100 = 952.5 + 232.75 = 1185.25
TEST(DesignValues, TwoSpansUnderFactoredDeadLoadAndTruckMatchTheHandCombination) {
    const DesignRun run = runDesign("ORVALDA1", kTwoSpansDeadAndAxle, "--combinations c.json", kUltimate);
    ASSERT_EQ(run.status, 0) << run.console;
    const json& c = run.results.at("combinations").at(0);
    EXPECT_EQ(c.at("name"), "ULTIMATE");
    EXPECT_TRUE(c.at("notAnalysed").empty());
    const json& midspan = row(c.at("moments"), 2);
    const json& support = row(c.at("moments"), 3);
    const double tolerance = 2e-4;  // relative: single precision and the feet's round trip
    EXPECT_NEAR(number(midspan.at("maxMoment")), 2892.623, 2892.623 * tolerance);
    EXPECT_NEAR(number(midspan.at("minMoment")), 1110.301, 1110.301 * tolerance);
    EXPECT_NEAR(number(support.at("minMoment")), -3585.841, 3585.841 * tolerance);
    EXPECT_NEAR(number(support.at("maxMoment")), -2903.220, 2903.220 * tolerance);
    EXPECT_NEAR(number(row(c.at("reactions"), 2).at("maxReaction")), 1185.25, 1185.25 * tolerance);
    // The midspan maximum took the dead load at 1.25 and truck 1 with its
    // axle on the point, 50 ft = 15.24 m from the left end.
    const json& takes = midspan.at("maxTakes");
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(takes.at(0).at("effect"), "deadLoad");
    EXPECT_EQ(number(takes.at(0).at("factor")), 1.25);
    EXPECT_NEAR(number(takes.at(0).at("value")), 1161.288, 1161.288 * tolerance);
    EXPECT_EQ(takes.at(1).at("effect"), "truck");
    EXPECT_EQ(takes.at(1).at("truck"), 1);
    EXPECT_NEAR(number(takes.at(1).at("frontAxle")), 15.24, 1e-4);
    EXPECT_NEAR(number(takes.at(1).at("value")), 619.125, 619.125 * tolerance);
    EXPECT_NEAR(number(takes.at(1).at("factor")) * (1.0 + number(takes.at(1).at("dynamicAllowance"))) *
                    number(takes.at(1).at("value")),
                1441.013, 1441.013 * tolerance);
    // The support minimum's axle stands 58 ft = 17.678 m from the left end.
    EXPECT_NEAR(number(support.at("minTakes").at(1).at("frontAxle")), 58.0 / 3.28084, 1e-4);
}

// The dead load between the joints: at x in a member of length L under w,
// M(x) = w x (L - x) / 2 + M1 (1 - x / L) + M2 x / L from the member's own
// end moments, V(x) = V1 - w x. Two equal spans L = 10 m under w = 12 kN/m,
// three intermediate points a member: M_A = 0, M_B = -w L^2 / 8 = -150,
// R_A = 3 w L / 8 = 45, so at 2.5, 5 and 7.5 m:
//   M = 12 x 2.5 x 7.5 / 2 - 150 x 0.25 = 112.5 - 37.5 = 75,
//       12 x 5 x 5 / 2 - 150 x 0.5 = 75, 112.5 - 112.5 = 0;
//   V = 45 - 12 x = 15, -15, -45.
// The same rule checked at every intermediate point of three unequal spans,
// against the member end forces of the same results.
TEST(DesignValues, DeadLoadBetweenTheJointsIsTheSimpleSpanMomentOnTheLineOfTheEndMoments) {
    const std::string twoSpans =
        "DEAD LOAD ON TWO SPANS\n10 M + 10 M, W = 12 KN/M\n3,0,3,0,0\nSYMMETRY JOINT,3\n"
        "LANE LOADING,N\nDEAD LOAD,Y\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,3\n"
        "COORDINATE LINES,1\n3,1,0,10\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,1\n1,3,0.001\n"
        "SUPPORTS\n1\n2\n3\nDEAD LOAD DISPLACEMENTS,Y\n12,0,0\n";
    const DesignRun run = runDesign("ORVALDA1", twoSpans, "--deflections");
    ASSERT_EQ(run.status, 0) << run.console;
    const json& effects = run.results.at("deadLoad").at("pointEffects");
    const double expectedMoment[] = {75.0, 75.0, 0.0};
    const double expectedShear[] = {15.0, -15.0, -45.0};
    for (int i = 0; i < 3; ++i) {
        const json& r = row(effects, 2 + i);
        SCOPED_TRACE("x = " + std::to_string(2.5 * (i + 1)));
        EXPECT_TRUE(r.at("joint").is_null());
        EXPECT_NEAR(number(r.at("x")), 2.5 * (i + 1), 1e-5);
        EXPECT_NEAR(number(r.at("moment")), expectedMoment[i], 1e-3);
        EXPECT_NEAR(number(r.at("shearLeft")), expectedShear[i], 1e-3);
        EXPECT_NEAR(number(r.at("shearRight")), expectedShear[i], 1e-3);
    }
    EXPECT_NEAR(number(row(effects, 5).at("moment")), -150.0, 1e-3);  // joint 2
    EXPECT_NEAR(number(row(effects, 5).at("shearLeft")), -75.0, 1e-3);  // -5 w L / 8
    EXPECT_NEAR(number(row(effects, 5).at("shearRight")), 75.0, 1e-3);
    EXPECT_NEAR(number(row(effects.at("supports"), 2).at("reaction")), 150.0, 1e-3);  // 10 w L / 8

    // Three spans of 8, 12 and 9 m, 2 members each, 3 points a member, w =
    // 10 kN/m; its end moments are the run's own.
    const std::string threeSpans =
        "DEAD LOAD ON THREE SPANS\n8 M + 12 M + 9 M\n7,0,4,0,0\nSYMMETRY JOINT,7\n"
        "LANE LOADING,N\nDEAD LOAD,Y\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,3\n"
        "COORDINATE LINES,3\n3,1,0,4\n3,3,8,6\n3,5,20,4.5\nMODULUS OF ELASTICITY (MPa)\n30000\n"
        "INERTIA GROUPS,1\n1,7,0.2\nSUPPORTS\n1\n3\n5\n7\nDEAD LOAD DISPLACEMENTS,Y\n10,0,0\n";
    const DesignRun three = runDesign("ORVALDA1", threeSpans, "--deflections");
    ASSERT_EQ(three.status, 0) << three.console;
    const json& ends = three.results.at("deadLoad").at("memberEndForces").at("rows");
    const json& points = three.results.at("deadLoad").at("pointEffects");
    const double w = 10.0;
    const double lengths[] = {4.0, 4.0, 6.0, 6.0, 4.5, 4.5};
    double start = 0.0;
    for (int m = 1; m <= 6; ++m) {
        const double l = lengths[m - 1];
        // On the member: moments counterclockwise positive, so the bending
        // moment is -M1 at the start and M2 at the end.
        const double m1 = -number(ends.at(2 * (m - 1)).at("moment"));
        const double m2 = number(ends.at(2 * (m - 1) + 1).at("moment"));
        for (int j = 1; j <= 3; ++j) {
            const double x = l * j / 4.0;
            const json& r = row(points, (m - 1) * 4 + 1 + j);
            SCOPED_TRACE("member " + std::to_string(m) + ", point " + std::to_string(j));
            EXPECT_NEAR(number(r.at("x")), start + x, 1e-4);
            EXPECT_NEAR(number(r.at("moment")), w * x * (l - x) / 2.0 + m1 * (1.0 - x / l) + m2 * x / l, 2e-3);
        }
        start += l;
    }
}

// A simple span L = 10 m, w = 12 kN/m, E = 30000 MPa, I = 0.001 m^4, its
// midpoint the one intermediate point: 5 w L^4 / (384 E I) = 600000 /
// (384 x 2.99990e7 kN/m^2 x 0.001 m^4) x 1000 mm = 52.085 mm, downward.
// The middle support of two 10 m spans settled by 0.01 m: with v(0) = 0,
// v''(0) = 0 (no moment at the end) and v'(L) = 0 by symmetry, each span's
// line is v = -3 d x / (2 L) + d x^3 / (2 L^3), so at midspan -11 d / 16 =
// -6.875 mm, whatever E I.
TEST(DesignValues, DeadLoadAndSettlementDeflectionsAreTheBeamsInMillimetres) {
    const std::string simpleSpan =
        "DEAD LOAD ON A SIMPLE SPAN\n10 M, W = 12 KN/M\n2,0,2,0,0\nSYMMETRY JOINT,2\n"
        "LANE LOADING,N\nDEAD LOAD,Y\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,1\n"
        "COORDINATE LINES,1\n2,1,0,10\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,1\n1,2,0.001\n"
        "SUPPORTS\n1\n2\nDEAD LOAD DISPLACEMENTS,Y\n12,0,0\n";
    const DesignRun run = runDesign("ORVALDA1", simpleSpan, "--deflections");
    ASSERT_EQ(run.status, 0) << run.console;
    const json& effects = run.results.at("deadLoad").at("pointEffects");
    const double w = 12.0;
    const double l = 10.0;
    const double ei = metricModulus(30000.0) * 0.001;
    const double expected = -5.0 * w * std::pow(l, 4) / (384.0 * ei) * 1000.0;  // -52.085 mm
    EXPECT_NEAR(number(row(effects, 2).at("deflection")), expected, 1e-4 * std::fabs(expected));
    EXPECT_NEAR(number(row(effects, 2).at("moment")), w * l * l / 8.0, 1e-3);
    EXPECT_EQ(number(row(effects, 1).at("deflection")), 0.0);

    const DesignRun settled =
        runDesign("ORVALDA1", readFile(kSource + "/tests/fixtures/settlement_middle.dat"), "--deflections");
    ASSERT_EQ(settled.status, 0) << settled.console;
    const json& s = settled.results.at("settlement").at("pointEffects");
    EXPECT_NEAR(number(row(s, 2).at("deflection")), -6.875, 1e-3);
    EXPECT_NEAR(number(row(s, 3).at("deflection")), -10.0, 1e-4);  // the settled support
    EXPECT_NEAR(number(row(s, 4).at("deflection")), -6.875, 1e-3);
}

// Prestress: two equal spans, constant inertia, the same primary moment M0
// = 100 at every joint: the secondary moment is -1.5 M0 = -150 at the
// middle support and 0 at the ends, linear between, so -75 at each 5 m
// joint, shears -150 / 10 = -15 in span 1 and +15 in span 2, and reactions
// -15, 30, -15 (balanced: prestressing is no load).
TEST(DesignValues, PrestressSecondaryEffectsAreLinearBetweenTheJoints) {
    const DesignRun run =
        runDesign("ORVALDA1", readFile(kSource + "/tests/fixtures/prestress_two_spans.dat"), "--deflections");
    ASSERT_EQ(run.status, 0) << run.console;
    const json& effects = run.results.at("prestress").at("pointEffects");
    // Joints 1..5 at 0, 5, 10, 15, 20 m; one intermediate point a member.
    EXPECT_NEAR(number(row(effects, 2).at("moment")), -37.5, 1e-2);  // 2.5 m
    EXPECT_NEAR(number(row(effects, 3).at("moment")), -75.0, 1e-2);
    EXPECT_NEAR(number(row(effects, 5).at("moment")), -150.0, 1e-2);
    EXPECT_NEAR(number(row(effects, 5).at("shearLeft")), -15.0, 1e-3);
    EXPECT_NEAR(number(row(effects, 5).at("shearRight")), 15.0, 1e-3);
    EXPECT_FALSE(row(effects, 5).contains("deflection"));
    const json& supports = effects.at("supports");
    EXPECT_NEAR(number(row(supports, 1).at("reaction")), -15.0, 1e-3);
    EXPECT_NEAR(number(row(supports, 2).at("reaction")), 30.0, 1e-3);
    EXPECT_NEAR(number(row(supports, 3).at("reaction")), -15.0, 1e-3);
}

// Lane loading on a simple span L = 100 ft (30.48 m), W = 9.3 kN/m, P = 80
// kN, its midpoint the one intermediate point. The midpoint's moment
// influence line is the triangle of height L/4 (a simple span is
// determinate), every ordinate positive: W L^2 / 8 + P L / 4 = 1079.998 +
// 609.6 = 1689.598 kN.m, with P on the point; nothing negative, so a
// minimum of 0. The deflection line is positive throughout too: W 5 L^4 /
// (384 E I) + P L^3 / (48 E I) with P at the midpoint. The reaction at joint
// 1: W L / 2 + P = 141.732 + 80 = 221.732 kN, which the report's lane
// reaction table gives as well.
TEST(DesignValues, LaneLoadingOnASimpleSpanIsTheUniformLoadEverywhereAndTheKnifeEdgeAtThePeak) {
    const std::string lane =
        "LANE LOADING ON A SIMPLE SPAN\n100 FT (30.48 M), W = 9.3 KN/M, P = 80 KN\n2,0,2,0,0\nSYMMETRY JOINT,2\n"
        "LANE LOADING,Y\nDEAD LOAD,N\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,1\n"
        "COORDINATE LINES,1\n2,1,0,30.48\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,1\n1,2,0.5\n"
        "SUPPORTS\n1\n2\nLANE LOADS\n9.3,80\n";
    const DesignRun run = runDesign("ORVALDA1", lane, "--nodal-moments no --deflections");
    ASSERT_EQ(run.status, 0) << run.console;
    const json& envelopes = run.results.at("laneLoading").at("pointEnvelopes");
    const double w = 9.3;
    const double p = 80.0;
    const double l = 30.48;
    const json& midpoint = row(envelopes.at("moments"), 2);
    EXPECT_EQ(midpoint.at("rule"), "influence line");
    EXPECT_NEAR(number(midpoint.at("maxMoment")), w * l * l / 8.0 + p * l / 4.0, 1689.6 * 1e-5);
    EXPECT_NEAR(number(midpoint.at("knifeEdgeAtMax")), l / 2.0, 1e-4);
    EXPECT_NEAR(number(midpoint.at("minMoment")), 0.0, 1e-2);
    // The report's own greatest span moment, P at the midspan foot.
    EXPECT_NEAR(number(row(run.results.at("laneLoading").at("positiveMoments"), 1).at("moment")),
                number(midpoint.at("maxMoment")), 1689.6 * 1e-5);
    const double ei = laneModulus(30000.0) * 0.5;
    const double deflection = -(5.0 * w * std::pow(l, 4) / (384.0 * ei) + p * std::pow(l, 3) / (48.0 * ei)) * 1000.0;
    const json& sag = row(envelopes.at("deflections"), 2);
    EXPECT_NEAR(number(sag.at("minDeflection")), deflection, 1e-4 * std::fabs(deflection));
    EXPECT_NEAR(number(sag.at("knifeEdgeAtMin")), l / 2.0, 1e-4);
    const double reaction = w * l / 2.0 + p;
    EXPECT_NEAR(number(row(envelopes.at("reactions"), 1).at("maxReaction")), reaction, reaction * 1e-5);
    EXPECT_NEAR(number(row(run.results.at("laneLoading").at("reactions"), 1).at("reaction")), reaction,
                reaction * 1e-5);
    // Per span: that sag, and L / |sag| rounded down.
    const json& span = row(run.results.at("liveLoadDeflections"), 1);
    EXPECT_NEAR(number(span.at("deflection")), deflection, 1e-4 * std::fabs(deflection));
    EXPECT_EQ(span.at("from").at("effect"), "lane");
    const long ratio = static_cast<long>(std::floor(l * 1000.0 / std::fabs(number(span.at("deflection")))));
    EXPECT_EQ(span.at("ratio"), ratio);
    EXPECT_EQ(span.at("ratioText"), "L/" + std::to_string(ratio));
}

// A point whose influence line changes sign inside its own member: two
// equal spans L = 100 ft (30.48 m), one member each, nine intermediate
// points, the point at x = 0.9 L (point 10). With a unit load at a in span
// 1 (three-moment equation) M_B(a) = -a (L^2 - a^2) / (4 L^2) and
//   M_x(a) = a (L - x) / L + (x / L) M_B(a)   for a <= x,
//            x (L - a) / L + (x / L) M_B(a)   for a >= x;
// with it at c from the far end C in span 2, M_x = (x / L) M_B(c) < 0 (its
// peak at c = L / sqrt(3), 17.60 m from C, 43.36 m from A). Near both ends of
// span 1 the hogging part wins: the line is negative there and positive
// around the point. The lane's extremes are W times the areas of each sign
// plus P at the peak of that sign, here integrated from these closed forms
// by Simpson's rule on a fine grid with the zeros found by bisection.
namespace twoSpans {

const double L = 30.48;
const double x = 0.9 * L;

double mB(double a) { return -a * (L * L - a * a) / (4.0 * L * L); }
double inSpan1(double a) { return (a <= x ? a * (L - x) / L : x * (L - a) / L) + x / L * mB(a); }
double inSpan2(double c) { return x / L * mB(c); }

// The areas of each sign of f over 0..L, and its greatest and least value.
struct Line {
    double positive = 0, negative = 0, largest = 0, smallest = 0;
};

void integrate(double (*f)(double), Line& line) {
    const int n = 200000;  // even, for Simpson's rule on each sign's part
    const double h = L / n;
    for (int i = 0; i < n; ++i) {
        const double a0 = i * h;
        const double a1 = a0 + h;
        const double mid = f(a0 + h / 2);
        const double area = h / 6.0 * (f(a0) + 4.0 * mid + f(a1));
        (area > 0 ? line.positive : line.negative) += area;
        line.largest = std::max({line.largest, f(a0), mid});
        line.smallest = std::min({line.smallest, f(a0), mid});
    }
}

}  // namespace twoSpans

TEST(DesignValues, LaneLoadingTakesEachSignOfALineThatChangesSignInsideItsMember) {
    const std::string input =
        "LANE LOADING ON TWO SPANS\n2 X 100 FT (30.48 M), W = 9.3 KN/M, P = 80 KN\n3,0,3,0,0\nSYMMETRY JOINT,3\n"
        "LANE LOADING,Y\nDEAD LOAD,N\nPRESTRESSING,N\nSETTLEMENT,N\nINTERMEDIATE POINTS,9\n"
        "COORDINATE LINES,1\n3,1,0,30.48\nMODULUS OF ELASTICITY (MPa)\n30000\nINERTIA GROUPS,1\n1,3,0.5\n"
        "SUPPORTS\n1\n2\n3\nLANE LOADS\n9.3,80\n";
    const DesignRun run = runDesign("ORVALDA1", input, "--nodal-moments no --combinations c.json", kUltimate);
    ASSERT_EQ(run.status, 0) << run.console;
    twoSpans::Line line;
    twoSpans::integrate(twoSpans::inSpan1, line);
    twoSpans::integrate(twoSpans::inSpan2, line);
    // The line does change sign inside span 1 (near both of its ends).
    ASSERT_LT(twoSpans::inSpan1(0.05 * twoSpans::L), 0.0);
    ASSERT_GT(twoSpans::inSpan1(twoSpans::x), 0.0);
    const double w = 9.3;
    const double p = 80.0;
    const json& r = row(run.results.at("laneLoading").at("pointEnvelopes").at("moments"), 10);
    EXPECT_NEAR(number(r.at("x")), twoSpans::x, 1e-4);
    const double max = w * line.positive + p * line.largest;
    const double min = w * line.negative + p * line.smallest;
    EXPECT_NEAR(number(r.at("maxMoment")), max, 2e-4 * std::fabs(max));
    EXPECT_NEAR(number(r.at("minMoment")), min, 2e-4 * std::fabs(min));
    // P at the point itself for the maximum, at the peak in span 2 for the
    // minimum: 2 L - L / sqrt(3) from the left end.
    EXPECT_NEAR(number(r.at("knifeEdgeAtMax")), twoSpans::x, 1e-3);
    EXPECT_NEAR(number(r.at("knifeEdgeAtMin")), 2.0 * twoSpans::L - twoSpans::L / std::sqrt(3.0), 2e-3);
}

// Two equal spans of 20.5 ft: at every joint the lane moments are those of
// the report's nodal moment table, worked out the same way whether the
// table was asked for or not; the middle support's reaction, W over both
// spans (its influence line is positive over both) and P on the support,
// is 10 W L / 8 + P = 1.25 x 9.3 x 6.2484 + 80 = 152.638 kN, as the
// report's lane reaction table gives it.
TEST(DesignValues, LaneMomentsAtTheJointsAreTheNodalMomentTable) {
    const std::string input = readFile(kSource + "/tests/fixtures/lane_two_spans.dat");
    const DesignRun asked = runDesign("ORVALDA1", input, "--nodal-moments yes --deflections");
    const DesignRun notAsked = runDesign("ORVALDA1", input, "--nodal-moments no --deflections");
    ASSERT_EQ(asked.status, 0) << asked.console;
    ASSERT_EQ(notAsked.status, 0) << notAsked.console;
    const json& table = asked.results.at("laneLoading").at("nodalMoments").at("rows");
    int joints = 0;
    for (const json* run : {&asked.results, &notAsked.results}) {
        for (const json& r : run->at("laneLoading").at("pointEnvelopes").at("moments").at("rows")) {
            if (r.at("joint").is_null()) continue;
            const json& printed = table.at(r.at("joint").get<std::size_t>() - 1);
            SCOPED_TRACE("joint " + r.at("joint").dump());
            EXPECT_EQ(r.at("rule"), "nodal moments");
            EXPECT_EQ(r.at("maxMoment"), printed.at("positiveMoment"));
            EXPECT_EQ(r.at("minMoment"), printed.at("negativeMoment"));
            ++joints;
        }
    }
    EXPECT_EQ(joints, 2 * 9);
    EXPECT_EQ(notAsked.results.at("laneLoading").count("nodalMoments"), 0u);
    const double reaction = 1.25 * 9.3 * 6.2484 + 80.0;
    EXPECT_NEAR(number(row(asked.results.at("laneLoading").at("pointEnvelopes").at("reactions"), 2).at("maxReaction")),
                reaction, reaction * 2e-5);
    EXPECT_NEAR(number(row(asked.results.at("laneLoading").at("reactions"), 2).at("reaction")), reaction,
                reaction * 2e-5);
}

// ORVALDB has one truck and no other analysis: a combination is its truck
// alone, the rest named as not analysed, with one warning on the console.
TEST(DesignValues, ProgramCCombinesItsTruckAndNamesWhatItHasNot) {
    const DesignRun run = runDesign("ORVALDB", readFile(kSource + "/tests/fixtures/simple_span_c.dat"),
                                    "--combinations c.json --design-report design.txt",
                                    readFile(kSource + "/examples/combinations.json"));
    ASSERT_EQ(run.status, 0) << run.console;
    const json& service = run.results.at("combinations").at(0);
    EXPECT_EQ(service.at("notAnalysed"), json::array({"deadLoad", "prestress", "settlement", "lane"}));
    // SERVICE: 1.0 x 1.33 x the truck's extreme, at every moment point.
    const json& truck = run.results.at("trucks").at(0).at("moments").at("rows");
    const json& combined = service.at("moments").at("rows");
    ASSERT_EQ(truck.size(), combined.size());
    for (std::size_t i = 0; i < truck.size(); ++i) {
        EXPECT_FLOAT_EQ(combined.at(i).at("maxMoment").get<float>(), 1.33f * truck.at(i).at("maxMoment").get<float>());
    }
    std::size_t warnings = 0;
    for (std::size_t at = run.console.find("did not analyse"); at != std::string::npos;
         at = run.console.find("did not analyse", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_NE(run.designReport.find("SERVICE: dead load, prestress, settlement, lane loading"), std::string::npos);
}

// The combinations take a truck's critical extreme where the run worked it
// out. A 20 m simple span under one axle P = 100 kN, its result points every
// 2.5 m, combined as 1.0 x live load (trucks) with no dynamic allowance:
//   - with --critical-placement the axle stands on each point a in turn:
//     M = P a (L - a) / L, 218.75, 375, 468.75 and at midspan P L / 4 = 500
//     kN.m, symmetric about midspan;
//   - without it the stepped positions miss midspan: ORVALDA1 steps 1 ft
//     (midspan is 32.81 ft; the axle at 33 ft = 10.0584 m gives
//     P x 10 x (20 - 10.0584) / 20 = 497.08), ORVALDB 1/1.64 m (16/1.64 =
//     9.7561 m gives P x 9.7561 x 10 / 20 = 487.80; 17/1.64 = 10.3659 m
//     gives 481.71).
TEST(DesignValues, CombinationsTakeTheCriticalExtremeWhereItWasWorkedOut) {
    const std::string live =
        "{\"combinations\": [{\"name\": \"LIVE\", \"deadLoad\": 0, \"prestress\": 0, \"settlement\": 0,\n"
        " \"liveLoad\": 1.0, \"dynamicAllowance\": 0, \"liveLoadFrom\": \"trucks\"}]}\n";
    struct Case {
        const char* program;
        const char* fixture;
        double stepped;  // the stepped maximum at midspan, above
    };
    for (const Case& c : {Case{"ORVALDA1", "twenty_metre_span.dat", 497.08},
                          Case{"ORVALDB", "twenty_metre_span_c.dat", 487.80}}) {
        SCOPED_TRACE(c.program);
        const std::string input = readFile(kSource + "/tests/fixtures/" + c.fixture);
        const DesignRun critical = runDesign(c.program, input, "--critical-placement --combinations c.json", live);
        ASSERT_EQ(critical.status, 0) << critical.console;
        const json& combination = critical.results.at("combinations").at(0);
        EXPECT_TRUE(combination.at("notAnalysed").empty());
        const json& moments = combination.at("moments");
        // Moment points 1..9: the joints at 0 and 20 m, between them every 2.5 m.
        const double expected[] = {0.0, 218.75, 375.0, 468.75, 500.0, 468.75, 375.0, 218.75, 0.0};
        for (int point = 1; point <= 9; ++point) {
            EXPECT_NEAR(number(row(moments, point).at("maxMoment")), expected[point - 1], 1e-3) << "point " << point;
        }
        const json& midspan = row(moments, 5);
        EXPECT_EQ(midspan.at("maxMoment").get<float>(), 500.0f);
        const json& take = midspan.at("maxTakes").at(0);
        EXPECT_EQ(take.at("effect"), "truck");
        EXPECT_EQ(take.at("critical"), true);
        EXPECT_EQ(take.at("axleOnPoint"), 1);
        EXPECT_NEAR(number(take.at("frontAxle")), 10.0, 1e-5);

        const DesignRun stepped = runDesign(c.program, input, "--combinations c.json", live);
        ASSERT_EQ(stepped.status, 0) << stepped.console;
        const json& steppedMidspan = row(stepped.results.at("combinations").at(0).at("moments"), 5);
        EXPECT_NEAR(number(steppedMidspan.at("maxMoment")), c.stepped, 0.01);
        EXPECT_EQ(steppedMidspan.at("maxTakes").at(0).at("critical"), false);
    }
}

}  // namespace
