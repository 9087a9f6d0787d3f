// The design report: its parts in order, 80 columns, the governing values
// and the corrections it picks, the texts it says when a part was not asked
// for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "design/design_report.h"
#include "design/design_report_headings.h"
#include "design/load_combination.h"
#include "tests/design/design_test_document.h"

namespace bridge {
namespace {

using namespace design_test;
namespace text = design_report;

std::vector<std::string> linesOf(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char byte : s) n += (byte & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The line holding `part`, from line `from` on; the line count when none.
std::size_t lineWith(const std::vector<std::string>& lines, const std::string& part, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(part) != std::string::npos) return i;
    }
    return lines.size();
}

// A table line's LIVE AT MAXIMUM and LIVE AT MINIMUM columns (the
// document gives no front-axle positions), as words.
std::string liveColumns(const std::string& line) {
    std::istringstream in(line.size() > 47 ? line.substr(47) : "");
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

TEST(DesignReportText, LongTextsBreakAtBlanksWithinTheWidth) {
    EXPECT_EQ(wrappedText("a short line", 80), "a short line\n");
    EXPECT_EQ(wrappedText("one two three four", 9, " "), " one two\n three\n four\n");
    // A word longer than the line is cut where the line ends.
    EXPECT_EQ(wrappedText("abcdefghij", 4), "abcd\nefgh\nij\n");
    // Characters, not bytes: five e-acute in a line of five.
    EXPECT_EQ(wrappedText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 x", 5),
              "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\nx\n");
}

// The test document with a dead load, one truck (critical placement on two
// points), a combination and the lane deflection table.
ResultsJson reportedDocument() {
    ResultsJson d = emptyDocument();
    d["run"]["options"] = {{"influenceLines", false}, {"criticalPlacement", true}, {"deflections", true},
                           {"combinations", "c.json"}, {"designReport", "d.txt"}};
    setPointEffects(d, "deadLoad", {0, 100, -50, 80, 0}, {0, 10, -75, -10, -30}, {30, 10, 75, -10, 0},
                    {30, 120, 30});
    // Point 1's minimum moment is round-off below zero.
    addTruck(d, {{0, 40, 1, 2, 0}, {-1e-5f, -10, -30, -1, 0}, {9, 1, 2, 3}, {-1, -8, -1, -9}, {9, 8, 7},
                 {-1, -2, -3}, 3.0f});
    ResultsJson& rows = d["trucks"][0]["moments"]["rows"];
    // 40 stepped, 40.1 critical: 0.25 %, not shown; -30 stepped, -31.2
    // critical: -4.00 %, shown.
    // Point 2's maximum from axle 1 on the point; its minimum is the
    // stepped one, which held.
    rows[1]["critical"] = {{"maxMoment", 40.1f}, {"maxAxleOnPoint", 1}, {"minMoment", -10.0f}};
    rows[2]["point"] = 3;
    rows[2]["joint"] = 2;
    rows[2]["critical"] = {{"maxMoment", 1.0f}, {"minMoment", -31.2f}, {"minAxleOnPoint", 2}};
    // Live load 1.5 x (1 + 0.2) = 1.8 times the truck.
    CombinationDefinition c;
    c.name = "STRENGTH";
    c.deadLoad = {1.25f, 0.9f};
    c.liveLoad = {1.5f, 1.5f};
    c.settlement = {1.0f, 1.0f};
    c.dynamicAllowance = 0.2f;
    const BridgeModel model = twoSpanModel();
    d["combinations"] = ResultsJson::array({combineLoadEffects(loadEffectsOf(d), c, resultPointsOf(model))});
    d["liveLoadDeflections"]["rows"] = ResultsJson::array(
        {{{"span", 1}, {"firstJoint", 1}, {"lastJoint", 2}, {"length", 10.0f}, {"deflection", -12.5f}, {"x", 5.0f},
          {"from", {{"effect", "truck"}, {"truck", 1}, {"frontAxle", 3.0f}}}, {"ratio", 800}, {"ratioText", "L/800"}}});
    return d;
}

TEST(DesignReportText, ItsPartsStandInOrderWithinEightyColumns) {
    const std::vector<std::string> lines =
        linesOf(designReportText(reportedDocument(), twoSpanModel(), "bridge.dat", "12-26-2026"));
    for (const std::string& line : lines) EXPECT_LE(characters(line), 80u) << line;
    const char* order[] = {text::kTitle,        "TWO SPANS",          "Input data file: bridge.dat",
                           "Date: 12-26-2026",  "Programs: ORVALDA1, ORVALDA2",
                           "Options: --critical-placement --deflections --combinations c.json",
                           text::kCombinations, "COMBINATION STRENGTH", text::kPerSpan,
                           text::kPerSupport,   text::kAtEveryPoint, text::kMoments,
                           text::kShears,       text::kReactions,    text::kCorrections,
                           text::kDeflections,  text::kNotAnalysed,  text::kEnd};
    std::size_t at = 0;
    for (const char* part : order) {
        const std::size_t found = lineWith(lines, part, at);
        ASSERT_LT(found, lines.size()) << "no \"" << part << "\" after line " << at;
        at = found + 1;
    }
}

TEST(DesignReportText, GoverningValuesCorrectionsAndDeflectionsAreThoseOfTheDocument) {
    const std::vector<std::string> lines =
        linesOf(designReportText(reportedDocument(), twoSpanModel(), "bridge.dat", "12-26-2026"));
    // Span 1's largest combined maximum: point 2, 1.25 x 100 + 1.8 x 40.1
    // (the critical extreme) = 197.18 at 5 m; span 2's: point 4, 1.25 x 80
    // + 1.8 x 2 = 103.6 at 15 m.
    const std::size_t span = lineWith(lines, text::kPerSpanColumns);
    EXPECT_EQ(lines.at(span + 1), "    1       1-2                           197.2       5.000        2");
    EXPECT_EQ(lines.at(span + 2), "    2       2-3                           103.6      15.000        4");
    // Support 2: the most negative moment 1.25 x -50 + 1.8 x -31.2 =
    // -118.66; left shear 1.25 x -75 + 1.8 x -8 = -108.15 (beyond its
    // maximum 0.9 x -75 + 1.8 x 1 = -65.7); right 1.25 x 75 + 1.8 x 2 =
    // 97.35; reactions 1.25 x 120 + 1.8 x 8 = 164.4 and 0.9 x 120 + 1.8 x -2
    // = 104.4.
    const std::size_t support = lineWith(lines, text::kPerSupportColumns[1]);
    EXPECT_EQ(lines.at(support + 2),
              "     2   10.000       -118.7     -108.15       97.35        164.40        104.40");
    // Only the correction beyond 0.5 %: (-31.2 - -30) / 30 = -4.00 %.
    const std::size_t corrections = lineWith(lines, text::kCorrectionColumns);
    ASSERT_LT(corrections, lines.size());
    EXPECT_EQ(lines.at(corrections + 1),
              " moment        3     2          1     min       -30.00       -31.20        -4.00");
    EXPECT_EQ(lines.at(corrections + 2), "");
    const std::size_t deflections = lineWith(lines, text::kDeflectionColumns);
    EXPECT_EQ(lines.at(deflections + 1),
              "    1       1-2      10.000           -12.50     5.000  T1 @3.00           L/800");
    // A combined value that rounds to zero shows no sign: point 1's minimum,
    // 0.9 x 0 + 1.8 x -1e-5, is 0.0, not -0.0.
    const std::size_t moments = lineWith(lines, text::kMomentColumns);
    EXPECT_EQ(lines.at(moments + 1).substr(0, 46), "     1     1     0.000         0.0         0.0");
    // The live load's star: point 2's maximum came from axle 1 on the
    // point, its minimum from a stepped position (the critical extreme held
    // at the stepped one); point 3's minimum from axle 2 on it.
    EXPECT_EQ(liveColumns(lines.at(moments + 2)), "T1* T1");
    EXPECT_EQ(liveColumns(lines.at(moments + 3)), "T1 T1*");
    // The settlement the combination names and the run lacks.
    EXPECT_LT(lineWith(lines, "Not analysed, left out: settlement, lane loading."), lines.size());
    EXPECT_LT(lineWith(lines, " STRENGTH: settlement, lane loading", lineWith(lines, text::kNotAnalysed)),
              lines.size());
}

TEST(DesignReportText, APartNotAskedForSaysSo) {
    ResultsJson d = emptyDocument();
    d["run"]["options"] = {{"influenceLines", false}, {"criticalPlacement", false}, {"deflections", false},
                           {"combinations", nullptr}, {"designReport", "d.txt"}};
    const std::string report = designReportText(d, twoSpanModel(), "bridge.dat", "12-26-2026");
    EXPECT_NE(report.find(text::kNoCombinations), std::string::npos);
    EXPECT_NE(report.find(text::kNoCriticalPlacement), std::string::npos);
    EXPECT_NE(report.find(text::kNoDeflections), std::string::npos);
    EXPECT_NE(report.find(text::kNothingLeftOut), std::string::npos);
    EXPECT_NE(report.find("Options: --design-report d.txt\n"), std::string::npos);
    // Asked for, but nothing gave a deflection envelope.
    d["run"]["options"]["deflections"] = true;
    const std::string asked = designReportText(d, twoSpanModel(), "bridge.dat", "12-26-2026");
    EXPECT_NE(asked.find(text::kNoDeflectionEnvelope), std::string::npos);
    EXPECT_EQ(asked.find(text::kNoDeflections), std::string::npos);
}

}  // namespace
}  // namespace bridge
