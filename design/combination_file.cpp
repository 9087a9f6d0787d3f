/*
 * Turns the JSON text of a combinations file into checked CombinationDefinition values, and
 * converts such values to and from the records of the results document. Reading goes from the
 * size-limited file read through the parse with its duplicate-key check and the checks on the
 * document as a whole to the combinations one by one, in file order. The first fault found leaves
 * by an exception, so a set that is returned has passed all the checks. A Place is handed down the
 * calls so that a refusal can name the file and, once known, the combination.
 */
#include "design/combination_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/message_text.h"
#include "common/run_stop.h"

namespace bridge {

namespace {

using Json = nlohmann::json;

// The factors readCombination insists on. A key added here must also join its list of allowed
// keys, or no entry could pass both checks.
const char* const kFactorKeys[] = {"deadLoad", "prestress", "settlement", "liveLoad"};

// Where in the file a message points: the file, then the combination.
struct Place {
    std::string file;
    std::string combination;  // empty: the file as a whole

    std::string operator()(const std::string& what) const {
        std::string text = "the combinations file " + quotedName(file);
        if (!combination.empty()) text += ", " + combination;
        return text + ": " + what;
    }
};

// Being noreturn, it lets callers go on after a check as if the value were good, and end a
// function without a return.
[[noreturn]] void refuse(const Place& place, const std::string& what) {
    throw CommandLineError(place(what));
}

// A value as the file wrote it, short enough for one message.
std::string found(const Json& value) { return quotedItem(value.dump()); }

// A key that appears twice in one object would leave one of its values
// unread without a word.
struct DuplicateKey {
    std::string key;
};

// Parses with a callback that keeps a stack of key sets, one for each object still open, so a key
// may recur in different objects but not within one. In {"a": {"a": 1}, "a": 2} the inner "a"
// enters the second set and passes; the last "a" is already in the first set and is refused.
Json parseWithoutDuplicates(const std::string& text, const Place& place) {
    std::vector<std::set<std::string>> keys;
    const Json::parser_callback_t noteKeys = [&keys](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            // Uncovers the enclosing object's set again, so keys after a nested object are checked
            // against those before it.
            keys.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const std::string key = parsed.get<std::string>();
            // insert reports false when the key is already there. DuplicateKey is not derived from
            // the library's exception, so it reaches its own handler below.
            if (!keys.back().insert(key).second) throw DuplicateKey{key};
        }
        // True keeps the value; false would make the parser drop it from the document.
        return true;
    };
    try {
        return Json::parse(text, noteKeys);
    } catch (const DuplicateKey& twice) {
        refuse(place, "the key " + quotedItem(twice.key) + " appears twice in one object");
    } catch (const Json::exception& e) {
        // The library's message after its "[json.exception...] " tag.
        std::string why = e.what();
        // The + 2 steps over the bracket and the blank; a message without a tag is kept whole.
        const std::size_t tag = why.find("] ");
        if (tag != std::string::npos) why = why.substr(tag + 2);
        refuse(place, "expected JSON (docs/combinations.md): " + why);
    }
}

// Every key of `object` must be one of `allowed`: a misspelt factor would
// otherwise count as absent.
void refuseUnknownKeys(const Json& object, const std::vector<std::string>& allowed, const Place& place) {
    for (const auto& item : object.items()) {
        bool known = false;
        for (const std::string& key : allowed) known = known || key == item.key();
        if (known) continue;
        std::string list;
        for (const std::string& key : allowed) list += (list.empty() ? "" : ", ") + quotedItem(key);
        refuse(place, "expected only the keys " + list + ", found " + quotedItem(item.key()));
    }
}

float numberWithin(const Json& value, float highest, const std::string& item, const std::string& expected,
                   const Place& place) {
    // The type is tested first because get<double> throws on a value that is no number. Both
    // bounds are allowed. The comparison is made in double, before narrowing: 10.0000001 is
    // refused against a limit of 10, though as a float it would round to exactly 10.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
        value.get<double>() > static_cast<double>(highest)) {
        refuse(place, item + ": expected " + expected + ", found " + found(value));
    }
    return value.get<float>();
}

// A plain number fills both halves of the pair, so 1.0 gives {1.0, 1.0}; an object such as {"max":
// 1.25, "min": 0.90} gives {1.25, 0.90}.
FactorPair readFactor(const Json& value, const std::string& key, const Place& place) {
    const std::string item = quotedItem(key);
    const std::string expected = "a factor from 0 to " + std::to_string(static_cast<int>(kMaxLoadFactor)) +
                                 " (a number, or {\"max\": ..., \"min\": ...})";
    if (value.is_object()) {
        // With other keys refused here and both names required next, the object holds exactly
        // these two.
        refuseUnknownKeys(value, {"max", "min"}, place);
        if (!value.contains("max") || !value.contains("min")) {
            refuse(place, item + ": expected both \"max\" and \"min\", found " + found(value));
        }
        return {numberWithin(value.at("max"), kMaxLoadFactor, item + " max", expected, place),
                numberWithin(value.at("min"), kMaxLoadFactor, item + " min", expected, place)};
    }
    const float factor = numberWithin(value, kMaxLoadFactor, item, expected, place);
    return {factor, factor};
}

