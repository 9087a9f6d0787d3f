#pragma once
// The combinations file (--combinations FILE): named load combinations, each
// a set of factors on the dead load, the prestress secondary effects, the
// settlement and the live load, with the live load's dynamic allowance and
// where the live load comes from. JSON (docs/combinations.md):
//
//   {"combinations": [
//     {"name": "SERVICE", "deadLoad": 1.0, "prestress": 1.0, "settlement": 1.0,
//      "liveLoad": 1.0, "dynamicAllowance": 0.33, "liveLoadFrom": "larger"},
//     {"name": "ULTIMATE", "deadLoad": {"max": 1.25, "min": 0.90}, ...}]}
//
// The file is read once, before the input data file is opened, and handed
// on with the run's results document. A file that cannot be opened or read
// stops the run as every such file does (FileError, status 4); one that is
// not a valid combinations file stops it with the item and what was
// expected (CommandLineError, status 2: the command line names a file that
// cannot be used as asked).

#include <string>
#include <vector>

#include "common/run_results.h"

namespace bridge {

// A load factor, or a pair of them. The combined maximum takes, for each
// effect, whichever factor of the pair gives the larger value; the combined
// minimum the one that gives the smaller. A single number is both.
struct FactorPair {
    float max = 0.0f;
    float min = 0.0f;

    bool isZero() const { return max == 0.0f && min == 0.0f; }
};

// Where a combination's live load comes from: at each point and for each
// extreme the larger of the truck envelopes and the lane loading, or one of
// them alone.
enum class LiveLoadSource { larger, trucks, lane };

struct CombinationDefinition {
    std::string name;
    FactorPair deadLoad;
    FactorPair prestress;   // on the secondary effects of the 1000 kN jacking force
    FactorPair settlement;
    FactorPair liveLoad;
    float dynamicAllowance = 0.0f;  // the live load is multiplied by 1 + this
    LiveLoadSource liveLoadFrom = LiveLoadSource::larger;
};

using CombinationSet = std::vector<CombinationDefinition>;

// What the file may hold.
inline constexpr std::size_t kMaxCombinationFileBytes = 1 << 20;
inline constexpr std::size_t kMaxCombinations = 50;
inline constexpr std::size_t kMaxCombinationNameLength = 24;  // characters
inline constexpr float kMaxLoadFactor = 10.0f;
inline constexpr float kMaxDynamicAllowance = 1.0f;

// Reads and checks the file at `path`.
CombinationSet readCombinationsFile(const std::string& path);

// Checks the text of a combinations file; `fileName` names it in messages.
CombinationSet parseCombinations(const std::string& text, const std::string& fileName);

// "larger", "trucks" or "lane".
const char* liveLoadSourceName(LiveLoadSource source);

// A combination as the results document records it: its name, its factors
// as {"max", "min"} pairs, its dynamic allowance and live load source; and
// back, for the program that goes on with the document (throws
// std::runtime_error when the record is not one).
ResultsJson combinationRecord(const CombinationDefinition& combination);
CombinationDefinition combinationFromRecord(const ResultsJson& record);

}  // namespace bridge
