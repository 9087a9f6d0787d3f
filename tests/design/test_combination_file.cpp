// The combinations file: the shipped example as documented, every way a
// file can be refused (with the item and what was expected), and the record
// the results document carries to the end of the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/exit_status.h"
#include "common/run_stop.h"
#include "design/combination_file.h"

#ifndef BRIDGE_SOURCE_DIR
#error "BRIDGE_SOURCE_DIR names the source tree (the examples)"
#endif

namespace bridge {
namespace {

// The path starts at the source tree, so the test does not depend on the folder it is run from.
// The comparisons are exact: each value in the file has to convert to the very float written here,
// as 0.33 to 0.33f.
TEST(CombinationFile, TheExampleHoldsAServiceAndAnUltimateCombination) {
    const CombinationSet c = readCombinationsFile(std::string(BRIDGE_SOURCE_DIR) + "/examples/combinations.json");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].name, "SERVICE");
    EXPECT_EQ(c[0].deadLoad.max, 1.0f);
    EXPECT_EQ(c[0].deadLoad.min, 1.0f);
    EXPECT_EQ(c[0].liveLoad.max, 1.0f);
    EXPECT_EQ(c[0].dynamicAllowance, 0.33f);
    EXPECT_EQ(c[0].liveLoadFrom, LiveLoadSource::larger);
    EXPECT_EQ(c[1].name, "ULTIMATE");
    EXPECT_EQ(c[1].deadLoad.max, 1.25f);
    EXPECT_EQ(c[1].deadLoad.min, 0.90f);
    EXPECT_EQ(c[1].liveLoad.max, 1.75f);
    EXPECT_EQ(c[1].prestress.max, 1.0f);
    EXPECT_EQ(c[1].settlement.min, 1.0f);
}

// A combination with every item, one of them replaced by the test.
std::string fileWith(const std::string& item, const std::string& value) {
    // The values are JSON source, which is why the texts bring their own quotes. They are pasted
    // in as they are, so a test can slip in more than one item: a deadLoad of 1.25 followed by a
    // second "deadLoad" key writes that key twice.
    std::string items[][2] = {{"name", "\"ULS\""},      {"deadLoad", "1.25"},        {"prestress", "1"},
                              {"settlement", "0"},      {"liveLoad", "1.75"},         {"dynamicAllowance", "0.33"},
                              {"liveLoadFrom", "\"trucks\""}};
    std::string text = "{\"combinations\": [{";
    bool first = true;
    bool replaced = false;
    for (auto& [key, v] : items) {
        if (key == item) {
            replaced = true;
            if (value.empty()) continue;  // the item left out
            v = value;
        }
        // first changes only when an item is written. Leaving out "name", the first item,
        // therefore starts the object at "deadLoad" without a comma in front, and the text is
        // still valid JSON.
        text += (first ? "" : ", ") + ("\"" + key + "\": " + v);
        first = false;
    }
    // A key that is not in the list is added after the complete set. For "deadload" the proper
    // "deadLoad" is still there, so the misspelt key alone is the reason for the refusal.
    if (!replaced) text += ", \"" + item + "\": " + value;
    return text + "}]}";
}

// A factor given as one number stands for both max and min, as the 0 of settlement does; a pair
// keeps its two numbers. No file "c.json" is needed: the text comes from the first argument and
// the name serves for messages.
TEST(CombinationFile, ItemsAreTakenAsWritten) {
    const CombinationSet c = parseCombinations(fileWith("deadLoad", "{\"max\": 1.35, \"min\": 1.0}"), "c.json");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "ULS");
    EXPECT_EQ(c[0].deadLoad.max, 1.35f);
    EXPECT_EQ(c[0].deadLoad.min, 1.0f);
    EXPECT_EQ(c[0].settlement.max, 0.0f);
    EXPECT_TRUE(c[0].settlement.isZero());
    EXPECT_EQ(c[0].liveLoadFrom, LiveLoadSource::trucks);
    // Without liveLoadFrom the live load is the larger of trucks and lane.
    EXPECT_EQ(parseCombinations(fileWith("liveLoadFrom", ""), "c.json")[0].liveLoadFrom, LiveLoadSource::larger);
    EXPECT_EQ(parseCombinations(fileWith("liveLoadFrom", "\"lane\""), "c.json")[0].liveLoadFrom, LiveLoadSource::lane);
}

