// The results document's text made in pieces against the JSON library's
// own dump(1) of the same document: the results file of every run must be
// the bytes the library would write, whatever the writer does to be quick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/json_text.h"
#include "common/run_results.h"

namespace bridge {
namespace {

// The text of `value` made by JsonText, from depth `depth`, and the pieces
// it came in.
std::string textOf(const ResultsJson& value, int depth = 0, std::vector<std::size_t>* pieces = nullptr) {
    std::string text;
    JsonText out(
        [&](std::string_view piece) {
            text += piece;
            if (pieces != nullptr) pieces->push_back(piece.size());
        },
        depth);
    out.value(value);
    out.flush();
    return text;
}

float floatOfBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

ResultsJson randomValue(std::mt19937& random, int depth) {
    const int kind = static_cast<int>(random() % (depth >= 4 ? 5u : 7u));
    switch (kind) {
    case 0:
        return ResultsJson(floatOfBits(static_cast<std::uint32_t>(random())));
    case 1:
        return ResultsJson(static_cast<std::int64_t>(random()) - (1LL << 31));
    case 2:
        return ResultsJson(random() % 2 == 0);
    case 3:
        return ResultsJson(nullptr);
    case 4: {
        // Texts with every escape the library writes, and UTF-8.
        static const std::vector<std::string> kTexts = {"", "PIER 5", "say \"hi\"", "a\\b", "line\nbreak",
                                                        "\t\x01\x1f\x7f", "M\u2500PLE \u00C4", "kN.m/kN"};
        return ResultsJson(kTexts[random() % kTexts.size()]);
    }
    case 5: {
        ResultsJson array = ResultsJson::array();
        const int n = static_cast<int>(random() % 5);
        for (int i = 0; i < n; ++i) array.push_back(randomValue(random, depth + 1));
        return array;
    }
    default: {
        ResultsJson object = ResultsJson::object();
        const int n = static_cast<int>(random() % 5);
        for (int i = 0; i < n; ++i) object["key" + std::to_string(random() % 7)] = randomValue(random, depth + 1);
        return object;
    }
    }
}

// A document's -0 is written 0.0 (the writer unsigns zeros), so the
// library is given the zeros unsigned.
void unsignZeros(ResultsJson& value) {
    if (value.is_number_float() && value.get<float>() == 0.0f) value = 0.0f;
    if (value.is_structured()) {
        for (ResultsJson& element : value) unsignZeros(element);
    }
}

// Arrays `levels` deep around an object of a real, an integer and an
// empty array.
ResultsJson nestedDeeply(int levels) {
    ResultsJson value = ResultsJson::parse(R"({"x": 0.3048, "n": 7, "e": []})");
    for (int i = 0; i < levels; ++i) value = ResultsJson::array({value, i});
    return value;
}

TEST(JsonText, ValuesAreLaidOutAsTheLibraryDumpsThem) {
    const std::vector<ResultsJson> cases = {
        ResultsJson::object(),
        ResultsJson::array(),
        ResultsJson::parse(R"({"a": [], "b": {}, "c": [[], [{}]], "d": {"e": {"f": []}}})"),
        ResultsJson::parse(R"([1, -2, 3.5, true, false, null, "x"])"),
        ResultsJson::parse(R"({"units": {"x": "m"}, "rows": [{"point": 1, "joint": null, "x": 0.3048}]})"),
        ResultsJson(static_cast<std::uint64_t>(18446744073709551615ull)),
        ResultsJson(std::numeric_limits<std::int64_t>::min()),
        ResultsJson("\"quoted\" \\ \b\f\n\r\t \x02 \u00e9 \u2500"),
        nestedDeeply(40),
        // A key and a text longer than the writer's piece.
        ResultsJson::parse("{\"" + std::string(100000, 'k') + "\": \"" + std::string(90000, 't') + "\"}"),
        ResultsJson::array({std::string(70000, 'e') + "\n", std::string(200, 'f')}),
    };
    for (const ResultsJson& value : cases) EXPECT_EQ(textOf(value), value.dump(1)) << value.dump().substr(0, 80);
    // Deeper than the indent the writer has ready, from a depth as well.
    ResultsJson holder = ResultsJson::object();
    holder["section"] = nestedDeeply(40);
    ResultsJson deeper = holder;
    for (int i = 0; i < 3; ++i) deeper = ResultsJson::array({deeper});
    EXPECT_EQ("[\n [\n  [\n   " + textOf(holder, 3) + "\n  ]\n ]\n]", deeper.dump(1));
}

// Random documents of random float bits (subnormals, huge, tiny, whole
// numbers), integers, texts with escapes and nested empty containers; and
// each one written as the value of a key of a document, at depth 1.
TEST(JsonText, RandomDocumentsAreTheLibrarysTextAtEveryDepth) {
    std::mt19937 random(20260418);
    for (int i = 0; i < 400; ++i) {
        ResultsJson value = randomValue(random, 0);
        unsignZeros(value);
        ASSERT_EQ(textOf(value), value.dump(1)) << "document " << i;
        ResultsJson holder = ResultsJson::object();
        holder["section"] = value;
        ASSERT_EQ("{\n \"section\": " + textOf(value, 1) + "\n}", holder.dump(1)) << "document " << i;
    }
}

TEST(JsonText, RealsAreTheLibrarysFloatTextWithZerosUnsignedAndNoInfinity) {
    // The library writes a float as its shortest round-trip digits: a whole
    // number keeps ".0", fixed notation from 1e-4 to below 1e6.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {999999.0f, "999999.0"},
        {1000000.0f, "1e+06"},
        {123456.7f, "123456.7"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.0e-45f, "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        char text[kRealTextRoom];
        EXPECT_EQ(std::string(text, realText(text, c.value)), c.text) << c.text;
    }
}

// The library turns to an exponent below 1e-4 and from 1e+06 up, whatever
// the digits; a float next to a power of ten, whose shortest digits may be
// that power or fall just short of it, is where a layout chosen from the
// value alone would part from the library's: every power's nearest float
// and four neighbours on each side, of either sign, from 1e-45 to 1e+38.
TEST(JsonText, RealsBesideEveryPowerOfTenAreTheLibrarysText) {
    for (int power = -45; power <= 38; ++power) {
        const float nearest = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
        float value = nearest;
        for (int step = 0; step < 4; ++step) value = std::nextafter(value, 0.0f);
        for (int step = 0; step < 9; ++step, value = std::nextafter(value, HUGE_VALF)) {
            for (const float signedValue : {value, -value}) {
                if (signedValue == 0.0f) continue;
                char text[kRealTextRoom];
                ASSERT_EQ(std::string(text, realText(text, signedValue)), ResultsJson(signedValue).dump())
                    << "1e" << power << " " << step - 4 << " steps away";
            }
        }
    }
}

TEST(JsonText, ATextThatIsNoUtf8IsReadAsTheReportsCodePage) {
    const std::string latin = "PIER \xC4 5";  // a box rule in code page 437
    ASSERT_FALSE(isUtf8(latin));
    EXPECT_EQ(textOf(ResultsJson(latin)), ResultsJson(utf8Text(latin)).dump());
}

TEST(JsonText, ALargeTableComesInBoundedPieces) {
    ResultsJson table = ResultsJson::array();
    for (int i = 0; i < 200000; ++i) table.push_back(static_cast<float>(i) / 7.0f);
    std::vector<std::size_t> pieces;
    EXPECT_EQ(textOf(table, 0, &pieces), table.dump(1));
    ASSERT_GT(pieces.size(), 10u);
    for (const std::size_t size : pieces) EXPECT_LE(size, 70000u);
}

// The finished document of a run that ended normally, as its text.
std::string finished(RunResults& results) {
    std::string text;
    results.complete(0, [&](std::string_view piece) { text += piece; });
    return text;
}

// A section kept as text stands in the finished document where the tree of
// the same values would: in memory, and through the hand-over to a second
// program that reads it from the scratch file.
TEST(RunResultsText, ASectionKeptAsTextIsWrittenWhereItsTreeWouldBe) {
    ResultsJson section = ResultsJson::parse(R"({"units": {"x": "m"}, "ordinates": [0.5, -0.25, null, 7.0]})");
    const auto writeSection = [](JsonText& out) {
        out.beginObject();
        out.key("units");
        out.beginObject();
        out.key("x");
        out.text("m");
        out.endObject();
        out.key("ordinates");
        out.beginArray();
        for (const float value : {0.5f, -0.25f, std::numeric_limits<float>::quiet_NaN(), 7.0f}) out.real(value);
        out.endArray();
        out.endObject();
    };

    RunResults asTree("ORVALDA1", "in.dat", "out.txt");
    asTree.enter("trucks")["count"] = 1;
    asTree.document()["influenceLines"] = section;
    asTree.enter("laneLoading")["w"] = 9.3f;
    ResultsJson expected = asTree.document();
    expected["run"]["status"] = "complete";
    expected["run"]["exitStatus"] = 0;
    ASSERT_EQ(finished(asTree), expected.dump(1) + "\n");

    RunResults inMemory("ORVALDA1", "in.dat", "out.txt");
    inMemory.enter("trucks")["count"] = 1;
    inMemory.putText("influenceLines", writeSection);
    inMemory.enter("laneLoading")["w"] = 9.3f;
    EXPECT_EQ(finished(inMemory), expected.dump(1) + "\n");

    char folder[] = "/tmp/json_text_test.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string scratch = std::string(folder) + "/SECTIONS$";
    RunResults programA("ORVALDA1", "in.dat", "out.txt");
    programA.keepSectionTextsIn(scratch);
    programA.enter("trucks")["count"] = 1;
    programA.putText("influenceLines", writeSection);
    RunResults programB = RunResults::continued(programA.handOverBytes(), "ORVALDA2");
    programB.keepSectionTextsIn(scratch);
    // The run folder goes before the finished document is written.
    ::unlink(scratch.c_str());
    ::rmdir(folder);
    programB.enter("laneLoading")["w"] = 9.3f;
    expected["run"]["programs"].push_back("ORVALDA2");
    EXPECT_EQ(finished(programB), expected.dump(1) + "\n");
}

// A table kept as text stands where its tree would, in its section, at
// the depth of its section: the document's own key, a section's, an
// array entry's; kept in memory, and through the hand-over.
TEST(RunResultsText, ATableKeptAsTextStandsInPlaceInItsSection) {
    const ResultsJson table = ResultsJson::parse(R"({"units": {"x": "m"}, "rows": [{"point": 1, "joint": null,
        "x": 0.5}, {"point": 2, "joint": 3, "x": 0.0}]})");
    const auto writeTable = [](JsonText& out) {
        out.beginObject();
        out.key("units");
        out.beginObject();
        out.key("x");
        out.text("m");
        out.endObject();
        out.key("rows");
        out.beginArray();
        for (const int point : {1, 2}) {
            out.beginObject();
            out.key("point");
            out.integer(point);
            out.key("joint");
            if (point == 1) {
                out.null();
            } else {
                out.integer(3);
            }
            out.key("x");
            out.real(point == 1 ? 0.5f : -0.0f);
            out.endObject();
        }
        out.endArray();
        out.endObject();
    };
    // Enters the section the table goes into; the document's own when none.
    using Section = ResultsJson& (*)(RunResults&);
    const struct {
        const char* what;
        Section enter;
    } cases[] = {
        {"the document's", [](RunResults& r) -> ResultsJson& { return r.current(); }},
        {"a section's", [](RunResults& r) -> ResultsJson& { return r.enter("laneLoading"); }},
        {"the second entry of an array", [](RunResults& r) -> ResultsJson& {
             r.enterNew("trucks")["truck"] = 1;
             return r.enterNew("trucks");
         }},
    };
    char folder[] = "/tmp/json_text_test.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string scratch = std::string(folder) + "/SECTIONS$";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunResults asTree("ORVALDA1", "in.dat", "out.txt");
        ResultsJson& treeSection = c.enter(asTree);
        treeSection["truck"] = 2;
        treeSection["deflections"] = table;
        treeSection["after"] = 1;
        ResultsJson expected = asTree.document();
        expected["run"]["status"] = "complete";
        expected["run"]["exitStatus"] = 0;
        ASSERT_EQ(finished(asTree), expected.dump(1) + "\n");

        RunResults inMemory("ORVALDA1", "in.dat", "out.txt");
        c.enter(inMemory)["truck"] = 2;
        inMemory.putTextInSection("deflections", writeTable);
        inMemory.current()["after"] = 1;
        EXPECT_EQ(finished(inMemory), expected.dump(1) + "\n");

        RunResults programA("ORVALDA1", "in.dat", "out.txt");
        programA.keepSectionTextsIn(scratch);
        c.enter(programA)["truck"] = 2;
        programA.putTextInSection("deflections", writeTable);
        programA.current()["after"] = 1;
        RunResults programB = RunResults::continued(programA.handOverBytes(), "ORVALDA2");
        programB.keepSectionTextsIn(scratch);
        ::unlink(scratch.c_str());
        expected["run"]["programs"].push_back("ORVALDA2");
        EXPECT_EQ(finished(programB), expected.dump(1) + "\n");
    }
    ::rmdir(folder);
}

TEST(RunResultsText, ASectionTheRunStopsInIsLeftOut) {
    RunResults results("ORVALDA1", "in.dat", "out.txt");
    EXPECT_THROW(results.putText("influenceLines",
                                 [](JsonText& out) {
                                     out.beginArray();
                                     out.real(1.0f);
                                     throw std::runtime_error("stopped");
                                 }),
                 std::runtime_error);
    EXPECT_FALSE(results.document().contains("influenceLines"));
    ResultsJson& truck = results.enterNew("trucks");
    EXPECT_THROW(results.putTextInSection("deflections",
                                          [](JsonText& out) {
                                              out.beginObject();
                                              throw std::runtime_error("stopped");
                                          }),
                 std::runtime_error);
    EXPECT_FALSE(truck.contains("deflections"));
    std::string text;
    results.stopped(3, "stopped", "", [&](std::string_view piece) { text += piece; });
    EXPECT_EQ(text, results.document().dump(1) + "\n");
}

}  // namespace
}  // namespace bridge
