/*
 * Checks that a hand-over image written by encodeHandOver comes back unchanged from
 * decodeHandOver, and that damaged or inconsistent bytes are refused. Besides the round trips
 * there is a second encoder, imageFromLayout, which walks kHandOverLayout and takes each value
 * from fieldOf by the field's name. The writer's bytes are compared with its result, and the
 * reader is fed with it, so that the two cannot agree on a wrong order unnoticed. A field added to
 * the layout therefore needs an entry in fieldOf as well. The last test restores a BridgeModel
 * from the state and checks the counts it derives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "model/shared_state.h"

namespace bridge {
namespace {

// A state with every kind of item filled, reals chosen so that a lost bit
// shows: a NaN payload, -0, a subnormal and values that are not round in binary.
HandOverImage sampleImage() {
    HandOverImage image;
    // A reference into the image, so that the state filled here is the one returned with it.
    SharedState& s = image.state;
    s.jointCount = 3;
    s.supportCount = 2;
    s.springCount = 1;
    s.symmetryJoint = 2;
    s.spanCount = 2;
    s.laneFlag = std::string(1, 'N');
    s.deadLoadFlag = std::string(1, 'Y');
    s.prestressFlag = std::string(1, 'y');
    // An empty text among filled ones: it has to come back empty without shifting the fields after
    // it.
    s.settlementFlag.clear();
    s.hingeCount = 1;
    s.hingeRatio = Table1<float>(1, 0.3f);
    s.hingeMember = Table1<Int16>(1, 2);
    s.nodalInertia = Table1<float>(3, 34.758534f);
    s.jointX = Table1<float>(3);
    s.jointX(2) = 32.8084f;
    // Equal to +0 in a comparison, so only its bit pattern shows whether the sign was kept.
    s.jointX(3) = -0.0f;
    s.supportFlag = Table1<Int16>(3, 1);
    // Two entries for each of the 3 joints. The last two get the awkward values, in places 5 and
    // 6.
    s.springStiffness = Table1<float>(6);
    s.springStiffness(5) = 1e-45f;
    std::uint32_t nanBits = 0x7fc01234u;
    // Copied as bits because the payload is what is being tested. A NaN is not even equal to
    // itself, so later checks compare bit patterns.
    std::memcpy(&s.springStiffness(6), &nanBits, 4);
    s.elasticModulus = 2787000.0f;
    s.spanJoints = Table2<Int16>(2, 2);
    s.spanJoints(1, 1) = 1;
    s.spanJoints(1, 2) = 2;
    s.spanJoints(2, 1) = 2;
    s.spanJoints(2, 2) = 3;
    // Six rows for 3 joints with 2 unknowns each, and 4 columns for the band. The last element
    // differs from the rest, so a table cut short or read in the wrong order shows up.
    Table2<double> stiffness(6, 4, 0.1);
    stiffness(6, 4) = -1.0 / 3.0;
    setHandedStiffness(s, stiffness);
    s.intermediatePoints = 4;
    // The offset needs more than 32 bits. The rest is empty because this input still has its
    // descriptor.
    image.input = {"bridge.dat", 5, 1234567890123LL, 42, ""};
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
    // Span 1's largest from truck 2 at point 11 (the last of 4 x 2 + 3),
    // with no front axle (a NaN of its own payload); none found in span 2.
    SpanDeflection largest{true, -12.345678f, 11, 2, 0.0f};
    std::memcpy(&largest.position, &nanBits, 4);
    image.batch.truckDeflections = {largest, SpanDeflection{}};
    // Two of the three design flags are set and influenceLines is left off, so the flags byte is 2
    // + 4 = 6 and a mixed-up bit would show.
    image.batch.design.criticalPlacement = true;
    image.batch.design.deflections = true;
    image.batch.design.combinationsFileName = "factors.json";
    image.batch.hasDesignReport = true;
    // Only the hand-over's name is set here, not the file name in the design options. The reader
    // has to fill that one from it.
    image.batch.designReport = {8, "design.txt", "/work/design.txt.y.tmp", "/work/design.txt"};
    image.runFolder = ".orvald-run.Ab12Cd";
    return image;
}

// --- the layout table -------------------------------------------------------

// One field's value as the layout codes it: its numbers (reals by their bit
// patterns, elements row by row), its text, its bounds.
struct FieldData {
    // Reals are held as bit patterns, so the default comparison below treats two NaNs with the
    // same payload as equal and tells -0 from +0.
    std::vector<std::uint64_t> values;
    std::string text;
    int rows = 0;
    int cols = 0;
    int realBytes = 4;  // of the stiffness's elements
    std::vector<int> elementBytes;  // of a record's numbers, in turn (the spans' deflections)
    bool operator==(const FieldData&) const = default;
};

// Widens a value to 64 bits without changing its pattern. A 16-bit integer goes through its
// unsigned type first: -1 becomes 65535 and not a value with all 64 bits set.
template <class T>
std::uint64_t bitsOf(T value) {
    if constexpr (std::is_same_v<T, float>) {
        std::uint32_t b = 0;
        std::memcpy(&b, &value, 4);
        return b;
    } else if constexpr (std::is_same_v<T, double>) {
        std::uint64_t b = 0;
        std::memcpy(&b, &value, 8);
        return b;
    } else if constexpr (std::is_same_v<T, Int16>) {
        return static_cast<std::uint16_t>(value);
    } else {
        return static_cast<std::uint64_t>(value);
    }
}

FieldData number(std::uint64_t value) {
    FieldData d;
    d.values = {value};
    return d;
}

FieldData textField(const std::string& text) {
    FieldData d;
    d.text = text;
    return d;
}

template <class T>
FieldData arrayField(const Table1<T>& t) {
    FieldData d;
    d.rows = t.size();
    for (int i = 1; i <= t.size(); ++i) d.values.push_back(bitsOf(t(i)));
    return d;
}

// Goes row by row, the order in which the image holds the elements. The element size is taken from
// T, which is how a stiffness in double precision gets 8 bytes and one in single precision 4.
template <class T>
FieldData tableField(const Table2<T>& t) {
    FieldData d;
    d.rows = t.rows();
    d.cols = t.cols();
    d.realBytes = static_cast<int>(sizeof(T));
    for (int i = 1; i <= t.rows(); ++i) {
        for (int j = 1; j <= t.cols(); ++j) d.values.push_back(bitsOf(t(i, j)));
    }
    return d;
}

// Flattens each span into five numbers of 1, 2, 2, 4 and 4 bytes, 13 in all. The order is that of
// the image (found, point, truck, deflection, position) and not that of the struct, where the
// deflection comes second.
FieldData spanDeflectionsField(const std::vector<SpanDeflection>& spans) {
    FieldData d;
    d.rows = static_cast<int>(spans.size());
    d.elementBytes = {1, 2, 2, 4, 4};
    for (const SpanDeflection& span : spans) {
        for (const std::uint64_t value : {std::uint64_t{span.found}, bitsOf(static_cast<Int16>(span.point)),
                                          bitsOf(static_cast<Int16>(span.truck)), bitsOf(span.deflection),
                                          bitsOf(span.position)}) {
            d.values.push_back(value);
        }
    }
    return d;
}

std::uint64_t reportKindCode(ReportKind kind) {
    return kind == ReportKind::temporaryFile ? 1 : kind == ReportKind::directFile ? 2 : 3;
}

// The results document's code: 0 none, 1 a results file, 2 a document
// without one.
std::uint64_t resultsCode(const BatchHandOver& batch) {
    // A results file takes precedence: with both flags set the code is 1, so an image meant to
    // give 2 must have hasResults off.
    return batch.hasResults ? 1 : batch.resultsInFolder ? 2 : 0;
}

// Whether the image holds a field, as the layout says.
bool holds(const HandOverImage& image, const ImageField& field) {
    switch (field.presence) {
        case ImagePresence::always: return true;
        case ImagePresence::withResultsFile: return resultsCode(image.batch) == 1;
        // Met by both codes, 1 and 2: a document in the run folder has no file names, but its
        // fields for any kind of document are still there.
        case ImagePresence::withResultsDocument: return resultsCode(image.batch) != 0;
        case ImagePresence::withDesignReport: return image.batch.hasDesignReport;
    }
    return true;
}

// The value the image holds for a field of the layout, by its name.
FieldData fieldOf(const HandOverImage& image, const std::string& name) {
    const SharedState& s = image.state;
    const DesignOptions& d = image.batch.design;
    // The whole list is built on each call and then searched by name. Descriptors pass through an
    // unsigned 32-bit type, so -1 (no descriptor) becomes 4294967295 and fills just the four bytes
    // the field has. The batch mode is 0 without batch even if quiet is set, otherwise 1, or 2
    // when quiet.
    const std::vector<std::pair<std::string, FieldData>> fields = {
        {"magic", textField("ORVALDAB")},
        {"version", number(kSharedStateVersion)},
        {"jointCount", number(bitsOf(s.jointCount))},
        {"supportCount", number(bitsOf(s.supportCount))},
        {"springCount", number(bitsOf(s.springCount))},
        {"symmetryJoint", number(bitsOf(s.symmetryJoint))},
        {"spanCount", number(bitsOf(s.spanCount))},
        {"laneFlag", textField(s.laneFlag)},
        {"deadLoadFlag", textField(s.deadLoadFlag)},
        {"prestressFlag", textField(s.prestressFlag)},
        {"settlementFlag", textField(s.settlementFlag)},
        {"hingeCount", number(bitsOf(s.hingeCount))},
        {"hingeRatio", arrayField(s.hingeRatio)},
        {"hingeMember", arrayField(s.hingeMember)},
        {"nodalInertia", arrayField(s.nodalInertia)},
        {"jointX", arrayField(s.jointX)},
        {"supportFlag", arrayField(s.supportFlag)},
        {"springStiffness", arrayField(s.springStiffness)},
        {"elasticModulus", number(bitsOf(s.elasticModulus))},
        {"spanJoints", tableField(s.spanJoints)},
        {"stiffness", s.stiffnessType == HandedRealType::Double ? tableField(s.stiffnessDouble)
                                                                : tableField(s.stiffnessSingle)},
        {"intermediatePoints", number(bitsOf(s.intermediatePoints))},
        {"input.name", textField(image.input.name)},
        {"input.descriptor", number(static_cast<std::uint32_t>(image.input.descriptor))},
        {"input.offset", number(static_cast<std::uint64_t>(image.input.offset))},
        {"input.line", number(static_cast<std::uint32_t>(image.input.line))},
        {"input.rest", textField(image.input.rest)},
        {"report.kind", number(reportKindCode(image.report.kind))},
        {"report.descriptor", number(static_cast<std::uint32_t>(image.report.descriptor))},
        {"report.name", textField(image.report.name)},
        {"report.temporaryPath", textField(image.report.temporaryPath)},
        {"report.finalPath", textField(image.report.finalPath)},
        {"report.printerPid", number(static_cast<std::uint32_t>(image.report.printerPid))},
        {"batch.mode", number(!image.batch.batch ? 0 : image.batch.quiet ? 2 : 1)},
        {"batch.nodalMoments", number(static_cast<unsigned char>(image.batch.nodalMoments))},
        {"batch.results", number(resultsCode(image.batch))},
        {"results.descriptor", number(static_cast<std::uint32_t>(image.batch.results.descriptor))},
        {"results.name", textField(image.batch.results.name)},
        {"results.temporaryPath", textField(image.batch.results.temporaryPath)},
        {"results.finalPath", textField(image.batch.results.finalPath)},
        {"results.bytes", number(image.batch.resultsBytes)},
        {"results.truckDeflections", spanDeflectionsField(image.batch.truckDeflections)},
        {"design.flags",
         number((d.influenceLines ? 1 : 0) | (d.criticalPlacement ? 2 : 0) | (d.deflections ? 4 : 0))},
        {"design.combinations", textField(d.combinationsFileName)},
        {"design.report", number(image.batch.hasDesignReport ? 1 : 0)},
        {"designReport.descriptor", number(static_cast<std::uint32_t>(image.batch.designReport.descriptor))},
        {"designReport.name", textField(image.batch.designReport.name)},
        {"designReport.temporaryPath", textField(image.batch.designReport.temporaryPath)},
        {"designReport.finalPath", textField(image.batch.designReport.finalPath)},
        {"runFolder", textField(image.runFolder)},
        {"outputTerminal", number(image.outputTerminal ? 1 : 0)},
    };
    for (const auto& [fieldName, data] : fields) {
        if (fieldName == name) return data;
    }
    // Reached when the layout has a field this list lacks. The empty result holds no number, so
    // at(0) in imageFromLayout then throws for a numeric field.
    ADD_FAILURE() << "the layout names the field " << name << ", which the test does not know";
    return {};
}

// Writes the lowest byte first: 0x1234 in two bytes becomes 0x34, 0x12. Bits above the given size
// are dropped, and the size may not exceed 8, since a shift by 64 bits is undefined.
void put(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The 32-bit FNV-1a hash: each byte is combined by exclusive or before the multiplication, which
// wraps modulo 2^32. Swapping these two steps gives a different hash.
std::uint32_t fnv1a32(const std::vector<unsigned char>& bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

// The image of `image` built from the layout table alone.
std::vector<unsigned char> imageFromLayout(const HandOverImage& image) {
    std::vector<unsigned char> out;
    std::size_t lengthAt = 0;
    for (const ImageField& field : kHandOverLayout) {
        // Absent fields take no space at all, not even a zero, so what follows moves up. The
        // reader has to know from the earlier codes which fields to expect.
        if (!holds(image, field)) continue;
        const std::string name = field.name;
        if (name == "length") {
            // The length is not known yet: its position is remembered and four bytes are held
            // free, to be filled when the checksum field is reached.
            lengthAt = out.size();
            put(out, 0, 4);
            continue;
        }
        if (name == "checksum") {
            // Counts the whole image, including the checksum's own four bytes: with 200 bytes
            // written so far the length is 204.
            const std::uint64_t length = out.size() + 4;
            for (int i = 0; i < 4; ++i) out[lengthAt + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
            // The checksum covers everything before it, the length included, so the length must be
            // filled in first.
            put(out, fnv1a32(out), 4);
            continue;
        }
        const FieldData d = fieldOf(image, name);
        switch (field.coding) {
            case ImageCoding::magic: out.insert(out.end(), d.text.begin(), d.text.end()); break;
            case ImageCoding::u8: put(out, d.values.at(0), 1); break;
            case ImageCoding::u32: put(out, d.values.at(0), 4); break;
            case ImageCoding::u64: put(out, d.values.at(0), 8); break;
            case ImageCoding::i32: put(out, d.values.at(0), 4); break;
            case ImageCoding::i64: put(out, d.values.at(0), 8); break;
            case ImageCoding::integer: put(out, d.values.at(0), 2); break;
            case ImageCoding::real: put(out, d.values.at(0), 4); break;
            case ImageCoding::text:
                // A text is its byte count in four bytes followed by its characters without a
                // terminator: "bridge.dat" takes 4 + 10 = 14 bytes.
                put(out, d.text.size(), 4);
                out.insert(out.end(), d.text.begin(), d.text.end());
                break;
            case ImageCoding::integerArray:
            case ImageCoding::realArray:
                // One two-byte count, then the elements in order, four bytes each for reals and
                // two for integers.
                put(out, static_cast<std::uint64_t>(d.rows), 2);
                for (std::uint64_t v : d.values) put(out, v, field.coding == ImageCoding::realArray ? 4 : 2);
                break;
            case ImageCoding::integerTable:
                put(out, static_cast<std::uint64_t>(d.rows), 2);
                put(out, static_cast<std::uint64_t>(d.cols), 2);
                for (std::uint64_t v : d.values) put(out, v, 2);
                break;
            case ImageCoding::stiffness:
                // The element size comes first because the reader cannot know the precision
                // otherwise. The sample's 6 x 4 table in double precision takes 1 + 2 + 2 + 24 x 8
                // = 197 bytes, in single precision 101.
                put(out, static_cast<std::uint64_t>(d.realBytes), 1);
                put(out, static_cast<std::uint64_t>(d.rows), 2);
                put(out, static_cast<std::uint64_t>(d.cols), 2);
                for (std::uint64_t v : d.values) put(out, v, d.realBytes);
                break;
            case ImageCoding::spanDeflections:
                put(out, static_cast<std::uint64_t>(d.rows), 2);
                for (std::size_t i = 0; i < d.values.size(); ++i) {
                    // The remainder picks the width by the number's place within its span: the
                    // sixth number (i = 5) is the second span's found flag and takes one byte
                    // again. Two spans take 2 + 2 x 13 = 28 bytes.
                    put(out, d.values[i], d.elementBytes[i % d.elementBytes.size()]);
                }
                break;
        }
    }
    return out;
}

struct LayoutSample {
    const char* what;
    HandOverImage image;
};

// The sample (a results file, design options and a design report); the
// sample without any of them, with its stiffness in single precision, for
// the print queue, its input read whole, on a terminal; and a quiet batch run whose results document goes in
// the run folder, with one design flag and no design report.
std::vector<LayoutSample> layoutSamples() {
    HandOverImage plain = sampleImage();
    // Resets the batch part as a whole, so no file name or deflection of the sample stays behind.
    plain.batch = BatchHandOver{};
    Table2<float> stiffness(6, 4, 0.25f);
    stiffness(1, 1) = -0.0f;
    setHandedStiffness(plain.state, stiffness);
    plain.state.intermediatePoints = 0;
    // Starts again from defaults, so the file names of the sample's report do not remain beside a
    // printer.
    plain.report = ReportHandOver{};
    plain.report.kind = ReportKind::printer;
    plain.report.descriptor = 9;
    plain.report.printerPid = 4321;
    // An input read whole: no descriptor, what was left of it handed over.
    plain.input = {"bridge.dat", -1, 600, 31, "DEAD LOAD,\"Y\"\r\n\"A, quoted\",1\n"};
    plain.outputTerminal = true;
    HandOverImage inFolder = sampleImage();
    inFolder.batch.quiet = true;
    // Must be off for the run-folder form, since a results file would win in the results code.
    inFolder.batch.hasResults = false;
    inFolder.batch.results = {};
    inFolder.batch.resultsInFolder = true;
    inFolder.batch.resultsBytes = 70000;
    inFolder.batch.truckDeflections.clear();  // no truck recorded deflections
    inFolder.batch.design = {};
    inFolder.batch.design.influenceLines = true;
    inFolder.batch.hasDesignReport = false;
    inFolder.batch.designReport = {};
    return {{"with a results file and a design report", sampleImage()},
            {"without results", plain},
            {"quiet, with the results in the run folder", inFolder}};
}

// Compares whole images, so a field out of order, a wrong width, the length and the checksum are
// all covered. The trace names the sample, because a difference between byte vectors does not tell
// which one failed.
TEST(SharedStateLayout, TheWriterPutsTheTablesFieldsInItsOrder) {
    for (const auto& [what, image] : layoutSamples()) {
        SCOPED_TRACE(what);
        EXPECT_EQ(encodeHandOver(image), imageFromLayout(image));
    }
}

// Reads bytes the writer had no part in. A round trip alone would still succeed if writer and
// reader had swapped the same two fields.
TEST(SharedStateLayout, TheReaderTakesEveryFieldFromWhereTheTablePutsIt) {
    for (const auto& [what, image] : layoutSamples()) {
        SCOPED_TRACE(what);
        const HandOverImage back = decodeHandOver(imageFromLayout(image));
        for (const ImageField& field : kHandOverLayout) {
            if (!holds(image, field)) continue;
            const std::string name = field.name;
            // These two belong to the bytes and have no counterpart in the image, so fieldOf does
            // not know them.
            if (name == "length" || name == "checksum") continue;
            EXPECT_TRUE(fieldOf(back, name) == fieldOf(image, name)) << name;
        }
    }
}

TEST(SharedStateImage, EveryItemComesBackBitForBit) {
    const HandOverImage image = sampleImage();
    const std::vector<unsigned char> bytes = encodeHandOver(image);
    const HandOverImage back = decodeHandOver(bytes);
    EXPECT_EQ(describeSharedState(back.state), describeSharedState(image.state));
    // Encoding the decoded image again compares every real by its bits, which a comparison of
    // values could not do for the NaNs.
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
    // Kept to 32 bits, this length would come back as 705032704.
    EXPECT_EQ(back.batch.resultsBytes, 5000000000ULL);
    // The size must be right before the elements below are indexed.
    ASSERT_EQ(back.batch.truckDeflections.size(), 2u);
    EXPECT_TRUE(back.batch.truckDeflections[0].found);
    EXPECT_EQ(back.batch.truckDeflections[0].point, 11);
    EXPECT_EQ(back.batch.truckDeflections[0].truck, 2);
    EXPECT_EQ(back.batch.truckDeflections[0].deflection, -12.345678f);
    EXPECT_FALSE(back.batch.truckDeflections[1].found);
    EXPECT_FALSE(back.batch.resultsInFolder);
    EXPECT_FALSE(back.batch.design.influenceLines);
    EXPECT_TRUE(back.batch.design.criticalPlacement);
    EXPECT_TRUE(back.batch.design.deflections);
    EXPECT_EQ(back.batch.design.combinationsFileName, "factors.json");
    EXPECT_TRUE(back.batch.hasDesignReport);
    EXPECT_EQ(back.batch.designReport.descriptor, 8);
    EXPECT_EQ(back.batch.designReport.temporaryPath, "/work/design.txt.y.tmp");
    EXPECT_EQ(back.batch.designReport.finalPath, "/work/design.txt");
    // The sample never set this name; the reader takes it from the design report's own name.
    EXPECT_EQ(back.batch.design.designReportFileName, "design.txt");
    EXPECT_EQ(back.state.intermediatePoints, 4);
    EXPECT_EQ(back.runFolder, ".orvald-run.Ab12Cd");
}

// Mode and quiet share one code, so a quiet run must come back with both flags set, and one in
// dialogue with quiet off.
TEST(SharedStateImage, AQuietBatchRunStaysQuietAndABatchRun) {
    for (const bool quiet : {false, true}) {
        HandOverImage image = sampleImage();
        image.batch.quiet = quiet;
        const HandOverImage back = decodeHandOver(encodeHandOver(image));
        EXPECT_TRUE(back.batch.batch) << quiet;
        EXPECT_EQ(back.batch.quiet, quiet);
    }
    HandOverImage dialogue = sampleImage();
    dialogue.batch.batch = false;
    EXPECT_FALSE(decodeHandOver(encodeHandOver(dialogue)).batch.quiet);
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
    // With no design report there is no name to take over, so the option stays empty.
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
    // Takes off the four bytes of the checksum, which ends the image, and five more before it.
    cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.end() - 9)});
    std::vector<unsigned char> version = good;
    // The version follows the eight characters of the magic, so byte 8 is its lowest byte.
    version[8] = static_cast<unsigned char>(kSharedStateVersion - 1);  // the layout before run folders
    cases.push_back({"another version", version});
    std::vector<unsigned char> magic = good;
    magic[0] = 'X';
    cases.push_back({"another magic", magic});
    // The encoder writes an inconsistent image without complaint and gives it a matching length
    // and checksum. The refusal has to come from the reader's checks of the values, here and in
    // the other cases that change the image before encoding.
    HandOverImage withoutFolder = sampleImage();
    withoutFolder.runFolder.clear();  // MEMBERS would have nowhere to be
    cases.push_back({"no run folder", encodeHandOver(withoutFolder)});
    HandOverImage tooManyPoints = sampleImage();
    // The number fits in 16 bits itself; it is the total, 32769, that does not.
    tooManyPoints.state.intermediatePoints = 16383;  // 16383 x 2 members + 3 joints > 32767
    cases.push_back({"more result points than 16 bits", encodeHandOver(tooManyPoints)});
    HandOverImage reportWithoutNames = sampleImage();
    reportWithoutNames.batch.designReport.temporaryPath.clear();
    cases.push_back({"a design report without its temporary file", encodeHandOver(reportWithoutNames)});
    // The trucks' deflections: one per span or none, each at a moment
    // point (1 to 11) from a truck.
    const struct {
        const char* what;
        std::vector<SpanDeflection> spans;
    } deflections[] = {
        {"more trucks' deflections than spans", {SpanDeflection{}, SpanDeflection{}, SpanDeflection{}}},
        {"a span's deflection beyond the last moment point", {SpanDeflection{true, -1.0f, 12, 1, 0.0f}, {}}},
        {"a span's deflection at point 0", {SpanDeflection{true, -1.0f, 0, 1, 0.0f}, {}}},
        {"a truck's deflection from no truck", {SpanDeflection{true, -1.0f, 3, 0, 0.0f}, {}}},
    };
    // The sample has 2 spans, so three entries are too many. It has 4 x 2 + 3 = 11 moment points,
    // so point 12 is the first one out of range, and points and trucks both count from 1.
    for (const auto& d : deflections) {
        HandOverImage image = sampleImage();
        image.batch.truckDeflections = d.spans;
        cases.push_back({d.what, encodeHandOver(image)});
    }
    std::vector<unsigned char> flipped = good;
    // Changes a single bit in the middle and leaves the length and the checksum as they were.
    flipped[good.size() / 2] ^= 0x01;
    cases.push_back({"a changed byte", flipped});
    for (const Case& c : cases) {
        EXPECT_THROW(decodeHandOver(c.bytes), HandOverRejected) << c.what;
    }
}

TEST(SharedStateImage, BoundsThatDisagreeWithTheCountsAreRefused) {
    HandOverImage image = sampleImage();
    // The array carries its own count, so 4 elements would decode without trouble. They are
    // refused because the joint count says 3.
    image.state.jointX.resize(4);  // jointCount is 3
    EXPECT_THROW(decodeHandOver(encodeHandOver(image)), HandOverRejected);
}

TEST(SharedStateImage, ProgramBModelDerivesItsCountsAgain) {
    BridgeModel model;
    // Takes the state directly, without going through bytes, so the test concerns only the
    // restoring.
    restoreBridgeModel(sampleImage().state, model);
    // None of these three is set in the state: 3 joints give 3 - 1 = 2 members and 2 x 3 = 6
    // unknowns. They must agree with the 6 x 4 stiffness that is handed over.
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
