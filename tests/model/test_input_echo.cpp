// The input echo's rules that depend on the data: centring of titles, the
// wrap of the file name line, the two support tables, the symmetry variants
// and the tables that need coordinate lines or inertia groups.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "model/input_echo.h"
#include "model/input_reader.h"

namespace bridge {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : lines(text)) {
        if (l == line) return true;
    }
    return false;
}

std::string echoOf(const std::string& fileName, const std::string& text) {
    BridgeModel model;
    MembersFile members;
    InputChannel input;
    ReportChannel report;
    input.openText(fileName, text);
    report.openMemory();
    ModelReading reading{input, report, members, model, fileName, "12-23-2026"};
    readBridgeModel(reading);
    return report.text();
}

TEST(InputEcho, TitleColumnRoundsHalvesToEven) {
    struct Case {
        int length;
        int column;
    };
    // (79 - length) / 2: 30; 29.5 -> 30; 28.5 -> 28; 1.5 -> 2; a title of 78 or more at column 1.
    const Case cases[] = {{19, 30}, {20, 30}, {22, 28}, {76, 2}, {77, 1}, {78, 1}, {90, 1}};
    for (const Case& c : cases) EXPECT_EQ(centredTitleColumn(c.length), c.column) << c.length;
}

std::string smallFile(const std::string& springConstant) {
    return "T\nU\n3,0,2,1,0\nSYM,3\nL,N\nD,N\nP,N\nS,N\nPTS,0\nCOORDS,1\n3,1,0,5\nE\n200\n"
           "INERTIA,1\n1,3,0.5\nSUPPORTS\n1\n3\nSPRINGS\n3," +
           springConstant + "\n";
}
const std::string kSmallFile = smallFile("1234.5");

TEST(InputEcho, FileNameOfTwentyCharactersKeepsDoneByOnItsLine) {
    const std::string name20 = "abcdefghijklmnop.dat";  // 20 characters
    const std::string report = echoOf(name20, kSmallFile);
    // Column 10 + 17 characters of text + 20 of name ends at column 46.
    EXPECT_TRUE(hasLine(report, std::string(9, ' ') + "input data file: " + name20 +
                                    "DONE BY:     DATE: 12-23-2026"));
}

TEST(InputEcho, LongerFileNameMovesDoneByToColumn47OfTheNextLine) {
    const std::string name21 = "abcdefghijklmnopq.dat";  // 21 characters
    const std::string report = echoOf(name21, kSmallFile);
    EXPECT_TRUE(hasLine(report, std::string(9, ' ') + "input data file: " + name21));
    EXPECT_TRUE(hasLine(report, std::string(46, ' ') + "DONE BY:     DATE: 12-23-2026"));
}

TEST(InputEcho, ModulusInFreeFormAndSpringConstantRoundedToWholeKnPerMetre) {
    EXPECT_TRUE(hasLine(echoOf("b.dat", kSmallFile),
                        "                  MODULUS OF ELASTICITY (MPa)=  200 "));
    // The constant goes to kN/ft and back (a few ulps of change, far from the
    // .5 tie) and is shown without decimals in its ten-digit field; joint 1
    // is a rigid support of the same table.
    const std::string spring = std::string(21, ' ') + "  3" + std::string(19, ' ');
    struct Case {
        const char* constant;
        const char* shown;
    };
    const Case cases[] = {{"1234.4", "      1234"}, {"1234.6", "      1235"}, {"2500", "      2500"}};
    for (const Case& c : cases) {
        const std::string report = echoOf("b.dat", smallFile(c.constant));
        EXPECT_TRUE(hasLine(report, spring + c.shown)) << c.constant;
        EXPECT_TRUE(hasLine(report, "                       1")) << c.constant;
    }
}

TEST(InputEcho, WithoutSpringsTheSupportTableListsJointsAtColumn32AndTrucksAreAnnounced) {
    const std::string report =
        echoOf("r.dat", "T\nU\n3,0,2,0,1\nSYM,3\nL,N\nD,N\nP,N\nS,N\nPTS,0\nCOORDS,1\n3,1,0,5\n"
                        "E\n200\nINERTIA,1\n1,3,0.5\nSUPPORTS\n1\n3\n");
    const std::string expectedSupports = "\n" + std::string(29, ' ') + "SUPPORTS\n\n" +
                                          std::string(29, ' ') + "Joint No.\n\n" +
                                          std::string(31, ' ') + "  1\n" + std::string(31, ' ') +
                                          "  3\n";
    EXPECT_NE(report.find(expectedSupports), std::string::npos) << report;
    EXPECT_NE(report.find("\n           TRUCK MOVES IN ONE FOOT INCREMENTS ACROSS STRUCTURE\n\n"),
              std::string::npos);
}

TEST(InputEcho, SymmetricBeamListsLeftHalfAndTheSymmetryLine) {
    // Seven joints symmetrical about joint 4: beam rows for members 1 to 3 only.
    const std::string report = echoOf(
        "s.dat",
        "T\nU\n7,0,2,0,0\nSYM,4\nL,N\nD,N\nP,N\nS,N\nPTS,0\nCOORDS,1\n7,1,0,10\nE\n200\n"
        "INERTIA,1\n1,4,0.5\nSUPPORTS\n1\n7\n");
    EXPECT_TRUE(hasLine(report, "                   STRUCTURE SYMMETRICAL ABOUT JT,  4 "));
    EXPECT_TRUE(hasLine(report, "          3         3          4        0.500        10.00"));
    EXPECT_FALSE(hasLine(report, "          4         4          5        0.500        10.00"));
    EXPECT_TRUE(hasLine(report, "              Structure symmetrical about joint no.  4 "));
}

TEST(InputEcho, NoCoordinateLinesNorInertiaGroupsLeavesOutTheirTables) {
    // Every joint stays at 0, so the member lengths stop the run after the echo.
    BridgeModel model;
    MembersFile members;
    InputChannel input;
    ReportChannel report;
    input.openText("z.dat", "T\nU\n3,0,2,0,0\nSYM,3\nL,N\nD,N\nP,N\nS,N\nPTS,0\nCOORDS,0\nE\n200\n"
                            "INERTIA,0\nSUPPORTS\n1\n3\n");
    report.openMemory();
    ModelReading reading{input, report, members, model, "z.dat", "12-23-2026"};
    EXPECT_THROW(readBridgeModel(reading), InputError);
    const std::string text = report.text();
    EXPECT_FALSE(hasLine(text, "                    JOINT COORDINATES(meters)"));
    EXPECT_FALSE(hasLine(text, "                         BEAM DATA        "));
    EXPECT_TRUE(hasLine(text, "    Beam Moment of Inertia based on average of adj. nodal values"));
}

}  // namespace
}  // namespace bridge