// The expected part of the message shows which rule refused the text, so a case fails if another
// rule gets there first. The text with "units" also has an empty list, and the stray key is what
// is reported. Values are quoted as JSON source: the text 1.25 appears with its own quotes,
// escaped, inside the quotes of the message.
TEST(CombinationFile, AFileThatIsNoValidCombinationsFileIsRefusedWithTheItemAndWhatWasExpected) {
    struct Case {
        const char* why;
        std::string text;
        const char* message;  // a part of the message after the file's name
    };
    // One character more than the longest name allowed, 24.
    const std::string bigName(25, 'N');
    const Case cases[] = {
        {"not JSON", "deadLoad = 1.25", "expected JSON (docs/combinations.md): parse error at line 1, column 1"},
        {"cut short", "{\"combinations\": [{\"name\": \"A\"", "expected JSON"},
        {"a list at the top", "[]", "expected an object {\"combinations\": [...]}, found \"[]\""},
        {"no combination", "{\"combinations\": []}", "\"combinations\": expected a list of 1 to 50 combinations"},
        {"a key beside the list", "{\"combinations\": [], \"units\": \"kN\"}", "found \"units\""},
        {"a combination that is no object", "{\"combinations\": [1.25]}",
         "combination 1: expected an object {\"name\": ..., ...}, found \"1.25\""},
        {"a misspelt factor", fileWith("deadload", "1.25"),
         "combination 1 (\"ULS\"): expected only the keys \"name\", \"deadLoad\""},
        {"a factor left out", fileWith("settlement", ""),
         "combination 1 (\"ULS\"): expected the factor \"settlement\" (0 when it has none)"},
        {"a factor as a text", fileWith("deadLoad", "\"1.25\""),
         "\"deadLoad\": expected a factor from 0 to 10 (a number, or {\"max\": ..., \"min\": ...}), found "
         "\"\\\"1.25\\\"\""},
        {"a negative factor", fileWith("liveLoad", "-1.75"), "\"liveLoad\": expected a factor from 0 to 10"},
        {"a factor beyond 10", fileWith("prestress", "12"), "\"prestress\": expected a factor from 0 to 10"},
        {"a factor that is true", fileWith("prestress", "true"), "\"prestress\": expected a factor"},
        {"a pair without its minimum", fileWith("deadLoad", "{\"max\": 1.25}"),
         "\"deadLoad\": expected both \"max\" and \"min\""},
        {"a pair with a third key", fileWith("deadLoad", "{\"max\": 1.25, \"min\": 0.9, \"mean\": 1}"),
         "found \"mean\""},
        {"a pair member out of range", fileWith("deadLoad", "{\"max\": 1.25, \"min\": -0.9}"),
         "\"deadLoad\" min: expected a factor from 0 to 10"},
        {"an allowance in per cent", fileWith("dynamicAllowance", "33"),
         "\"dynamicAllowance\": expected a fraction from 0 to 1 (0.33 for 33 %), found \"33\""},
        {"no allowance", fileWith("dynamicAllowance", ""), "expected \"dynamicAllowance\" (0 when the live load has none)"},
        {"an unknown live load source", fileWith("liveLoadFrom", "\"both\""),
         "\"liveLoadFrom\": expected \"larger\", \"trucks\" or \"lane\", found \"\\\"both\\\"\""},
        {"no name", fileWith("name", ""), "combination 1: expected its \"name\""},
        {"an empty name", fileWith("name", "\"\""), "\"name\": expected a text of 1 to 24 characters"},
        {"a name too long", fileWith("name", "\"" + bigName + "\""), "\"name\": expected a text of 1 to 24 characters"},
        {"a name with a line end", fileWith("name", "\"A\\nB\""), "without control characters"},
        {"a name twice",
         "{\"combinations\": [{\"name\": \"A\", \"deadLoad\": 1, \"prestress\": 1, \"settlement\": 1, \"liveLoad\": 1, "
             "\"dynamicAllowance\": 0}, {\"name\": \"A\", \"deadLoad\": 1, \"prestress\": 1, \"settlement\": 1, "
             "\"liveLoad\": 1, \"dynamicAllowance\": 0}]}",
         "combination 2: the name \"A\" is already the name of an earlier combination"},
        {"a key twice", fileWith("deadLoad", "1.25, \"deadLoad\": 0.9"), "the key \"deadLoad\" appears twice in one object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            parseCombinations(c.text, "c.json");
            // Reached only when nothing was thrown; it records the failure and the loop goes on
            // with the next case. An exception of another type is not caught here and fails the
            // test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CommandLineError& refused) {
            const std::string message = refused.what();
            // rfind from position 0 can match only at the start, so this asks whether the message
            // begins with the file's name.
            EXPECT_EQ(message.rfind("the combinations file \"c.json\"", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(exitStatusFor(refused.cause()), kExitCommandLine);
        }
    }
}

// Two kinds of failure are kept apart: a path that cannot be read gives a FileError, with
// kExitFileError for the missing file, while a file over the size limit is refused with a
// CommandLineError, like one with bad contents.
TEST(CombinationFile, AFileThatCannotBeReadStopsAsAFileDoes) {
    const std::string folder = ::testing::TempDir() + "combination_file_XXXXXX";
    std::string dir = folder;
    // mkdtemp replaces the six X in place, so it needs the writable buffer of dir. The check is
    // fatal because the paths below are built on the folder it makes.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    // Missing, a folder, and a file beyond the size a combinations file may have.
    EXPECT_THROW(readCombinationsFile(dir + "/missing.json"), FileError);
    EXPECT_THROW(readCombinationsFile(dir), FileError);
    const std::string big = dir + "/big.json";
    // One byte over the limit. The unnamed stream is destroyed at the end of the statement, which
    // flushes and closes the file before it is read below.
    std::ofstream(big) << std::string(kMaxCombinationFileBytes + 1, ' ');
    try {
        readCombinationsFile(big);
        ADD_FAILURE() << "a file of more than " << kMaxCombinationFileBytes << " bytes was read";
    } catch (const CommandLineError& refused) {
        EXPECT_NE(std::string(refused.what()).find("expected a file of at most 1048576 bytes"), std::string::npos);
    }
    try {
        readCombinationsFile(dir + "/missing.json");
    } catch (const FileError& missing) {
        EXPECT_EQ(exitStatusFor(missing.cause()), kExitFileError);
        EXPECT_NE(std::string(missing.what()).find("missing.json\" cannot be opened"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

TEST(CombinationFile, TheRecordCarriesEveryItemToTheEndOfTheRun) {
    CombinationDefinition c;
    c.name = "STR I";
    // The first number of a pair is max and the second min; they differ here, so a record that
    // swapped them or kept only one would be noticed.
    c.deadLoad = {1.25f, 0.9f};
    c.prestress = {1.1f, 1.1f};
    c.settlement = {0.0f, 0.0f};
    c.liveLoad = {1.75f, 1.75f};
    c.dynamicAllowance = 0.33f;
    c.liveLoadFrom = LiveLoadSource::lane;
    const ResultsJson record = combinationRecord(c);
    // A JSON number holds a float as a double without loss, so converting it back gives the same
    // float and the comparison can be exact.
    EXPECT_EQ(record.at("factors").at("deadLoad").at("min").get<float>(), 0.9f);
    EXPECT_EQ(record.at("liveLoadFrom"), "lane");
    // Through the hand-over's bytes, as ORVALDA2 gets it.
    ResultsJson handed = ResultsJson::from_cbor(ResultsJson::to_cbor(record));
    const CombinationDefinition back = combinationFromRecord(handed);
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.deadLoad.max, c.deadLoad.max);
    EXPECT_EQ(back.deadLoad.min, c.deadLoad.min);
    EXPECT_EQ(back.prestress.max, c.prestress.max);
    EXPECT_EQ(back.settlement.min, c.settlement.min);
    EXPECT_EQ(back.liveLoad.max, c.liveLoad.max);
    EXPECT_EQ(back.dynamicAllowance, c.dynamicAllowance);
    EXPECT_EQ(back.liveLoadFrom, c.liveLoadFrom);
    // A missing factor must be refused and not read as 0. The JSON library's own exceptions derive
    // from std::exception and not from std::runtime_error, so merely letting the exception of at()
    // through would not satisfy this check.
    handed["factors"].erase("settlement");
    EXPECT_THROW(combinationFromRecord(handed), std::runtime_error);
}

}  // namespace
}  // namespace bridge
