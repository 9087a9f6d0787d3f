#include <gtest/gtest.h>

#include <cstring>

#include "model/shared_state.h"

namespace bridge {
namespace {

// A state with every kind of item filled, reals chosen so that a lost bit
// shows: a NaN payload, -0, a subnormal and values that are not round in binary.
HandOverImage sampleImage() {
    HandOverImage image;
    SharedState& s = image.state;
    s.jointCount = 3;
    s.supportCount = 2;
    s.springCount = 1;
    s.symmetryJoint = 2;
    s.spanCount = 2;
    s.laneFlag = std::string(1, 'N');
    s.deadLoadFlag = std::string(1, 'Y');
    s.prestressFlag = std::string(1, 'y');
    s.settlementFlag.clear();
    s.hingeCount = 1;
    s.hingeRatio = Table1<float>(1, 0.3f);
    s.hingeMember = Table1<Int16>(1, 2);
    s.nodalInertia = Table1<float>(3, 34.758534f);
    s.jointX = Table1<float>(3);
    s.jointX(2) = 32.8084f;
    s.jointX(3) = -0.0f;
    s.supportFlag = Table1<Int16>(3, 1);
    s.springStiffness = Table1<float>(6);
    s.springStiffness(5) = 1e-45f;
    std::uint32_t nanBits = 0x7fc01234u;
    std::memcpy(&s.springStiffness(6), &nanBits, 4);
    s.elasticModulus = 2787000.0f;
    s.spanJoints = Table2<Int16>(2, 2);
    s.spanJoints(1, 1) = 1;
    s.spanJoints(1, 2) = 2;
    s.spanJoints(2, 1) = 2;
    s.spanJoints(2, 2) = 3;
    Table2<double> stiffness(6, 4, 0.1);
    stiffness(6, 4) = -1.0 / 3.0;
    setHandedStiffness(s, stiffness);
    s.intermediatePoints = 4;
    image.input = {"bridge.dat", 5, 1234567890123LL, 42};
    image.report.kind = ReportKind::temporaryFile;
    image.report.descriptor = 6;
    image.report.name = "report.txt";
    image.report.temporaryPath = "/work/report.txt.tmp";
    image.report.finalPath = "/work/report.txt";
    image.batch.batch = true;
    image.batch.nodalMoments = 'N';
    image.batch.hasResults = true;
    image.batch.results = {7, "bridge.json", "/work/bridge.json.x.tmp", "/work/bridge.json"};
    image.batch.resultsBytes = 5000000000ULL;  // beyond 32 bits
    image.batch.design.criticalPlacement = true;
    image.batch.design.deflections = true;
    image.batch.design.combinationsFileName = "factors.json";
    image.batch.hasDesignReport = true;
    image.batch.designReport = {8, "design.txt", "/work/design.txt.y.tmp", "/work/design.txt"};
    image.runFolder = ".orvald-run.Ab12Cd";
    return image;
}

TEST(SharedStateImage, EveryItemComesBackBitForBit) {
    const HandOverImage image = sampleImage();
    const std::vector<unsigned char> bytes = encodeHandOver(image);
    const HandOverImage back = decodeHandOver(bytes);
    EXPECT_EQ(describeSharedState(back.state), describeSharedState(image.state));
    EXPECT_EQ(encodeHandOver(back), bytes);
    EXPECT_EQ(back.state.stiffnessType, HandedRealType::Double);
    EXPECT_EQ(back.input.offset, 1234567890123LL);
    EXPECT_EQ(back.input.line, 42);
    EXPECT_EQ(back.report.kind, ReportKind::temporaryFile);
    EXPECT_EQ(back.report.temporaryPath, "/work/report.txt.tmp");
    EXPECT_EQ(back.report.finalPath, "/work/report.txt");
    EXPECT_TRUE(back.batch.batch);
    EXPECT_EQ(back.batch.nodalMoments, 'N');
    EXPECT_EQ(back.batch.results.descriptor, 7);
    EXPECT_EQ(back.batch.results.temporaryPath, "/work/bridge.json.x.tmp");
    EXPECT_EQ(back.batch.resultsBytes, 5000000000ULL);
    EXPECT_FALSE(back.batch.resultsInFolder);
    EXPECT_FALSE(back.batch.design.influenceLines);
    EXPECT_TRUE(back.batch.design.criticalPlacement);
    EXPECT_TRUE(back.batch.design.deflections);
    EXPECT_EQ(back.batch.design.combinationsFileName, "factors.json");
    EXPECT_TRUE(back.batch.hasDesignReport);
    EXPECT_EQ(back.batch.designReport.descriptor, 8);
    EXPECT_EQ(back.batch.designReport.temporaryPath, "/work/design.txt.y.tmp");
    EXPECT_EQ(back.batch.designReport.finalPath, "/work/design.txt");
    EXPECT_EQ(back.batch.design.designReportFileName, "design.txt");
    EXPECT_EQ(back.state.intermediatePoints, 4);
    EXPECT_EQ(back.runFolder, ".orvald-run.Ab12Cd");
}

// A run that builds its results document without a results file hands it
// on in the run folder: no file names, only its length; no design report.
TEST(SharedStateImage, ResultsWithoutAResultsFileComeBackAsSuch) {
    HandOverImage image = sampleImage();
    image.batch.hasResults = false;
    image.batch.results = {};
    image.batch.resultsInFolder = true;
    image.batch.resultsBytes = 1234;
    image.batch.design = {};
    image.batch.design.influenceLines = true;
    image.batch.hasDesignReport = false;
    image.batch.designReport = {};
    const std::vector<unsigned char> bytes = encodeHandOver(image);
    const HandOverImage back = decodeHandOver(bytes);
    EXPECT_FALSE(back.batch.hasResults);
    EXPECT_TRUE(back.batch.resultsInFolder);
    EXPECT_EQ(back.batch.resultsBytes, 1234u);
    EXPECT_TRUE(back.batch.design.influenceLines);
    EXPECT_TRUE(back.batch.design.combinationsFileName.empty());
    EXPECT_FALSE(back.batch.hasDesignReport);
    EXPECT_TRUE(back.batch.design.designReportFileName.empty());
    EXPECT_EQ(encodeHandOver(back), bytes);
}

TEST(SharedStateImage, IncompleteOrForeignImagesAreRefused) {
    const std::vector<unsigned char> good = encodeHandOver(sampleImage());
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.end() - 9)});
    std::vector<unsigned char> version = good;
    version[8] = static_cast<unsigned char>(kSharedStateVersion - 1);  // the layout before run folders
    cases.push_back({"another version", version});
    std::vector<unsigned char> magic = good;
    magic[0] = 'X';
    cases.push_back({"another magic", magic});
    HandOverImage withoutFolder = sampleImage();
    withoutFolder.runFolder.clear();  // MEMBERS would have nowhere to be
    cases.push_back({"no run folder", encodeHandOver(withoutFolder)});
    HandOverImage tooManyPoints = sampleImage();
    tooManyPoints.state.intermediatePoints = 16383;  // 16383 x 2 members + 3 joints > 32767
    cases.push_back({"more result points than 16 bits", encodeHandOver(tooManyPoints)});
    HandOverImage reportWithoutNames = sampleImage();
    reportWithoutNames.batch.designReport.temporaryPath.clear();
    cases.push_back({"a design report without its temporary file", encodeHandOver(reportWithoutNames)});
    std::vector<unsigned char> flipped = good;
    flipped[good.size() / 2] ^= 0x01;
    cases.push_back({"a changed byte", flipped});
    for (const Case& c : cases) {
        EXPECT_THROW(decodeHandOver(c.bytes), HandOverRejected) << c.what;
    }
}

TEST(SharedStateImage, BoundsThatDisagreeWithTheCountsAreRefused) {
    HandOverImage image = sampleImage();
    image.state.jointX.resize(4);  // jointCount is 3
    EXPECT_THROW(decodeHandOver(encodeHandOver(image)), HandOverRejected);
}

TEST(SharedStateImage, ProgramBModelDerivesItsCountsAgain) {
    BridgeModel model;
    restoreBridgeModel(sampleImage().state, model);
    EXPECT_EQ(model.memberCount, 2);
    EXPECT_EQ(model.dofCount, 6);
    EXPECT_EQ(model.bandWidth, 4);
    EXPECT_EQ(model.spanJoints(2, 2), 3);
    EXPECT_EQ(model.intermediatePoints, 4);
    EXPECT_EQ(model.pointCount, 4 * 2 + 3);  // 4 points in each of 2 members, and 3 joints
    // The handed supportCount (2) and 3 joints, less the two supported ends:
    // the shear points of the truck tables.
    EXPECT_EQ(model.shearPointCount, 2 + 3 - 2);
    EXPECT_EQ(model.truckCount, 0);  // not handed over
}

}  // namespace
}  // namespace bridge
