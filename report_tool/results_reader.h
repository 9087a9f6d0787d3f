#pragma once
// Reading a results file (the JSON document a batch run writes with
// --results FILE.json, format "orvald-results"). The file is read as a
// stream, never whole: everything but the influence lines becomes a
// document in memory; of the influence lines, whose ordinates can run to
// millions (a hundred megabytes of text on a long bridge), only the
// ordinates asked for are kept, as single-precision numbers, the exact
// values the programs wrote.

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bridge::report {

using ResultsJson = nlohmann::json;

// The families of influence lines, in the document's order.
enum class InfluenceFamily { Moments, ShearsLeft, ShearsRight, Reactions };
inline constexpr std::array<InfluenceFamily, 4> kInfluenceFamilies{
    InfluenceFamily::Moments, InfluenceFamily::ShearsLeft, InfluenceFamily::ShearsRight, InfluenceFamily::Reactions};
// Their keys in the document: "moments", "shearsLeft", "shearsRight", "reactions".
const char* influenceKey(InfluenceFamily family);

// Which influence lines to keep: none, all, or those of some joints (a
// joint's moment point's three lines and, at a support, its reaction's).
struct InfluenceWanted {
    enum class Lines { None, All, OfJoints } lines = Lines::None;
    std::vector<int> joints;

    bool wants(int joint) const;
};

struct ResultsDocument {
    // The document without the influence lines' "loadPositions" and
    // "ordinates" (each line keeps its "point", "joint" and "x").
    ResultsJson document;
    bool hasInfluenceLines = false;
    std::vector<double> loadPositions;  // m
    // By family, by line in the document's order: the ordinates kept (NaN
    // for a null), empty for a line not kept.
    std::array<std::vector<std::vector<float>>, 4> ordinates;

    const std::vector<std::vector<float>>& lines(InfluenceFamily family) const {
        return ordinates[static_cast<std::size_t>(family)];
    }
};

// Reads a results file from `in` as it comes. ResultsError when it is no
// results file of these programs, naming the byte where the JSON breaks
// (or ends) or the item that is not what it should be.
ResultsDocument readResults(std::istream& in, const InfluenceWanted& wanted);

// The same from a text in memory (the tests' small documents).
ResultsDocument readResultsText(const std::string& text, const InfluenceWanted& wanted);

}  // namespace bridge::report
