/*
 * Turns a bridge model into wrapped lines of text and into the numbers of a sketch. describeBridge
 * has one text builder for each part and passes what it returns to summaryLines, which sets the
 * heading in its column and breaks the text to the line width. sketchBridge fills the sketch from
 * the same conversion helpers, so both show lengths, inertias and springs alike. Most builders
 * walk the joints or spans from 1 and fold equal neighbours into one entry. The model is only
 * read, and must be complete beforehand.
 */
#include "model/model_summary.h"

#include <algorithm>
#include <cmath>

#include "common/plain_number.h"

namespace bridge {

namespace {

constexpr std::size_t kHeadingWidth = 13;
constexpr std::size_t kLineWidth = 100;

std::string n(double value) { return plainNumber(value); }

// Both casts come before the division, so the quotient is worked out in double.
double metres(const BridgeModel& model, const ModelUnits& units, int joint) {
    return static_cast<double>(model.jointX(joint)) / static_cast<double>(units.lengthPerMetre);
}

double inertiaM4(const BridgeModel& model, const ModelUnits& units, int joint) {
    return static_cast<double>(model.nodalInertia(joint)) / static_cast<double>(units.inertiaPerM4);
}

// Multiplies where metres divides, because length is in the denominator of a stiffness.
double springPerMetre(const BridgeModel& model, const ModelUnits& units, int joint) {
    return static_cast<double>(model.springStiffness(2 * joint - 1)) * static_cast<double>(units.lengthPerMetre);
}

std::string plural(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Equal spacing, as far as the conversion of the coordinates leaves it.
bool sameSpacing(double a, double b, double scale) { return std::fabs(a - b) <= 1e-5 * std::max(1.0, scale); }

// The joints in runs of equal spacing: "1 to 10 at 0 to 54 m, 6 m apart; 11 at 60 m".
std::string jointRuns(const BridgeModel& model, const ModelUnits& units) {
    const int last = model.jointCount;
    // The tolerance of sameSpacing grows with the larger end coordinate: for a bridge from 0 to 60
    // m, gaps may differ by 0.0006 m and still count as equal.
    const double scale = std::max(std::fabs(metres(model, units, 1)), std::fabs(metres(model, units, last)));
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    for (int a = 1; a <= last;) {
        int b = a;
        if (a < last) {
            // Later gaps are compared with this first gap of the run, not with the one before, so
            // small differences cannot add up unnoticed.
            const double d = metres(model, units, a + 1) - metres(model, units, a);
            b = a + 1;
            while (b < last && sameSpacing(metres(model, units, b + 1) - metres(model, units, b), d, scale)) ++b;
        }
        // Two joints always have one equal gap, so a run needs three. Otherwise only joint a is
        // written and b may open the next run: joints at 0, 5, 11 and 17 m give "1 at 0 m; 2 to 4
        // at 5 to 17 m, 6 m apart".
        if (b - a >= 2) {
            // The spacing printed is the mean over the run, 54 / 9 = 6 for joints 1 to 10, which
            // evens out rounding in single gaps.
            add(std::to_string(a) + " to " + std::to_string(b) + " at " + n(metres(model, units, a)) + " to " +
                n(metres(model, units, b)) + " m, " +
                n((metres(model, units, b) - metres(model, units, a)) / (b - a)) + " m apart");
            a = b + 1;
        } else {
            add(std::to_string(a) + " at " + n(metres(model, units, a)) + " m");
            ++a;
        }
    }
    return text;
}

// The spans in order; three or more of one length in a row in one entry.
std::string spanText(const BridgeModel& model, const ModelUnits& units) {
    const auto length = [&](int s) {
        return metres(model, units, model.spanJoints(s, 2)) - metres(model, units, model.spanJoints(s, 1));
    };
    const double scale = std::fabs(metres(model, units, model.jointCount));
    std::string text = std::to_string(model.spanCount) + ":";
    for (int s = 1; s <= model.spanCount;) {
        int last = s;
        while (last < model.spanCount && sameSpacing(length(last + 1), length(s), scale)) ++last;
        // A pair of equal spans is written singly: last goes back to s, and the second span is
        // examined again on the next pass. Lengths 30, 40, 40, 40 give "30 m" and then "3 of 40
        // m".
        if (last - s < 2) last = s;
        const std::string joints = "(joints " + std::to_string(model.spanJoints(s, 1)) + " to " +
                                   std::to_string(model.spanJoints(last, 2)) + ")";
        text += std::string(s == 1 ? " " : ", ") +
                (last > s ? std::to_string(last - s + 1) + " of " : std::string()) + n(length(s)) + " m " + joints;
        s = last + 1;
    }
    return text;
}

// What holds a supported or spring joint up.
std::string supportKind(const BridgeModel& model, const ModelUnits& units, int joint) {
    // The spring is tested first, so a joint with both a support flag and a positive stiffness
    // reads as a spring, not as rigid.
    if (model.springStiffness(2 * joint - 1) > 0.0f) return "spring " + n(springPerMetre(model, units, joint)) + " kN/m";
    if (model.supportFlag(joint) != 0) return "rigid";
    return "free";
}

// The supports in joint order; runs of three or more rigid ones at equal
// steps in one entry.
std::string supportText(const BridgeModel& model, const ModelUnits& units) {
    std::vector<int> joints;
    for (int j = 1; j <= model.jointCount; ++j) {
        // A joint with a spring but no support flag is listed and counted too; its entry below
        // says that it is not among the supports.
        if (model.supportFlag(j) != 0 || model.springStiffness(2 * j - 1) > 0.0f) joints.push_back(j);
    }
    if (joints.empty()) return "none";
    std::string text = std::to_string(joints.size()) + ":";
    bool first = true;
    auto add = [&](const std::string& part) {
        text += (first ? " " : "; ") + part;
        first = false;
    };
    const auto rigid = [&](std::size_t i) { return supportKind(model, units, joints[i]) == "rigid"; };
    for (std::size_t i = 0; i < joints.size();) {
        std::size_t k = i;
        // Only rigid joints form runs, since each spring needs its own stiffness in the text.
        // Rigid joints 1, 11, 21 and 31 become "joints 1 to 31 every 10".
        if (i + 1 < joints.size() && rigid(i) && rigid(i + 1)) {
            const int step = joints[i + 1] - joints[i];
            k = i + 1;
            while (k + 1 < joints.size() && rigid(k + 1) && joints[k + 1] - joints[k] == step) ++k;
        }
        const int j = joints[i];
        if (k - i >= 2) {
            const int step = joints[i + 1] - j;
            add("joints " + std::to_string(j) + " to " + std::to_string(joints[k]) +
                (step == 1 ? std::string() : " every " + std::to_string(step)) + " (" + n(metres(model, units, j)) + " to " +
                n(metres(model, units, joints[k])) + " m) rigid");
            i = k + 1;
            continue;
        }
        std::string part = "joint " + std::to_string(j) + " (" + n(metres(model, units, j)) + " m) " +
                           supportKind(model, units, j);
        if (model.supportFlag(j) == 0) part += ", not among the supports";
        add(part);
        ++i;
    }
    return text;
}

std::string hingeText(const BridgeModel& model, const ModelUnits& units) {
    if (model.hingeCount == 0) return "none";
    std::string text = std::to_string(model.hingeCount) + ":";
    for (int i = 1; i <= model.hingeCount; ++i) {
        const int m = model.hingeMember(i);
        const double ratio = model.hingeRatio(i);
        // Member m runs from joint m to joint m + 1, and the ratio counts from joint m: 0.4 of a
        // member from 12 to 18 m is 12 + 0.4 * 6 = 14.4 m.
        const double at = metres(model, units, m) + ratio * (metres(model, units, m + 1) - metres(model, units, m));
        text += std::string(i == 1 ? " " : "; ") + "member " + std::to_string(m) + " (joints " + std::to_string(m) +
                " to " + std::to_string(m + 1) + ") at " + n(ratio) + " of its length, " + n(at) + " m";
    }
    return text;
}

// The inertias joint by joint, in runs of equal values.
std::string inertiaText(const BridgeModel& model, const ModelUnits& units) {
    std::string text = plural(model.inertiaGroupCount, "group", "groups") +
                       " read; by joint, each member taking the average of its two:";
    // Stored values are compared exactly, without the tolerance used for spacing. The number of
    // runs can differ from the number of groups read, as neighbouring groups of one value merge.
    for (int a = 1; a <= model.jointCount;) {
        int b = a;
        while (b < model.jointCount && model.nodalInertia(b + 1) == model.nodalInertia(a)) ++b;
        const std::string joints = a == b ? "joint " + std::to_string(a)
                                          : "joints " + std::to_string(a) + " to " + std::to_string(b);
        text += std::string(a == 1 ? " " : "; ") + joints + " " + n(inertiaM4(model, units, a)) + " m^4";
        a = b + 1;
    }
    return text;
}

std::string symmetryText(const BridgeModel& model, const ModelUnits& units) {
    const int s = model.symmetryJoint;
    if (s == model.jointCount) return "none: the symmetry joint is the last joint, " + std::to_string(s);
    const int n1 = model.jointCount;
    // The last s - 1 joints mirror the first s - 1, in reverse order: with 11 joints and symmetry
    // joint 6, joints 7 to 11 take the inertias of joints 5 to 1.
    return "about joint " + std::to_string(s) + " (" + n(metres(model, units, s)) + " m): the inertias of joints " +
           std::to_string(n1 - s + 2) + " to " + std::to_string(n1) + " are those of joints " +
           std::to_string(s - 1) + " to 1";
}

// A unit stays on the line of its number.
bool startsWithUnit(const std::string& text, std::size_t at) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    // The word is compared whole once closing punctuation is stripped, so "m)" and "m;" count as
    // units but "member" does not. A unit missing from the list below can be parted from its
    // number.
    std::string word = text.substr(at, end - at);
    while (!word.empty() && (word.back() == ';' || word.back() == ',' || word.back() == ')')) word.pop_back();
    for (const char* unit : {"m", "m^4", "kN", "kN/m", "kN.m", "MPa"}) {
        if (word == unit) return true;
    }
    return false;
}

// The last blank at or before `limit` after `from` where a line may end.
std::size_t breakBefore(const std::string& text, std::size_t from, std::size_t limit) {
    // A blank exactly at the limit will do, as it is not printed. Stopping above `from` means that
    // a piece is never empty, so the caller always moves on. The text must not be empty, or size()
    // - 1 wraps round.
    for (std::size_t at = std::min(limit, text.size() - 1); at > from; --at) {
        if (text[at] == ' ' && !startsWithUnit(text, at + 1)) return at;
    }
    return std::string::npos;
}

}  // namespace

std::vector<std::string> summaryLines(const std::string& heading, const std::string& text) {
    std::vector<std::string> lines;
    std::string line = heading;
    // At least one blank follows the heading: "Results at" is padded to 13 characters, while a
    // heading of 13 widens its own column to 14.
    line.resize(std::max(kHeadingWidth, heading.size() + 1), ' ');
    const std::size_t indent = line.size();
    std::size_t at = 0;
    while (at < text.size()) {
        // A heading that fills the line still leaves 20 characters for text, at the cost of a
        // longer line.
        const std::size_t room = kLineWidth > line.size() ? kLineWidth - line.size() : 20;
        std::size_t end = text.size();
        if (end - at > room) {
            end = breakBefore(text, at, at + room);
            // With no break inside the room, the line runs over the width to the next blank, or to
            // the end of the text, rather than cutting a word.
            if (end == std::string::npos) end = text.find(' ', at + room);
            if (end == std::string::npos) end = text.size();
        }
        line += text.substr(at, end - at);
        lines.push_back(line);
        line = std::string(indent, ' ');
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    // Empty text still gives one line, so an empty title keeps its place.
    if (lines.empty()) lines.push_back(line);
    return lines;
}

std::string jointList(const std::vector<int>& joints) {
    std::string text;
    for (std::size_t i = 0; i < joints.size();) {
        std::size_t k = i;
        if (i + 1 < joints.size()) {
            const int step = joints[i + 1] - joints[i];
            k = i + 1;
            while (k + 1 < joints.size() && joints[k + 1] - joints[k] == step) ++k;
        }
        if (!text.empty()) text += ", ";
        // As in jointRuns, fewer than three in step are written one by one: 1, 4, 8, 12 gives "1,
        // 4 to 12 every 4". An empty list gives an empty string.
        if (k - i >= 2) {
            const int step = joints[i + 1] - joints[i];
            text += std::to_string(joints[i]) + " to " + std::to_string(joints[k]) +
                    (step == 1 ? std::string() : " every " + std::to_string(step));
            i = k + 1;
        } else {
            text += std::to_string(joints[i]);
            ++i;
        }
    }
    return text;
}

std::vector<std::string> describeBridge(const BridgeModel& model, const ModelUnits& units) {
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& heading, const std::string& text) {
        for (std::string& line : summaryLines(heading, text)) lines.push_back(std::move(line));
    };
    add("Titles", model.titleLine1);
    // The empty heading sets the second title under the first, in the same column.
    add("", model.titleLine2);
    const int last = model.jointCount;
    add("Bridge", plural(model.jointCount, "joint", "joints") + ", " + plural(model.memberCount, "member", "members") +
                      ", " + n(metres(model, units, last) - metres(model, units, 1)) + " m long from joint 1 at " +
                      n(metres(model, units, 1)) + " m to joint " + std::to_string(last) + " at " +
                      n(metres(model, units, last)) + " m; modulus of elasticity " +
                      n(static_cast<double>(model.elasticModulus) / static_cast<double>(units.modulusPerMpa)) + " MPa");
    add("Joints", jointRuns(model, units));
    add("Spans", spanText(model, units));
    add("Supports", supportText(model, units));
    add("Hinges", hingeText(model, units));
    add("Inertia", inertiaText(model, units));
    add("Symmetry", symmetryText(model, units));
    add("Results at", "every joint and " + plural(model.intermediatePoints, "point", "points") +
                          " inside each member: " + std::to_string(model.pointCount) + " moment points");
    return lines;
}

void sketchBridge(const BridgeModel& model, const ModelUnits& units, drawing::SketchModel& sketch) {
    sketch.title = model.titleLine1;
    sketch.subtitle = model.titleLine2;
    // The lists are cleared before they are filled, so a sketch can be used again. Index 0 of
    // jointX and inertia holds joint 1.
    sketch.jointX.clear();
    sketch.inertia.clear();
    for (int j = 1; j <= model.jointCount; ++j) {
        sketch.jointX.push_back(metres(model, units, j));
        sketch.inertia.push_back(inertiaM4(model, units, j));
    }
    sketch.supports.clear();
    for (int j = 1; j <= model.jointCount; ++j) {
        // The same choice of joints as in supportText: a spring without a support flag is drawn
        // too, and a rigid support carries stiffness 0.
        const bool spring = model.springStiffness(2 * j - 1) > 0.0f;
        if (model.supportFlag(j) == 0 && !spring) continue;
        sketch.supports.push_back({j, spring, spring ? springPerMetre(model, units, j) : 0.0});
    }
    sketch.hinges.clear();
    for (int i = 1; i <= model.hingeCount; ++i) sketch.hinges.push_back({model.hingeMember(i), model.hingeRatio(i)});
    // Symmetry about the last joint means none, which the sketch is given as 0.
    sketch.symmetryJoint = model.symmetryJoint == model.jointCount ? 0 : model.symmetryJoint;
}

}  // namespace bridge
