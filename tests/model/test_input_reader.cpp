// Reading the bridge model: sections in order with their conditions, unit
// conversions, coordinate generation, symmetry, spans, MEMBERS records and
// the checks that stop a file no analysis could use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/input_channel.h"
#include "common/report_channel.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"

namespace bridge {
namespace {

// Holds all that a reading fills, the input channel included, because some tests go on reading
// from the channel to see where readBridgeModel left it.
struct ReadResult {
    BridgeModel model;
    MembersFile members;
    InputChannel input;
    ReportChannel report;
};

// Reads the text as if it were the file "bridge.dat", the name the stop messages must quote, and
// keeps the report in memory. An InputError passes through to the caller, which the table of
// unusable files relies on. The ModelReading ends with this function, so a test that needs its
// warnings has to build its own.
void readText(ReadResult& r, const std::string& text) {
    r.input.openText("bridge.dat", text);
    r.report.openMemory();
    ModelReading reading{r.input, r.report, r.members, r.model, "bridge.dat", "01-02-2026"};
    readBridgeModel(reading);
}

std::string header(const std::string& counts, const std::string& symmetry, int points = 0) {
    return "TITLE ONE\nTITLE TWO\n" + counts + "\nSYM," + symmetry +
           "\nLANE,N\nDEAD,N\nPRESTRESS,N\nSETTLE,N\nPOINTS," + std::to_string(points) + "\n";
}

// Five joints 10 m apart, supports at 1, 3 and 5, one inertia.
const std::string kFiveJointBody =
    "COORDS,1\n5,1,0,10\nE\n200000\nINERTIA,1\n1,5,0.5\nSUPPORTS\n1\n3\n5\n";

// A coordinate line gives a count, a first joint, an x and a spacing. "3,1,0,10" puts joints 1 to
// 3 at 0, 10 and 20; "1,3,25,0" then moves joint 3 to 25. With a count of one the spacing is added
// to x, so "1,5,35,5" puts joint 5 at 40.
TEST(ReadBridgeModel, CoordinateLinesGenerateJointsAndConvertToFeet) {
    ReadResult r;
    // Line 2 overwrites joint 3 and uses the single-joint rule: joint 4 at 25 + 5.
    readText(r, header("5,0,2,0,0", "5") +
                    "COORDS,4\n3,1,0,10\n1,3,25,0\n1,4,25,5\n1,5,35,5\n"
                    "E\n200\nINERTIA,1\n1,5,1\nSUPPORTS\n1\n5\n");
    const float expectedMetres[] = {0.0f, 10.0f, 25.0f, 30.0f, 40.0f};
    for (int j = 1; j <= 5; ++j) {
        // Compared exactly, not within a tolerance: the conversion has to be one single-precision
        // multiplication by this same constant to give equal bits.
        EXPECT_EQ(r.model.jointX(j), expectedMetres[j - 1] * 3.28084f) << "joint " << j;
    }
    EXPECT_EQ(r.model.totalLength, 40.0f * 3.28084f - 0.0f);
    EXPECT_EQ(r.model.elasticModulus, 200.0f * 92.9f);
    // An inertia scales with the fourth power of length, and 3.28084 to the fourth is about
    // 115.86178.
    EXPECT_EQ(r.model.nodalInertia(3), 1.0f * 115.86178f);
}

// A count of zero takes x as it stands. The first line puts joint 3 at 2 x 4 = 8, then "0,3,9,5"
// moves it to 9; by the rule for a count of one it would be at 9 + 5 = 14.
TEST(ReadBridgeModel, CoordinateLineWithCountZeroPlacesItsFirstJointAtX) {
    ReadResult r;
    readText(r, header("3,0,2,0,0", "3") +
                    "COORDS,2\n3,1,0,4\n0,3,9,5\nE\n200\nINERTIA,1\n1,3,1\nSUPPORTS\n1\n3\n");
    EXPECT_EQ(r.model.jointX(3), 9.0f * 3.28084f);
}

// The reader must stop right after the supports when there are no springs or trucks, since whoever
// reads the lane loads goes on from the same channel. Reading one item too many would lose the
// label.
TEST(ReadBridgeModel, WithoutTrucksTheChannelStandsAtTheFirstItemOfTheLaterSections) {
    ReadResult r;
    readText(r, header("5,0,3,0,0", "5") + kFiveJointBody + "LANE LOADS,9.3,80\n");
    EXPECT_EQ(r.input.readText("lane label"), "LANE LOADS");
    EXPECT_EQ(r.input.readReal("uniform lane load"), 9.3f);
}

// Member 2 runs from joint 2 (0.2) to joint 3 (0.6), so its inertia is the average, 0.4 m^4, taken
// after conversion. The records can be read although no file was opened for them.
TEST(ReadBridgeModel, MembersHoldAverageInertiaAndLengthInFeet) {
    ReadResult r;
    readText(r, header("3,0,2,0,0", "3") +
                    "COORDS,1\n3,1,0,4\nE\n1000\nINERTIA,2\n1,2,0.2\n3,3,0.6\nSUPPORTS\n1\n3\n");
    const MemberRecord& m2 = r.members.read(2);
    EXPECT_EQ(m2.startJoint, 2);
    EXPECT_EQ(m2.endJoint, 3);
    EXPECT_EQ(m2.inertia, (0.2f * 115.86178f + 0.6f * 115.86178f) / 2.0f);
    // The length is the difference of two converted coordinates, 8 m and 4 m, not 4 m converted
    // once. In single precision the two can differ in the last bit, so the expected value repeats
    // the same steps.
    EXPECT_EQ(m2.length, (0.0f + 2.0f * 4.0f) * 3.28084f - (0.0f + 1.0f * 4.0f) * 3.28084f);
}

TEST(ReadBridgeModel, SymmetryMirrorsInertiasOnly) {
    ReadResult r;
    // jointCount 5, symmetry about joint 3: joints 5 and 4 copy joints 1 and 2.
    readText(r, header("5,0,2,0,0", "3") +
                    "COORDS,1\n5,1,0,10\nE\n200000\nINERTIA,3\n1,1,0.1\n2,2,0.2\n3,5,0.3\n"
                    "SUPPORTS\n1\n5\n");
    // The file itself gives 0.3 to joints 3 to 5, so 0.1 here shows that mirroring writes over
    // values already read. Joint j is copied to joint 2 x 3 - j, and the symmetry joint keeps its
    // own value.
    EXPECT_EQ(r.model.nodalInertia(5), 0.1f * 115.86178f);
    EXPECT_EQ(r.model.nodalInertia(4), 0.2f * 115.86178f);
    EXPECT_EQ(r.model.nodalInertia(3), 0.3f * 115.86178f);
}

TEST(ReadBridgeModel, SpanTableAndShearPoints) {
    struct Case {
        const char* supports;
        int supportCount;
        int spanCount;
        int spans[4][2];
        // A joint where two spans meet has a shear on either side and counts twice, so the number
        // is joints + spans - 1: 5 + 3 - 1 = 7 with both overhangs.
        int shearPoints;
    };
    const Case cases[] = {
        // Supports at both ends: one span, every joint once.
        {"1\n5\n", 2, 1, {{1, 5}}, 5},
        // Overhangs at both ends: three spans, joints 2 and 4 twice.
        {"2\n4\n", 2, 3, {{1, 2}, {2, 4}, {4, 5}}, 7},
        // Overhang at the right end only.
        {"1\n3\n", 2, 2, {{1, 3}, {3, 5}}, 6},
    };
    for (const Case& c : cases) {
        ReadResult r;
        readText(r, header("5,0," + std::to_string(c.supportCount) + ",0,0", "5") +
                        "COORDS,1\n5,1,0,10\nE\n200000\nINERTIA,1\n1,5,0.5\nSUPPORTS\n" +
                        c.supports);
        // An assertion, not an expectation, because the loop below indexes the span table up to
        // the expected count and must not run on a shorter one.
        ASSERT_EQ(r.model.spanCount, c.spanCount) << c.supports;
        for (int i = 1; i <= c.spanCount; ++i) {
            EXPECT_EQ(r.model.spanJoints(i, 1), c.spans[i - 1][0]) << c.supports << " span " << i;
            EXPECT_EQ(r.model.spanJoints(i, 2), c.spans[i - 1][1]) << c.supports << " span " << i;
        }
        EXPECT_EQ(r.model.shearPointCount, c.shearPoints) << c.supports;
    }
}

// Hinges and springs have sections here because their counts are not zero; in the tests with a
// count of zero, even the section's label is absent from the text.
TEST(ReadBridgeModel, OptionalSectionsFollowTheirCountsAndTheChannelStopsAfterSupports) {
    ReadResult r;
    // Two hinges, one spring; then a truck section.
    readText(r, header("5,2,3,1,1", "5", 1) +
                    "COORDS,1\n5,1,0,10\nE\n200000\nINERTIA,1\n1,5,0.5\n"
                    "\"HINGES, MEMBER AND RATIO\"\n1,0.25\n3,0.75\n"
                    "SUPPORTS\n1\n3\n5\nSPRINGS\n3,1000\n\"TRUCK\",1\n");
    // The hinge tables are indexed by hinge, not by member: the second hinge listed sits on member
    // 3.
    EXPECT_EQ(r.model.hingeMember(2), 3);
    EXPECT_EQ(r.model.hingeRatio(1), 0.25f);
    // Each joint has two entries, 2j - 1 and 2j. The spring at joint 3 goes into entry 5,
    // converted from per metre to per foot by division, and entry 6 stays zero.
    EXPECT_EQ(r.model.springStiffness(5), 1000.0f / 3.28084f);
    EXPECT_EQ(r.model.springStiffness(6), 0.0f);
    EXPECT_EQ(r.model.springFlag(3), 1);
    // One intermediate point in each of the 4 members plus the 5 joints gives 9.
    EXPECT_EQ(r.model.pointCount, 1 * 4 + 5);
    EXPECT_EQ(r.input.readText("truck name"), "TRUCK");
}

// The reader drops the quotes but changes neither case nor length: "y" stays lower case and "YES"
// is not cut to one letter. Code that tests a flag has to allow for that.
TEST(ReadBridgeModel, FlagsAreKeptAsRead) {
    ReadResult r;
    readText(r, "T1\nT2\n5,0,3,0,0\nSYM,5\nLANE,Y\nDEAD,y\nPRESTRESS,\"Y\"\nSETTLE,YES\nPOINTS,0\n" +
                    kFiveJointBody);
    EXPECT_EQ(r.model.laneFlag, "Y");
    EXPECT_EQ(r.model.deadLoadFlag, "y");
    EXPECT_EQ(r.model.prestressFlag, "Y");
    EXPECT_EQ(r.model.settlementFlag, "YES");
}

// The engine makes springs of positive constants only: any other is taken as
// a rigid support (or ignored off the supports), and the report says so
// under the support table.
TEST(ReadBridgeModel, SpringConstantNotPositiveIsWarnedAbout) {
    struct Case {
        const char* springs;
        std::vector<std::string> warnings;
    };
    // Joint 3 is one of the supports 1, 3 and 5 and joint 2 is not, which is why the two constants
    // that are not positive bring different warnings. The positive constant must bring none.
    const Case cases[] = {
        {"3,1000\n", {}},
        {"3,-2500\n",
         {"WARNING: SPRING CONSTANT -2500 kN/m AT JOINT 3 IS NOT POSITIVE; THE JOINT IS TAKEN AS A "
          "RIGID SUPPORT"}},
        {"2,0\n",
         {"WARNING: SPRING CONSTANT 0 kN/m AT JOINT 2 IS NOT POSITIVE; THE SPRING IS IGNORED AND "
          "THE JOINT IS NOT SUPPORTED"}},
    };
    for (const Case& c : cases) {
        ReadResult r;
        // The steps of readText are repeated here because the warnings are kept in the
        // ModelReading, which readText does not give back.
        r.input.openText("bridge.dat", header("5,0,3,1,0", "5") + kFiveJointBody + "SPRINGS\n" +
                                           c.springs);
        r.report.openMemory();
        ModelReading reading{r.input, r.report, r.members, r.model, "bridge.dat", "01-02-2026"};
        readBridgeModel(reading);
        EXPECT_EQ(reading.warnings, c.warnings) << c.springs;
        for (const std::string& warning : c.warnings) {
            // Under the support table, before the joint coordinates.
            const std::string& text = r.report.text();
            const auto at = text.find(warning + "\n");
            // Must stop the test when the warning is missing: npos is the largest position, so the
            // check that the support table comes first would then pass by itself.
            ASSERT_NE(at, std::string::npos) << c.springs;
            EXPECT_LT(text.find("SUPPORTS "), at);
            EXPECT_GT(text.find("JOINT COORDINATES(meters)"), at);
        }
    }
}

TEST(MembersFile, ReusesAFileLeftFromAnEarlierRun) {
    const std::string path = ::testing::TempDir() + "MEMBERS_reuse";
    {
        // The inner scope closes this object before the same path is opened again, as when one run
        // ends and the next begins.
        MembersFile old;
        old.open(path);
        for (int m = 1; m <= 3; ++m) old.set(m, MemberRecord{99, 99, 9.0f, 9.0f});
        old.writeTable();
    }
    {
        MembersFile members;
        members.open(path);
        // Opening a file that exists makes its old records readable before anything is set.
        EXPECT_EQ(members.read(3).endJoint, 99);
        members.set(1, MemberRecord{1, 2, 0.5f, 10.0f});
        members.set(2, MemberRecord{2, 3, 0.25f, -1.5f});
        members.writeTable();
    }
    // Little-endian 12-byte records; record 3 of the earlier run stays.
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Three records of 12 bytes: writing a table of two records must not shorten the file.
    ASSERT_EQ(bytes.size(), 36u);
    // Record 2 as set above: the joints 2 and 3 in two bytes each, then 0.25 and -1.5 as four-byte
    // reals. It starts at byte 12, and record 3 at byte 24.
    const unsigned char record2[12] = {2, 0, 3, 0, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0xc0, 0xbf};
    EXPECT_EQ(bytes.substr(12, 12), std::string(reinterpret_cast<const char*>(record2), 12));
    EXPECT_EQ(static_cast<unsigned char>(bytes[24]), 99u);
    std::remove(path.c_str());
}

TEST(MembersFile, CreatingAFileThatIsThereAfterAllOpensItWithItsRecords) {
    const std::string path = ::testing::TempDir() + "MEMBERS_create";
    // A file left by an earlier test run would hold record 1 and spoil the check that a new file
    // holds none.
    std::remove(path.c_str());
    {
        MembersFile fresh;
        fresh.create(path);
        EXPECT_THROW(fresh.read(1), FileError);  // a new file holds no record
        fresh.set(1, MemberRecord{1, 2, 0.5f, 10.0f});
        fresh.writeTable();
    }
    MembersFile again;
    // The second create finds the file the first one wrote. It must keep the records instead of
    // emptying the file.
    again.create(path);
    EXPECT_EQ(again.read(1).endJoint, 2);
    EXPECT_EQ(again.read(1).length, 10.0f);
    again.closeAndDelete();
}

TEST(MembersFile, AMissingRecordIsAProblemOfTheScratchFileWithItsStatus) {
    // Program B reads a record program A never wrote: the file does not hold
    // what the run put there, a file problem (status 4), named in quotes.
    const std::string path = ::testing::TempDir() + "MEMBERS_missing";
    MembersFile members;
    members.open(path);
    members.set(1, MemberRecord{1, 2, 0.5f, 10.0f});
    try {
        members.read(2);
        // Without this the test would pass silently if the read returned instead of throwing.
        ADD_FAILURE() << "record 2 was read";
    } catch (const std::exception& e) {
        const StopDescription stop = describeStop(e);
        EXPECT_EQ(stop.status, kExitFileError);
        EXPECT_EQ(stop.message, "the scratch file \"" + path + "\": record 2 has not been written");
    }
    members.closeAndDelete();
}

TEST(ReadBridgeModel, FilesNoAnalysisCouldUseAreStoppedWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        const char* messagePart;
    };
    // A sound body for five joints. Where it follows a faulty header, the stop has to come from
    // the header, before these lines are read; the spring cases add their section after it.
    const std::string goodTail = "COORDS,1\n5,1,0,10\nE\n200000\nINERTIA,1\n1,5,0.5\nSUPPORTS\n1\n5\n";
    // Most cases break one rule in a text that is otherwise usable as far as it goes. In "unplaced
    // joints" only joints 1 to 3 get coordinates, joint 4 stays at 0, and member 3 has the length
    // 0 - 20 = -20 m. The spring away from the supports and joint 1 off the origin are tested with
    // a truck count of 1.
    const Case cases[] = {
        {"one joint", header("1,0,1,0,0", "1") + "COORDS,0\nE\n1\nINERTIA,0\nSUPPORTS\n1\n",
         "line 3: expected a joint count of at least 2, found 1"},
        {"negative hinges", header("5,-1,2,0,0", "5") + goodTail,
         "expected a hinge count of 0 or more, found -1"},
        {"too many supports", header("3,0,4,0,0", "3") + goodTail,
         "expected at most 3 supports (one per joint), found 4"},
        {"symmetry joint", header("5,0,2,0,0", "6") + goodTail,
         "line 4: expected a symmetry joint within 1..5, found 6"},
        {"negative points", header("5,0,2,0,0", "5", -1) + goodTail,
         "expected a number of intermediate points of 0 or more, found -1"},
        {"coordinates beyond last joint", header("5,0,2,0,0", "5") + "COORDS,1\n6,1,0,10\n",
         "line 11 (joint coordinates): expected a coordinate line within joints 1..5, found joints "
         "1 to 6"},
        {"inertia joint", header("5,0,2,0,0", "5") + "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n0,5,1\n",
         "expected an inertia group within joints 1..5, found joints 0 to 5"},
        {"hinge member", header("5,1,2,0,0", "5") +
                             "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nHINGES\n5,0.5\n",
         "expected a hinge member within 1..4, found 5"},
        {"hinge twice", header("5,2,2,0,0", "5") +
                            "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nHINGES\n2,0.5\n2,0.2\n",
         "line 18 (flexural hinges): expected at most one hinge per member, found a second hinge "
         "on member 2"},
        {"modulus zero", header("5,0,2,0,0", "5") + "COORDS,1\n5,1,0,10\nE\n0\n",
         "line 13 (modulus of elasticity): expected a modulus of elasticity greater than 0 (MPa), "
         "found 0"},
        {"modulus negative", header("5,0,2,0,0", "5") + "COORDS,1\n5,1,0,10\nE\n-2E5\n",
         "found -200000"},
        {"inertia negative", header("5,0,2,0,0", "5") +
                                 "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,2\n1,2,1\n3,5,-0.25\n",
         "line 16 (nodal inertia): expected a moment of inertia of 0 or more (m^4), found -0.25"},
        // One inertia group more than the count: its numbers run into the
        // hinge section's label.
        {"inertia count one too small", header("5,1,2,0,0", "5") +
                                            "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,2,1\n"
                                            "3,5,1\nHINGES\n2,0.5\n",
         "line 16 (flexural hinges): expected the label of the flexural hinges section, found "
         "the number \"3\"; are there more inertia groups than the count 1?"},
        {"coordinate count one too small", header("5,0,2,0,0", "5") +
                                               "COORDS,1\n3,1,0,10\n2,4,30,10\nE\n1\n",
         "line 12 (modulus of elasticity): expected the label of the modulus of elasticity "
         "section, found the number \"2\"; are there more coordinate lines than the count 1?"},
        {"hinge ratio", header("5,1,2,0,0", "5") +
                            "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nHINGES\n2,1.5\n",
         "expected a hinge ratio within 0..1"},
        {"support joint", header("5,0,2,0,0", "5") +
                              "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nSUPPORTS\n1\n7\n",
         "expected a support joint within 1..5, found 7"},
        {"support twice", header("5,0,2,0,0", "5") +
                              "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nSUPPORTS\n1\n1\n",
         "found joint 1 listed again"},
        {"spring joint", header("5,0,2,1,0", "5") + goodTail + "SPRINGS\n9,100\n",
         "expected a spring support joint within 1..5, found 9"},
        {"spring not a support with trucks", header("5,0,2,1,1", "5") + goodTail + "SPRINGS\n3,100\n",
         "found joint 3 only in the spring list"},
        {"unplaced joints", header("5,0,2,0,0", "5") +
                                "COORDS,1\n3,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nSUPPORTS\n1\n5\n",
         "found member 3 (joints 3 to 4) with length -20.000 m"},
        {"decreasing x", header("3,0,2,0,0", "3") +
                             "COORDS,1\n3,1,0,-5\nE\n1\nINERTIA,1\n1,3,1\nSUPPORTS\n1\n3\n",
         "expected joints in increasing x order"},
        {"joint 1 off the origin with trucks", header("3,0,2,0,1", "3") +
                                                   "COORDS,1\n3,1,2,5\nE\n1\nINERTIA,1\n1,3,1\n"
                                                   "SUPPORTS\n1\n3\n",
         "expected joint 1 at x = 0"},
        {"file ends in supports", header("5,0,2,0,0", "5") +
                                      "COORDS,1\n5,1,0,10\nE\n1\nINERTIA,1\n1,5,1\nSUPPORTS\n1\n",
         "(supports): expected an integer support joint number, found the end of the file"},
    };
    for (const Case& c : cases) {
        // A fresh result for each case, so that nothing read before an earlier stop carries over.
        ReadResult r;
        try {
            readText(r, c.text);
            ADD_FAILURE() << c.name << ": no stop";
        } catch (const InputError& e) {
            const std::string message = e.what();
            // Each message must name the file as well as the fault, whatever the stage at which
            // the reading stopped.
            EXPECT_NE(message.find("input data file \"bridge.dat\""), std::string::npos)
                << c.name << ": " << message;
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.name << ": " << message;
        }
    }
}

}  // namespace
}  // namespace bridge