// Matches against liveLoadSourceName, so the spellings read are the ones written to the record. A
// new source must be added to this list and to the message below.
LiveLoadSource readLiveLoadSource(const Json& value, const Place& place) {
    for (LiveLoadSource source : {LiveLoadSource::larger, LiveLoadSource::trucks, LiveLoadSource::lane}) {
        if (value.is_string() && value.get<std::string>() == liveLoadSourceName(source)) return source;
    }
    refuse(place, "\"liveLoadFrom\": expected \"larger\", \"trucks\" or \"lane\", found " + found(value));
}

// A name fits the design report's columns and shows as it reads.
std::string readName(const Json& value, const Place& place) {
    const std::string expected = "expected a text of 1 to " + std::to_string(kMaxCombinationNameLength) +
                                 " characters without control characters";
    if (!value.is_string()) refuse(place, "\"name\": " + expected + ", found " + found(value));
    const std::string name = value.get<std::string>();
    std::size_t characters = 0;
    bool control = false;
    // The byte must be unsigned: as a negative char, a byte from 0x80 up would test as below 0x20
    // and count as a control character. Continuation bytes (10xxxxxx) are not counted, so the two
    // bytes C3 A9 make one character.
    for (unsigned char byte : name) {
        if ((byte & 0xC0) != 0x80) ++characters;  // a UTF-8 sequence starts
        control = control || byte < 0x20 || byte == 0x7F;
    }
    if (characters == 0 || characters > kMaxCombinationNameLength || control) {
        refuse(place, "\"name\": " + expected + ", found " + found(value));
    }
    return name;
}

// The index counts from 1, as messages show it. The name is read before the other keys so that
// later refusals can show it.
CombinationDefinition readCombination(const Json& entry, std::size_t index, const Place& file) {
    // A copy, so the caller's place goes on meaning the file as a whole.
    Place place = file;
    place.combination = "combination " + std::to_string(index);
    if (!entry.is_object()) refuse(place, "expected an object {\"name\": ..., ...}, found " + found(entry));
    if (!entry.contains("name")) refuse(place, "expected its \"name\"");
    CombinationDefinition c;
    c.name = readName(entry.at("name"), place);
    place.combination += " (" + quotedItem(c.name) + ")";
    refuseUnknownKeys(entry,
                      {"name", "deadLoad", "prestress", "settlement", "liveLoad", "dynamicAllowance",
                       "liveLoadFrom"},
                      place);
    // Every factor is written out: one left out is more likely forgotten than meant as 0.
    for (const char* key : kFactorKeys) {
        if (!entry.contains(key)) refuse(place, "expected the factor " + quotedItem(key) + " (0 when it has none)");
    }
    c.deadLoad = readFactor(entry.at("deadLoad"), "deadLoad", place);
    c.prestress = readFactor(entry.at("prestress"), "prestress", place);
    c.settlement = readFactor(entry.at("settlement"), "settlement", place);
    c.liveLoad = readFactor(entry.at("liveLoad"), "liveLoad", place);
    if (!entry.contains("dynamicAllowance")) {
        refuse(place, "expected \"dynamicAllowance\" (0 when the live load has none)");
    }
    c.dynamicAllowance = numberWithin(entry.at("dynamicAllowance"), kMaxDynamicAllowance, "\"dynamicAllowance\"",
                                      "a fraction from 0 to 1 (0.33 for 33 %)", place);
    // The one optional key; without it the definition keeps its default, larger.
    if (entry.contains("liveLoadFrom")) c.liveLoadFrom = readLiveLoadSource(entry.at("liveLoadFrom"), place);
    return c;
}

// A missing key throws the library's exception, which combinationFromRecord rewords; a value of
// the wrong type throws a runtime_error that passes through it unchanged.
float recordedNumber(const ResultsJson& record, const char* key) {
    const ResultsJson& value = record.at(key);
    if (!value.is_number()) throw std::runtime_error(std::string("the combination's ") + key + " is no number");
    return value.get<float>();
}

FactorPair recordedFactor(const ResultsJson& record, const char* key) {
    const ResultsJson& pair = record.at("factors").at(key);
    return {recordedNumber(pair, "max"), recordedNumber(pair, "min")};
}

}  // namespace

