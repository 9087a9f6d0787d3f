/*
 * Decides whether a label found in the input data file can stand for the one its place expects,
 * and lists the expected labels in file order. labelMatches cuts the found text into upper-case
 * words and holds each against the section's key words, so case, blanks and punctuation have no
 * effect.
 */
#include "model/section_labels.h"

namespace bridge {

namespace {

// The words of a text, upper case: runs of ASCII letters and digits.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (letter) {
            word.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // A last word has no separator after it to push it; without this "SUPPORTS" alone would give
    // no words.
    if (!word.empty()) words.push_back(word);
    return words;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

constexpr std::size_t kShortestAbbreviation = 3;

bool wordMatches(const std::string& word, const std::string& keyWord) {
    // "SYM" passes for SYMMETRY by the second test, "SY" is too short for it.
    return startsWith(word, keyWord) || (word.size() >= kShortestAbbreviation && startsWith(keyWord, word));
}

}  // namespace

const std::vector<const SectionLabel*>& sectionLabels() {
    using namespace labels;
    static const std::vector<const SectionLabel*> all{
        &kSymmetryJoint, &kLaneLoadingFlag, &kDeadLoadFlag,  &kPrestressingFlag, &kSettlementFlag,
        &kIntermediatePoints, &kCoordinateLines, &kModulus,  &kInertiaGroups,    &kHinges,
        &kSupports,      &kSprings,         &kLaneLoads,     &kDeadLoad,         &kJointLoads,
        &kMemberLoads,   &kPrimaryMoments,  &kSettlement};
    return all;
}

// One matching word is enough, so "LANE LOADS" passes for kLaneLoadingFlag as well as kLaneLoads.
// A text without ASCII letters or digits has no words and does not match.
bool labelMatches(const std::string& found, const SectionLabel& expected) {
    // The expected label holds its key words, so it is always taken.
    for (const std::string& word : wordsOf(found)) {
        for (const std::string& keyWord : expected.keyWords) {
            if (wordMatches(word, keyWord)) return true;
        }
    }
    return false;
}

}  // namespace bridge
