/*
 * Lays out the results document as a plain text report with fixed columns and wrapped paragraphs.
 * The public function passes one growing buffer through the section writers, so their call order
 * is the order of the report. The writers read the document through a lookup that yields a null
 * for an absent member, which number formatting shows as a dash and the sections answer with a
 * fixed message. Values are selected and formatted here, not analysed: the model only tells which
 * table row belongs to which joint, span or support. Widths are counted in UTF-8 characters, since
 * names and titles may hold multi-byte ones.
 */
#include "design/design_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "design/design_report_headings.h"
#include "design/load_combination.h"
#include "design/result_points.h"
#include "truck/truck_envelope.h"

namespace bridge {

namespace {

namespace text = design_report;

// UTF-8 characters of a text: the bytes that start a sequence.
std::size_t characterCount(const std::string& s) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
    // and they are not counted: "é" is two bytes but adds one.
    std::size_t n = 0;
    for (unsigned char byte : s) n += (byte & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The first `count` characters of a text.
std::string firstCharacters(const std::string& s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Stops at the lead byte of the character after the last one wanted, so a multi-byte
        // character is never split. For "aéb" and count 2 the test holds at "b", and the three
        // bytes of "aé" are returned.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) return s.substr(0, i);
    }
    return s;
}

// A text of the input data file as UTF-8 (code page 437 where it is not).
std::string utf8(const std::string& s) { return isUtf8(s) ? s : utf8Text(s); }

std::string formatted(const char* format, double value) {
    char buffer[64];
    // snprintf writes no more than the buffer holds, so a result longer than 63 characters is cut
    // there.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string rightAligned(const std::string& s, std::size_t width) {
    const std::size_t n = characterCount(s);
    // Text wider than its column is kept whole and pushes the rest of the line to the right, so a
    // large number never loses digits. leftAligned cuts instead.
    return n >= width ? s : std::string(width - n, ' ') + s;
}

std::string leftAligned(const std::string& s, std::size_t width) {
    const std::size_t n = characterCount(s);
    if (n > width) return firstCharacters(s, width);
    return s + std::string(width - n, ' ');
}

// A number of the document with `decimals` decimals, or "-" when it has
// none; a value that rounds to zero shows no sign.
std::string number(const ResultsJson& value, int decimals, std::size_t width) {
    if (!value.is_number()) return rightAligned("-", width);
    const std::string format = "%." + std::to_string(decimals) + "f";
    std::string text = formatted(format.c_str(), value.get<double>());
    // A text made only of "-", "0" and "." is a rounded zero: -0.04 with one decimal prints as
    // "-0.0" and becomes "0.0", while -0.06 prints as "-0.1" and keeps its sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return rightAligned(text, width);
}

std::string whole(long value, std::size_t width) { return rightAligned(std::to_string(value), width); }

// The shortest text that reads back to the same single-precision value.
std::string shortestText(float value) {
    // Nine significant digits are enough to restore any finite single-precision value, so the loop
    // finds a match for each of them. For 1.35f, "1" and "1.4" read back as other values and
    // "1.35" matches, where the plain conversion to double would show 1.3500000238.
    for (int digits = 1; digits <= 9; ++digits) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    return formatted("%.9g", static_cast<double>(value));
}

// One static null lets member return a reference even when there is nothing to refer to. It lives
// until the program ends, so such a reference does not dangle.
const ResultsJson& nothing() {
    static const ResultsJson null = nullptr;
    return null;
}

// Calls can be nested without checks between them, because a null is not an object and simply
// yields the null again. A found member is returned as a reference into the document, which must
// therefore outlive it.
const ResultsJson& member(const ResultsJson& object, const char* key) {
    if (!object.is_object()) return nothing();
    const auto found = object.find(key);
    return found == object.end() ? nothing() : *found;
}

// The report being written: lines with their trailing blanks cut.
class Lines {
public:
    void add(const std::string& line = std::string()) {
        // A line that is empty or all blanks has no last non-blank character and becomes a bare
        // newline. Callers can thus pad their last column without leaving blanks at the line's
        // end.
        const std::size_t end = line.find_last_not_of(' ');
        text_ += (end == std::string::npos ? std::string() : line.substr(0, end + 1)) + "\n";
    }
    void addWrapped(const std::string& s, const std::string& indent = std::string()) {
        // wrappedText ends each of its lines itself, so nothing is added here.
        text_ += wrappedText(s, text::kWidth, indent);
    }
    void part(const std::string& heading) {
        add();
        add(std::string(text::kWidth, text::kRuleCharacter));
        add(heading);
        add(std::string(text::kWidth, text::kRuleCharacter));
    }
    void table(const std::string& heading) {
        add();
        add(heading);
        // The rule is as long as the heading in characters, not bytes, so it also fits a heading
        // with multi-byte characters.
        add(std::string(characterCount(heading), text::kSubRuleCharacter));
    }
    // The name does not hide the namespace alias text: a name before :: is looked up only among
    // namespaces, types and templates.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// --- the header ----------------------------------------------------------------

std::string optionsText(const ResultsJson& options) {
    // Every option is appended with a blank in front, and " none" has one too. writeHeader relies
    // on this when it drops the first character.
    std::string s;
    const auto flag = [&](const char* key, const char* option) {
        // An option that is absent, false or not a boolean is left out.
        if (member(options, key).is_boolean() && member(options, key).get<bool>()) s += std::string(" ") + option;
    };
    const auto file = [&](const char* key, const char* option) {
        if (member(options, key).is_string()) {
            s += std::string(" ") + option + " " + utf8(member(options, key).get<std::string>());
        }
    };
    flag("influenceLines", "--influence-lines");
    flag("criticalPlacement", "--critical-placement");
    flag("deflections", "--deflections");
    file("combinations", "--combinations");
    file("designReport", "--design-report");
    return s.empty() ? " none" : s;
}

void writeHeader(Lines& out, const ResultsJson& document, const std::string& inputFile, const std::string& date) {
    out.add(text::kTitle);
    out.add(std::string(text::kWidth, text::kRuleCharacter));
    const ResultsJson& titles = member(member(document, "model"), "titles");
    if (titles.is_array()) {
        for (const ResultsJson& title : titles) {
            if (title.is_string()) out.addWrapped(utf8(title.get<std::string>()));
        }
    }
    out.addWrapped(text::kInputFile + utf8(inputFile));
    out.add(text::kDate + date);
    std::string programs;
    for (const ResultsJson& program : member(member(document, "run"), "programs")) {
        // The separator goes in front of every name but the first, so none is left at the end.
        if (program.is_string()) programs += (programs.empty() ? "" : ", ") + program.get<std::string>();
    }
    out.add(text::kPrograms + programs);
    out.addWrapped(std::string(text::kOptions) + optionsText(member(member(document, "run"), "options")).substr(1));
    out.add();
    out.addWrapped(text::kUnits);
}

// --- the combinations ------------------------------------------------------------

std::string factorText(const ResultsJson& pair) {
    // Both factors are read in single precision, so that shortestText gives back the short decimal
    // form. The pair 1.4 and 1.4 gives "1.4", the pair 1.25 and 0.9 gives "1.25 (max) / 0.9
    // (min)".
    const float max = member(pair, "max").get<float>();
    const float min = member(pair, "min").get<float>();
    if (max == min) return shortestText(max);
    return shortestText(max) + " (max) / " + shortestText(min) + " (min)";
}

std::string liveSourceText(const std::string& source) {
    if (source == "trucks") return "the trucks";
    if (source == "lane") return "the lane loading";
    // Any source other than the two above is described as the larger of both.
    return "the larger of the trucks and the lane loading";
}

std::string factorsText(const ResultsJson& combination) {
    const ResultsJson& f = member(combination, "factors");
    return "Factors: dead load " + factorText(member(f, "deadLoad")) + ", prestress " +
           factorText(member(f, "prestress")) + ", settlement " + factorText(member(f, "settlement")) +
           "; live load " + factorText(member(f, "liveLoad")) + " x (1 + " +
           shortestText(member(combination, "dynamicAllowance").get<float>()) + ") from " +
           liveSourceText(member(combination, "liveLoadFrom").get<std::string>()) + ".";
}

// An empty result means that nothing was left out; both callers test for that before they write a
// line.
std::string notAnalysedText(const ResultsJson& combination) {
    std::string s;
    for (const ResultsJson& effect : member(combination, "notAnalysed")) {
        s += (s.empty() ? "" : ", ") + effectDescription(effect.get<std::string>());
    }
    return s;
}

// The live load an extreme took, as the LIVE AT columns show it.
std::string liveText(const ResultsJson& takes) {
    // Takes of permanent effects are passed over, and the first truck or lane take decides the
    // text. Truck 2 at 12.5 m gives "T2 @12.50", or "T2* @12.50" with an axle on the point; the
    // lane loading gives "L @12.50", or just "L" without a knife-edge position. With no live load
    // taken the result is "-".
    for (const ResultsJson& take : takes) {
        const std::string effect = member(take, "effect").get<std::string>();
        if (effect == "truck") {
            std::string s = "T" + std::to_string(member(take, "truck").get<long>());
            // Starred only where an axle on the point gave the extreme: where
            // the stepped extreme held, the critical one is that same value.
            if (member(take, "axleOnPoint").is_number()) s += "*";
            const ResultsJson& at = member(take, "frontAxle");
            return at.is_number() ? s + " @" + formatted("%.2f", at.get<double>()) : s;
        }
        if (effect == "lane") {
            const ResultsJson& at = member(take, "knifeEdge");
            return at.is_number() ? "L @" + formatted("%.2f", at.get<double>()) : std::string("L");
        }
    }
    return "-";
}

std::string fromText(const ResultsJson& from) {
    if (!from.is_object()) return "-";
    const std::string effect = member(from, "effect").get<std::string>();
    // Works on a copy, as the document is read only here. Without its axleOnPoint a truck gets no
    // star, and the array of one lets liveText read this single object like a list of takes.
    ResultsJson take = from;
    if (effect == "truck") take.erase("axleOnPoint");
    return liveText(ResultsJson::array({take}));
}

const ResultsJson& rowsOf(const ResultsJson& table) { return member(table, "rows"); }

void writeCombinationList(Lines& out, const ResultsJson& combinations) {
    out.part(text::kCombinations);
    if (!combinations.is_array()) {
        out.add(text::kNoCombinations);
        return;
    }
    // The names and factors of all combinations come first as a summary; writeCombination repeats
    // the factors above each combination's own tables.
    for (const ResultsJson& c : combinations) {
        out.add();
        out.add(std::string(" ") + utf8(member(c, "name").get<std::string>()));
        out.addWrapped(factorsText(c), "   ");
    }
}

// The largest combined maximum of the span's moment points (the first of
// equal ones).
void writePerSpan(Lines& out, const ResultsJson& moments, const BridgeModel& model) {
    out.table(text::kPerSpan);
    out.add(text::kPerSpanColumns);
    for (int s = 1; s <= model.spanCount; ++s) {
        const int first = model.spanJoints(s, 1);
        const int last = model.spanJoints(s, 2);
        const ResultsJson* best = nullptr;
        for (int p = momentPointOfJoint(model, first); p <= momentPointOfJoint(model, last); ++p) {
            // Points are numbered from 1 and rows from 0, so point p is row p - 1. This needs the
            // moments table to hold a row for every moment point, in point order.
            const ResultsJson& row = rowsOf(moments).at(static_cast<std::size_t>(p - 1));
            // The strict comparison keeps the earlier row when two are equal. The first point is
            // taken without comparing, so a span whose maxima are all negative still gets its
            // largest one.
            if (best == nullptr || member(row, "maxMoment").get<float>() > member(*best, "maxMoment").get<float>()) {
                best = &row;
            }
        }
        out.add(whole(s, 5) + rightAligned(std::to_string(first) + "-" + std::to_string(last), 10) +
                number(member(*best, "maxMoment"), 1, 32) + number(member(*best, "x"), 3, 12) +
                whole(member(*best, "point").get<long>(), 9));
    }
}

// Of a shear row's two extremes, the one of larger magnitude (the maximum
// of equal ones); "-" without a row.
ResultsJson governingShear(const ResultsJson* row) {
    if (row == nullptr) return nullptr;
    const float max = member(*row, "maxShear").get<float>();
    const float min = member(*row, "minShear").get<float>();
    // The value keeps its sign: 120 and -150 give -150, while 100 and -100 give 100 because a tie
    // goes to the maximum.
    return std::fabs(min) > std::fabs(max) ? min : max;
}

void writePerSupport(Lines& out, const ResultsJson& combination, const BridgeModel& model,
                     const ResultPoints& points) {
    out.table(text::kPerSupport);
    for (const char* line : text::kPerSupportColumns) out.add(line);
    const ResultsJson& moments = member(combination, "moments");
    const ResultsJson& shears = member(combination, "shears");
    const ResultsJson& reactions = member(combination, "reactions");
    for (const SupportPoint& s : points.supports) {
        // These stay null where the joint has no shear point on that side, and governingShear then
        // yields the null that prints as "-".
        const ResultsJson* left = nullptr;
        const ResultsJson* right = nullptr;
        for (const ShearPoint& p : points.shears) {
            if (p.joint != s.joint) continue;
            // Each table has its own numbering: shears go by shear point, moments by the joint's
            // moment point and reactions by support, each less 1 for the row index.
            const ResultsJson* row = &rowsOf(shears).at(static_cast<std::size_t>(p.point - 1));
            (isLeftOfJoint(p.side) ? left : right) = row;
        }
        const ResultsJson& moment = rowsOf(moments).at(static_cast<std::size_t>(momentPointOfJoint(model, s.joint) - 1));
        const ResultsJson& reaction = rowsOf(reactions).at(static_cast<std::size_t>(s.support - 1));
        out.add(whole(s.joint, 6) + number(ResultsJson(s.x), 3, 9) + number(member(moment, "minMoment"), 1, 13) +
                number(governingShear(left), 2, 12) + number(governingShear(right), 2, 12) +
                number(member(reaction, "maxReaction"), 2, 14) + number(member(reaction, "minReaction"), 2, 14));
    }
    out.addWrapped(text::kPerSupportNote, " ");
}

std::string liveColumns(const ResultsJson& row) {
    // Two blanks and 15 characters, twice, make 34. The columns in front take 6 + 6 + 10 + 12 + 12
    // = 46 in all three tables, so a row fills exactly 80 characters; widening a column breaks
    // that limit.
    return "  " + leftAligned(liveText(member(row, "maxTakes")), 15) + "  " +
           leftAligned(liveText(member(row, "minTakes")), 15);
}

void writeAtEveryPoint(Lines& out, const ResultsJson& combination) {
    out.table(text::kAtEveryPoint);
    out.addWrapped(text::kLiveLegend, " ");
    out.table(text::kMoments);
    out.add(text::kMomentColumns);
    for (const ResultsJson& row : rowsOf(member(combination, "moments"))) {
        const ResultsJson& joint = member(row, "joint");
        out.add(whole(member(row, "point").get<long>(), 6) +
                rightAligned(joint.is_number() ? std::to_string(joint.get<long>()) : "", 6) +
                number(member(row, "x"), 3, 10) + number(member(row, "maxMoment"), 1, 12) +
                number(member(row, "minMoment"), 1, 12) + liveColumns(row));
    }
    out.table(text::kShears);
    out.add(text::kShearColumns);
    for (const ResultsJson& row : rowsOf(member(combination, "shears"))) {
        out.add(whole(member(row, "joint").get<long>(), 6) + rightAligned(member(row, "side").get<std::string>(), 6) +
                number(member(row, "x"), 3, 10) + number(member(row, "maxShear"), 2, 12) +
                number(member(row, "minShear"), 2, 12) + liveColumns(row));
    }
    out.table(text::kReactions);
    out.add(text::kReactionColumns);
    for (const ResultsJson& row : rowsOf(member(combination, "reactions"))) {
        // A reaction has no side, so six blanks hold the place of the shear table's side column
        // and keep the numbers aligned.
        out.add(whole(member(row, "joint").get<long>(), 6) + std::string(6, ' ') + number(member(row, "x"), 3, 10) +
                number(member(row, "maxReaction"), 2, 12) + number(member(row, "minReaction"), 2, 12) +
                liveColumns(row));
    }
}

void writeCombination(Lines& out, const ResultsJson& combination, const BridgeModel& model,
                      const ResultPoints& points) {
    out.part(text::kCombination + utf8(member(combination, "name").get<std::string>()));
    out.addWrapped(factorsText(combination));
    const std::string leftOut = notAnalysedText(combination);
    // Written before the tables, so that the reader knows which effects their values lack.
    if (!leftOut.empty()) out.addWrapped(text::kLeftOut + leftOut + ".");
    writePerSpan(out, member(combination, "moments"), model);
    writePerSupport(out, combination, model, points);
    writeAtEveryPoint(out, combination);
}

// --- critical placement ------------------------------------------------------------

// A critical extreme that moved more than 0.5 % off the stepped one, and by
// more than half the last digit the report prints.
bool correctionShown(float stepped, float critical) {
    const float difference = std::fabs(critical - stepped);
    // Both limits must be passed. From 1000 to 1004 the difference of 4 is under the relative
    // limit of 5 and is not shown, but 1006 is. From 2 to 2.04 the change is 2 % but under 0.05.
    // With a stepped value of 0 only the absolute limit counts.
    return difference >= 0.05f && difference > 0.005f * std::fabs(stepped);
}

void writeCorrections(Lines& out, const ResultsJson& document) {
    out.part(text::kCorrections);
    // Each entry gives a table's key, the word printed for it and the keys of its two extremes, so
    // one loop serves all three quantities.
    const struct {
        const char* table;
        const char* quantity;
        const char* max;
        const char* min;
    } tables[] = {{"moments", "moment", "maxMoment", "minMoment"},
                  {"shears", "shear", "maxShear", "minShear"},
                  {"reactions", "reaction", "maxReaction", "minReaction"}};
    bool anyCritical = false;
    // Rows are collected before anything is printed, because the column heading is wanted only if
    // there are some.
    std::vector<std::string> rows;
    int truckNumber = 0;
    for (const ResultsJson& truck : member(document, "trucks")) {
        // Counts every truck from 1, also those without critical values, so the number is the
        // truck's place in the document's list.
        ++truckNumber;
        for (const auto& t : tables) {
            for (const ResultsJson& row : rowsOf(member(truck, t.table))) {
                const ResultsJson& critical = member(row, "critical");
                if (!critical.is_object()) continue;
                // Set before the size of the change is tested. This separates a run without
                // critical extremes from one whose corrections were all too small, which get
                // different messages below.
                anyCritical = true;
                for (const auto& [key, extreme] : {std::pair{t.max, "max"}, std::pair{t.min, "min"}}) {
                    const ResultsJson& stepped = member(row, key);
                    const ResultsJson& moved = member(critical, key);
                    if (!stepped.is_number() || !moved.is_number()) continue;
                    const float s = stepped.get<float>();
                    const float c = moved.get<float>();
                    if (!correctionShown(s, c)) continue;
                    const ResultsJson& point = member(row, "point");
                    const ResultsJson& joint = member(row, "joint");
                    const ResultsJson& side = member(row, "side");
                    const std::string percent =
                        s == 0.0f ? std::string("-") : formatted("%.2f", 100.0 * (c - s) / std::fabs(s));
                    rows.push_back(std::string(" ") + leftAligned(t.quantity, 8) +
                                   rightAligned(point.is_number() ? std::to_string(point.get<long>()) : "", 7) +
                                   rightAligned(joint.is_number() ? std::to_string(joint.get<long>()) : "", 6) +
                                   rightAligned(side.is_string() ? side.get<std::string>() : "", 5) +
                                   whole(truckNumber, 6) + rightAligned(extreme, 8) +
                                   number(stepped, 2, 13) + number(moved, 2, 13) + rightAligned(percent, 13));
                }
            }
        }
    }
    if (!anyCritical) {
        out.add(text::kNoCriticalPlacement);
        return;
    }
    if (rows.empty()) {
        out.add(text::kNoCorrections);
        return;
    }
    out.add(text::kCorrectionColumns);
    for (const std::string& row : rows) out.add(row);
}

// --- deflections, and what was left out ----------------------------------------------

void writeDeflections(Lines& out, const ResultsJson& document) {
    out.part(text::kDeflections);
    const ResultsJson& table = member(document, "liveLoadDeflections");
    if (!table.is_object()) {
        const ResultsJson& asked = member(member(member(document, "run"), "options"), "deflections");
        // Without a table the message depends on the run's options: deflections that were asked
        // for but have no envelope read differently from those never asked for.
        out.add(asked.is_boolean() && asked.get<bool>() ? text::kNoDeflectionEnvelope : text::kNoDeflections);
        return;
    }
    out.add(text::kDeflectionColumns);
    for (const ResultsJson& row : rowsOf(table)) {
        const ResultsJson& ratio = member(row, "ratioText");
        out.add(whole(member(row, "span").get<long>(), 5) +
                rightAligned(std::to_string(member(row, "firstJoint").get<long>()) + "-" +
                                 std::to_string(member(row, "lastJoint").get<long>()),
                             10) +
                number(member(row, "length"), 3, 12) + number(member(row, "deflection"), 2, 17) +
                number(member(row, "x"), 3, 10) + "  " + leftAligned(fromText(member(row, "from")), 14) +
                rightAligned(ratio.is_string() ? ratio.get<std::string>() : "-", 10));
    }
    out.addWrapped(text::kDeflectionNote, " ");
}

// Gathers the left-out effects of all combinations in one closing list. Without an array of
// combinations the loop is skipped and the part says that nothing was left out.
void writeNotAnalysed(Lines& out, const ResultsJson& combinations) {
    out.part(text::kNotAnalysed);
    bool any = false;
    if (combinations.is_array()) {
        for (const ResultsJson& c : combinations) {
            const std::string leftOut = notAnalysedText(c);
            if (leftOut.empty()) continue;
            out.addWrapped(utf8(member(c, "name").get<std::string>()) + ": " + leftOut, " ");
            any = true;
        }
    }
    if (!any) out.add(text::kNothingLeftOut);
}

}  // namespace

// Fills lines greedily. With width 10 and an indent of two blanks, "alpha beta gamma" gives three
// lines, since "  alpha beta" has 12 characters. The indent must be shorter than the width, or
// cutting a long word would make no progress.
std::string wrappedText(const std::string& s, int width, const std::string& indent) {
    const std::size_t room = static_cast<std::size_t>(width);
    std::string out;
    std::string line = indent;  // the line being filled, after its indent
    bool hasWord = false;       // whether it holds a word yet
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(' ', start);
        if (end == std::string::npos) end = s.size();
        const std::string word = s.substr(start, end - start);
        start = end + 1;
        // An empty word comes from a leading or repeated blank, so runs of blanks shrink to one.
        if (word.empty()) continue;
        std::string candidate = hasWord ? line + " " + word : line + word;
        // Only a line that already holds a word is closed here; otherwise a line with nothing but
        // the indent would be written.
        if (characterCount(candidate) > room && hasWord) {
            out += line + "\n";
            candidate = indent + word;
        }
        // A word longer than a line is cut where the line ends.
        while (characterCount(candidate) > room) {
            const std::string head = firstCharacters(candidate, room);
            out += head + "\n";
            candidate = indent + candidate.substr(head.size());
        }
        line = candidate;
        hasWord = true;
    }
    // The last line is still unwritten at this point. An empty text also ends up here and gives
    // one line holding just the indent.
    return out + line + "\n";
}

std::string designReportText(const ResultsJson& document, const BridgeModel& model, const std::string& inputFile,
                             const std::string& date) {
    // A document without combinations passes a null on, and the report then has the fixed message
    // in place of the list.
    return designReportText(document, member(document, "combinations"), model, inputFile, date);
}

std::string designReportText(const ResultsJson& document, const ResultsJson& combinations, const BridgeModel& model,
                             const std::string& inputFile, const std::string& date) {
    Lines out;
    // Worked out once from the model and shared by all combinations.
    const ResultPoints points = resultPointsOf(model);
    writeHeader(out, document, inputFile, date);
    writeCombinationList(out, combinations);
    if (combinations.is_array()) {
        for (const ResultsJson& c : combinations) writeCombination(out, c, model, points);
    }
    writeCorrections(out, document);
    writeDeflections(out, document);
    // Takes the same combinations argument as the list and the tables, not the document's own
    // member, so the three agree when the caller passes them separately.
    writeNotAnalysed(out, combinations);
    out.add();
    out.add(text::kEnd);
    return out.text();
}

}  // namespace bridge