CombinationSet parseCombinations(const std::string& text, const std::string& fileName) {
    const Place place{fileName, {}};
    const Json document = parseWithoutDuplicates(text, place);
    // The shape is tested before the keys, so a document that is a bare list is told what was
    // expected.
    if (!document.is_object() || !document.contains("combinations")) {
        refuse(place, "expected an object {\"combinations\": [...]}, found " + found(document));
    }
    refuseUnknownKeys(document, {"combinations"}, place);
    const Json& list = document.at("combinations");
    if (!list.is_array() || list.empty() || list.size() > kMaxCombinations) {
        refuse(place, "\"combinations\": expected a list of 1 to " + std::to_string(kMaxCombinations) +
                          " combinations, found " + found(list));
    }
    CombinationSet combinations;
    for (std::size_t i = 0; i < list.size(); ++i) {
        CombinationDefinition c = readCombination(list[i], i + 1, place);
        // Compares with each combination accepted so far, at most 50 * 49 / 2 = 1225 comparisons
        // for a full file. The match is exact, so names that differ only in case are distinct.
        for (const CombinationDefinition& earlier : combinations) {
            if (earlier.name == c.name) {
                refuse(place, "combination " + std::to_string(i + 1) + ": the name " + quotedItem(c.name) +
                                  " is already the name of an earlier combination");
            }
        }
        combinations.push_back(std::move(c));
    }
    return combinations;
}

CombinationSet readCombinationsFile(const std::string& path) {
    // Binary mode hands the bytes to the parser, and to the size check, as they are stored.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw FileError("the combinations file " + quotedName(path) + " cannot be opened: " + std::strerror(errno));
    }
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    // One byte beyond the limit is enough to know the file is too large.
    while (text.size() <= kMaxCombinationFileBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // The loop stops once the limit is passed, so text never exceeds it by more than one
        // buffer.
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        throw FileError("the combinations file " + quotedName(path) + " cannot be read: " + std::strerror(error));
    }
    // A file of exactly 1048576 bytes is still accepted.
    if (text.size() > kMaxCombinationFileBytes) {
        throw CommandLineError("the combinations file " + quotedName(path) + ": expected a file of at most " +
                               std::to_string(kMaxCombinationFileBytes) + " bytes");
    }
    return parseCombinations(text, path);
}

const char* liveLoadSourceName(LiveLoadSource source) {
    switch (source) {
        case LiveLoadSource::trucks:
            return "trucks";
        case LiveLoadSource::lane:
            return "lane";
        case LiveLoadSource::larger:
            // Leaves the switch for the return below, so the result is never null, even for a
            // value outside the enumeration.
            break;
    }
    return "larger";
}

// The keys written here are those combinationFromRecord looks up, so a change to one needs the
// same change in the other. Factors are written as pairs even when the file gave a single number:
// 1.0 becomes max 1.0 and min 1.0.
ResultsJson combinationRecord(const CombinationDefinition& c) {
    const auto pair = [](const FactorPair& f) {
        ResultsJson p = ResultsJson::object();
        p["max"] = f.max;
        p["min"] = f.min;
        return p;
    };
    ResultsJson record = ResultsJson::object();
    record["name"] = c.name;
    // The first use of "factors" creates the object; the following lines add to it.
    record["factors"]["deadLoad"] = pair(c.deadLoad);
    record["factors"]["prestress"] = pair(c.prestress);
    record["factors"]["settlement"] = pair(c.settlement);
    record["factors"]["liveLoad"] = pair(c.liveLoad);
    record["dynamicAllowance"] = c.dynamicAllowance;
    record["liveLoadFrom"] = liveLoadSourceName(c.liveLoadFrom);
    return record;
}

// Reads the pairs directly, without the file's short form of a single number. Missing keys, and a
// name or source that is no text, surface as library exceptions and leave as std::runtime_error,
// so callers need not know the JSON library.
CombinationDefinition combinationFromRecord(const ResultsJson& record) {
    try {
        CombinationDefinition c;
        c.name = record.at("name").get<std::string>();
        c.deadLoad = recordedFactor(record, "deadLoad");
        c.prestress = recordedFactor(record, "prestress");
        c.settlement = recordedFactor(record, "settlement");
        c.liveLoad = recordedFactor(record, "liveLoad");
        c.dynamicAllowance = recordedNumber(record, "dynamicAllowance");
        const std::string source = record.at("liveLoadFrom").get<std::string>();
        for (LiveLoadSource s : {LiveLoadSource::larger, LiveLoadSource::trucks, LiveLoadSource::lane}) {
            if (source == liveLoadSourceName(s)) c.liveLoadFrom = s;
        }
        return c;
    } catch (const ResultsJson::exception& e) {
        throw std::runtime_error(std::string("a combination as recorded is not one: ") + e.what());
    }
}

}  // namespace bridge
