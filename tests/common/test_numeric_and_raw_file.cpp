// Real-to-integer conversions and the raw file of 4-byte reals.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/numeric.h"
#include "common/raw_real_file.h"
#include "common/run_stop.h"

namespace bridge {
namespace {

TEST(Numeric, AssignmentRoundsHalvesToEvenAndIntegerPartFloors) {
    struct Case {
        float value;
        long rounded;
        long integer;
    };
    const Case cases[] = {
        {2.5f, 2, 2},   {3.5f, 4, 3},    {-2.5f, -2, -3}, {29.5f, 30, 29},
        {28.5f, 28, 28}, {2.4999998f, 2, 2}, {-0.5f, 0, -1}, {7.0f, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(integerPart(c.value), c.integer) << c.value;
    }
}

TEST(Numeric, SixteenBitRange) {
    EXPECT_TRUE(fitsInt16(-32768));
    EXPECT_TRUE(fitsInt16(32767));
    EXPECT_FALSE(fitsInt16(32768));
    EXPECT_FALSE(fitsInt16(-32769));
}

TEST(RawRealFile, ValuesAreFourBytesLeastSignificantFirstAndPositionsCountFromOne) {
    const std::string path = ::testing::TempDir() + "raw_real_file_test";
    std::remove(path.c_str());
    RawRealFile file;
    file.open(path);
    file.writeReal(1.0f);    // 0x3F800000
    file.writeReal(-2.5f);   // 0xC0200000
    file.writeReal(0.1f);    // 0x3DCCCCCD
    file.setPosition(5);     // the second value
    EXPECT_EQ(file.readReal(), -2.5f);
    file.setPosition(1);
    EXPECT_EQ(file.readReal(), 1.0f);
    file.close();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected("\x00\x00\x80\x3f\x00\x00\x20\xc0\xcd\xcc\xcc\x3d", 12);
    EXPECT_EQ(bytes, expected);

    file.open(path);
    file.setPosition(9);
    file.writeReal(4.0f);    // overwrites the third value
    file.setPosition(5);
    EXPECT_EQ(file.readReal(), -2.5f);
    EXPECT_EQ(file.readReal(), 4.0f);  // reading on from a write, then writing on from a read
    file.writeReal(8.0f);
    file.setPosition(13);
    EXPECT_EQ(file.readReal(), 8.0f);
    file.setPosition(17);
    EXPECT_THROW(file.readReal(), RunStop);  // past the last value
    file.closeAndDelete();
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST(RawRealFile, TablesMoveAsTheirValuesInOrderAndCreateEmptiesTheFile) {
    const std::string path = ::testing::TempDir() + "raw_real_file_tables";
    std::ofstream(path, std::ios::binary) << "an earlier run's longer contents";
    RawRealFile file;
    file.create(path);
    Table1<float> values(3);
    values(1) = 1.0f;
    values(2) = -2.5f;
    values(3) = 0.1f;
    file.writeReals(values);
    file.writeReal(4.0f);
    file.flush();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same bytes as value by value, and nothing of the old contents:
    // 1 is 0x3F800000, -2.5 = -1.25 x 2^1 is 0xC0200000, 4 is 0x40800000,
    // and 0.1 = 1.6 x 2^-4 is 0x3DCCCCCD (0.6 x 2^23 = 0x4CCCCC.CC...,
    // rounded up to 0x4CCCCD), each least significant byte first.
    EXPECT_EQ(bytes, std::string("\x00\x00\x80\x3f\x00\x00\x20\xc0\xcd\xcc\xcc\x3d"
                                 "\x00\x00\x80\x40", 16));
    file.setPosition(5);
    Table1<float> back(2);
    file.readReals(back);
    EXPECT_EQ(back(1), -2.5f);
    EXPECT_EQ(back(2), 0.1f);
    EXPECT_THROW(file.readReals(back), RunStop);  // one value left, two asked for
    file.closeAndDelete();
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST(RawRealFile, AFullDiskStopsTheRunNamingTheFile) {
    if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full here";
    RawRealFile file;
    file.create("/dev/full");
    Table1<float> values(1000);
    try {
        file.writeReals(values);
        file.flush();
        FAIL() << "writing to a full disk went unnoticed";
    } catch (const RunStop& stop) {
        EXPECT_EQ(std::string(stop.what()),
                  "cannot write to the scratch file \"/dev/full\": No space left on device");
    }
    file.close();
}

}  // namespace
}  // namespace bridge
