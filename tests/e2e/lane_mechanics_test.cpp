// Lane loading end to end: ORVALDA1 runs on generated bridges with scripted
// answers, and the tables printed by ORVALDA2 are compared with a separate
// calculation of the same continuous beam by the three-moment equation,
// written here and sharing no code with the programs.
//
// Lane loads W = 9.3 kN/m (9.3 / 3.28084 kN/ft) and P = 80 kN; lane loading
// works in feet and prints kN.m and m. P stands at whole feet from the left
// end of a span: a = 0, 1, ... (whole feet - 1).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef ORVALDA1_PATH
#error "ORVALDA1_PATH names the program under test"
#endif

namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr double kW = 9.3 / kFeetPerMetre;  // kN/ft
constexpr double kP = 80.0;                 // kN

// ---------------------------------------------------------------------------
// Running ORVALDA1

struct RunOutput {
    int status = -1;
    std::string report;
    std::string console;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ENTER, a report file, the input file, then `answers` (one per line).
RunOutput runProgramA(const std::string& input, const std::vector<std::string>& answers) {
    std::string dir = "/tmp/lane_e2e_XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return {};
    std::ofstream(dir + "/bridge.dat") << input;
    std::string script = "\\nF\\nreport.txt\\nbridge.dat\\n";
    for (const std::string& answer : answers) script += answer + "\\n";
    const std::string command = "cd " + dir + " && printf '" + script + "' | " + ORVALDA1_PATH +
                                " > console.txt 2>&1";
    RunOutput out;
    const int status = std::system(command.c_str());
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.report = readFile(dir + "/report.txt");
    out.console = readFile(dir + "/console.txt");
    std::filesystem::remove_all(dir);
    return out;
}

// ---------------------------------------------------------------------------
// The bridge: spans in metres, members per span, supports at every span end
// except a free left tip; constant inertia. One coordinate line per span.

struct BridgeDesign {
    std::vector<double> spanMetres;
    std::vector<int> membersPerSpan;
    bool leftOverhang = false;  // span 1 ends in a free tip at joint 1
};

std::string inputFile(const BridgeDesign& b) {
    int joints = 1;
    for (int n : b.membersPerSpan) joints += n;
    std::ostringstream in;
    in << "LANE LOADING TEST BRIDGE\nGENERATED\n";
    const int supports = static_cast<int>(b.spanMetres.size()) + (b.leftOverhang ? 0 : 1);
    in << joints << ",0," << supports << ",0,0\nSYMMETRY," << joints << "\n";
    in << "LANE,Y\nDEAD,N\nPRESTRESS,N\nSETTLEMENT,N\nPOINTS,0\n";
    in << "COORDINATES," << b.spanMetres.size() << "\n";
    double x = 0;
    int first = 1;
    in.precision(9);
    for (std::size_t s = 0; s < b.spanMetres.size(); ++s) {
        const int n = b.membersPerSpan[s];
        in << n + 1 << "," << first << "," << x << "," << b.spanMetres[s] / n << "\n";
        x += b.spanMetres[s];
        first += n;
    }
    in << "MODULUS (MPa)\n30000\nINERTIA,1\n1," << joints << ",2.5\nSUPPORTS\n";
    int joint = 1;
    if (!b.leftOverhang) in << "1\n";
    for (int n : b.membersPerSpan) {
        joint += n;
        in << joint << "\n";
    }
    in << "LANE LOADS\n9.3,80\n";
    return in.str();
}

// ---------------------------------------------------------------------------
// The lane tables as printed.

struct SpanMomentRow {
    int span;
    double location;  // m
    double moment;    // kN.m
};
struct NegativeRow {
    int joint;
    double moment;
    bool rightSpan;
    double position;
};
struct ShearRow {
    std::optional<double> left;
    std::optional<double> right;
};
struct NodalRow {
    double positive;
    double negative;
    std::string negativeText;
};

struct LaneTables {
    std::map<int, SpanMomentRow> positive;  // by span
    std::vector<NegativeRow> negative;
    std::map<int, ShearRow> shears;
    std::map<int, double> reactions;
    std::map<int, std::pair<std::vector<double>, std::vector<double>>> extents;  // by span
    std::map<int, NodalRow> nodal;
    std::map<int, std::string> negativeText;  // by joint, as printed
    std::vector<std::string> notes;
    double roundOff = 0;  // relative, of the run that printed them
};

// The round-off allowed beside the last printed digit, relative to the
// value: a run in double carries next to none; a run in single precision as
// much as program A's precision guard lets through on these bridges (its
// own estimate for them is below 1e-4 of the largest end force).
double roundOffOf(const std::string& report) {
    return report.find("RESULTS COMPUTED IN DOUBLE PRECISION") != std::string::npos ? 2e-5 : 3e-4;
}

std::vector<double> numbersOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0') return {};
        values.push_back(v);
    }
    return values;
}

// The number after `label` in the line, if the line holds the label.
std::optional<double> after(const std::string& line, const std::string& label) {
    const auto at = line.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(line.c_str() + at + label.size(), nullptr);
}

std::string fieldAfter(const std::string& line, const std::string& label) {
    std::istringstream in(line.substr(line.find(label) + label.size()));
    std::string word;
    in >> word;
    return word;
}

LaneTables readLaneTables(const std::string& report) {
    enum class Part { none, positive, negative, shears, reactions, extents, nodal } part = Part::none;
    LaneTables t;
    std::istringstream in(report);
    std::string raw;
    int joint = 0;
    int span = 0;
    std::vector<std::vector<double>> extentLines;
    while (std::getline(in, raw)) {
        std::string line;
        for (char c : raw) {
            if (c != '%') line += c;  // a joint number too wide for its field
        }
        if (line.find("POSITIVE MOMENT (kN.m)") != std::string::npos) { part = Part::positive; continue; }
        if (line.find("NEGATIVE MOMENT (kN.m)") != std::string::npos) { part = Part::negative; continue; }
        if (line.find("MAX SHEAR (kN)") != std::string::npos) { part = Part::shears; continue; }
        if (line.find("MAXIMUM REACTIONS (kN)") != std::string::npos) { part = Part::reactions; continue; }
        if (line.find("START & END OF UNIFORM LOADS") != std::string::npos) { part = Part::extents; continue; }
        if (line.find("AT NODAL POINTS") != std::string::npos) { part = Part::nodal; continue; }
        if (line.rfind("NOTE: ", 0) == 0) t.notes.push_back(line);
        if (auto j = after(line, "^^^^ JOINT No.")) joint = static_cast<int>(*j);
        const std::vector<double> v = numbersOf(line);
        switch (part) {
            case Part::positive:
                if (v.size() == 3) t.positive[static_cast<int>(v[0])] = {static_cast<int>(v[0]), v[1], v[2]};
                break;
            case Part::negative:
                if (auto m = after(line, "NEGATIVE MOMENT ")) {
                    t.negative.push_back({joint, *m, false, 0});
                    t.negativeText[joint] = fieldAfter(line, "NEGATIVE MOMENT ");
                }
                if (auto p = after(line, "ON LEFT SPAN (m):")) t.negative.back().position = *p;
                if (auto p = after(line, "ON RIGHT SPAN (m):")) {
                    t.negative.back().position = *p;
                    t.negative.back().rightSpan = true;
                }
                break;
            case Part::shears:
                if (auto s = after(line, "LEFT SIDE SHEAR=")) t.shears[joint].left = *s;
                if (auto s = after(line, "RIGHT SIDE SHEAR=")) t.shears[joint].right = *s;
                break;
            case Part::reactions:
                if (auto j = after(line, "JOINT No.")) t.reactions[static_cast<int>(*j)] = *after(line, "REACTION =");
                break;
            case Part::extents:
                if (auto s = after(line, "SPAN No.")) {
                    span = static_cast<int>(*s);
                    extentLines.clear();
                } else if (span > 0 && !v.empty()) {
                    extentLines.push_back(v);
                    if (extentLines.size() == 2) t.extents[span] = {extentLines[0], extentLines[1]};
                }
                break;
            case Part::nodal:
                if (v.size() == 3) {
                    std::istringstream fields(line);
                    std::string number, positive, negative;
                    fields >> number >> positive >> negative;
                    t.nodal[static_cast<int>(v[0])] = {v[1], v[2], negative};
                }
                break;
            case Part::none:
                break;
        }
    }
    t.roundOff = roundOffOf(report);
    return t;
}

// ---------------------------------------------------------------------------
// The continuous beam on rigid supports at every span end, constant EI, by
// the three-moment equation (sagging moments positive, loads downward):
//   L_i M_{i-1} + 2 (L_i + L_{i+1}) M_i + L_{i+1} M_{i+1}
//     = -(w_i L_i^3 + w_{i+1} L_{i+1}^3) / 4
//       - P a (L_i^2 - a^2) / L_i          (P in span i, a from its left end)
//       - P b (L_{i+1}^2 - b^2) / L_{i+1}  (P in span i + 1, b from its right end)

struct Loading {
    std::vector<double> udl;  // per span (0-based), downward kN/ft
    int pointSpan = -1;       // 0-based span of the point load, -1 without
    double pointAt = 0;       // ft from the span's left end
    double point = 0;         // kN downward
};

class ContinuousBeam {
public:
    explicit ContinuousBeam(std::vector<double> spans) : l_(std::move(spans)) {}
    int spans() const { return static_cast<int>(l_.size()); }
    double length(int s) const { return l_[s]; }
    double start(int s) const {
        double x = 0;
        for (int i = 0; i < s; ++i) x += l_[i];
        return x;
    }

    Loading empty() const { return {std::vector<double>(l_.size(), 0.0), -1, 0, 0}; }
    Loading unitOn(const std::vector<int>& spans) const {
        Loading load = empty();
        for (int s : spans) load.udl[s] = 1.0;
        return load;
    }
    Loading unitPoint(int s, double a) const {
        Loading load = empty();
        load.pointSpan = s;
        load.pointAt = a;
        load.point = 1.0;
        return load;
    }

    // M_0 .. M_n at the supports (M_0 = M_n = 0).
    std::vector<double> supportMoments(const Loading& load) const {
        const int n = spans();
        std::vector<double> m(n + 1, 0.0);
        if (n < 2) return m;
        const int k = n - 1;  // unknowns M_1 .. M_{n-1}
        std::vector<double> sub(k), diag(k), super(k), rhs(k);
        for (int i = 1; i <= k; ++i) {
            const double li = l_[i - 1];
            const double lj = l_[i];
            sub[i - 1] = li;
            diag[i - 1] = 2 * (li + lj);
            super[i - 1] = lj;
            double r = -(load.udl[i - 1] * li * li * li + load.udl[i] * lj * lj * lj) / 4;
            if (load.pointSpan == i - 1) {
                const double a = load.pointAt;
                r -= load.point * a * (li * li - a * a) / li;
            }
            if (load.pointSpan == i) {
                const double b = lj - load.pointAt;
                r -= load.point * b * (lj * lj - b * b) / lj;
            }
            rhs[i - 1] = r;
        }
        for (int i = 1; i < k; ++i) {  // Thomas algorithm
            const double f = sub[i] / diag[i - 1];
            diag[i] -= f * super[i - 1];
            rhs[i] -= f * rhs[i - 1];
        }
        m[k] = rhs[k - 1] / diag[k - 1];
        for (int i = k - 1; i >= 1; --i) m[i] = (rhs[i - 1] - super[i - 1] * m[i + 1]) / diag[i - 1];
        return m;
    }

    // The sagging moment at x ft from the left end of span s.
    double moment(const Loading& load, int s, double x) const {
        const std::vector<double> m = supportMoments(load);
        const double l = l_[s];
        double simple = load.udl[s] * x * (l - x) / 2;
        if (load.pointSpan == s) {
            const double a = load.pointAt;
            simple += x <= a ? load.point * (l - a) * x / l : load.point * a * (l - x) / l;
        }
        return simple + m[s] * (1 - x / l) + m[s + 1] * x / l;
    }

    // Shears at the ends of span s, as the supports push up on it.
    double leftShear(const Loading& load, int s) const {
        const std::vector<double> m = supportMoments(load);
        const double l = l_[s];
        double simple = load.udl[s] * l / 2;
        if (load.pointSpan == s) simple += load.point * (l - load.pointAt) / l;
        return simple + (m[s + 1] - m[s]) / l;
    }
    double rightShear(const Loading& load, int s) const {
        const std::vector<double> m = supportMoments(load);
        const double l = l_[s];
        double simple = load.udl[s] * l / 2;
        if (load.pointSpan == s) simple += load.point * load.pointAt / l;
        return simple + (m[s] - m[s + 1]) / l;
    }

private:
    std::vector<double> l_;
};

// The influence line of the moment at x ft in span s: the moment there for
// a unit load at xi ft along the beam.
double influence(const ContinuousBeam& beam, int s, double x, double xi) {
    int t = 0;
    while (t + 1 < beam.spans() && xi > beam.start(t) + beam.length(t)) ++t;
    return beam.moment(beam.unitPoint(t, xi - beam.start(t)), s, x);
}

// The influence lines of every joint at once: the support moments for a
// unit load at each sample point of the beam are solved once, and the
// ordinate of any joint is read off them. Every span is sampled at an even
// number of steps per member, so every joint, where a line has its kink,
// ends a pair of Simpson steps.
class InfluenceSamples {
public:
    InfluenceSamples(const ContinuousBeam& beam, const std::vector<int>& membersPerSpan) : beam_(beam) {
        for (int t = 0; t < beam.spans(); ++t) {
            const int members = membersPerSpan[static_cast<std::size_t>(t)];
            const int perMember = 2 * ((800 / members + 1) / 2 + 1);
            steps_.push_back(members * perMember);
            std::vector<std::vector<double>> moments;
            for (int i = 0; i <= steps_.back(); ++i) moments.push_back(beam.supportMoments(beam.unitPoint(t, at(t, i))));
            moments_.push_back(std::move(moments));
        }
    }

    // Sample i of span t, ft from its left end.
    double at(int t, int i) const { return beam_.length(t) * i / steps_[static_cast<std::size_t>(t)]; }

    // The moment at x ft into span s for the unit load at sample i of span t.
    double ordinate(int s, double x, int t, int i) const {
        const std::vector<double>& m = moments_[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
        const double l = beam_.length(s);
        double simple = 0;
        if (t == s) {
            const double a = at(t, i);
            simple = x <= a ? (l - a) * x / l : a * (l - x) / l;
        }
        return simple + m[static_cast<std::size_t>(s)] * (1 - x / l) + m[static_cast<std::size_t>(s) + 1] * x / l;
    }

    // Integral of the positive (sign +1) or negative (-1) part of the line
    // over the whole beam, by Simpson's rule.
    double area(int s, double x, int sign) const {
        double area = 0;
        for (int t = 0; t < beam_.spans(); ++t) {
            const int steps = steps_[static_cast<std::size_t>(t)];
            double sum = 0;
            for (int i = 0; i <= steps; ++i) {
                const double weight = (i == 0 || i == steps) ? 1 : (i % 2 == 1 ? 4 : 2);
                sum += weight * std::max(0.0, sign * ordinate(s, x, t, i));
            }
            area += sign * sum * (beam_.length(t) / steps) / 3;
        }
        return area;
    }

    // The highest (sign +1) or lowest (-1) ordinate of the line, 0 at least.
    double extreme(int s, double x, int sign) const {
        double best = 0;
        for (int t = 0; t < beam_.spans(); ++t) {
            for (int i = 0; i <= steps_[static_cast<std::size_t>(t)]; ++i) {
                best = std::max(best, sign * ordinate(s, x, t, i));
            }
        }
        return sign * best;
    }

    // The line's first change of sign in its own span, from the sample next
    // to the left end on, refined by bisection: the stretch where it is
    // positive.
    std::pair<double, double> positiveStretch(int s, double x) const {
        const double l = beam_.length(s);
        std::pair<double, double> stretch{0, l};
        const double first = ordinate(s, x, s, 1);
        for (int i = 2; i < steps_[static_cast<std::size_t>(s)]; ++i) {
            if ((ordinate(s, x, s, i) > 0) == (first > 0)) continue;
            double lo = at(s, i - 1);
            double hi = at(s, i);
            for (int k = 0; k < 40; ++k) {
                const double mid = (lo + hi) / 2;
                ((influence(beam_, s, x, beam_.start(s) + mid) > 0) == (first > 0) ? lo : hi) = mid;
            }
            (first > 0 ? stretch.second : stretch.first) = lo;
            break;
        }
        return stretch;
    }

private:
    const ContinuousBeam& beam_;
    std::vector<int> steps_;
    std::vector<std::vector<std::vector<double>>> moments_;  // [span][sample] support moments
};

// Spans of the parity of span s (0-based), or of the other parity.
std::vector<int> parityGroup(int spans, int s) {
    std::vector<int> group;
    for (int t = s % 2; t < spans; t += 2) group.push_back(t);
    return group;
}

// The support pattern of boundary b (1-based, interior or end): both spans
// beside it and every second span beyond them.
std::vector<int> supportPattern(int spans, int b) {
    std::vector<int> group;
    for (int t = b; t <= spans; t += 2) group.push_back(t - 1);  // span b, b + 2, ...
    for (int t = b - 1; t >= 1; t -= 2) group.push_back(t - 1);  // span b - 1, b - 3, ...
    return group;
}

// A printed value against the calculation: within half a unit of the last
// printed digit, plus the program's round-off.
void expectPrinted(double printed, double expected, double unit, double roundOff, const std::string& what) {
    EXPECT_NEAR(printed, expected, unit / 2 + roundOff * std::fabs(expected) + 1e-9) << what;
}

// The bridge as the calculation sees it: spans in feet, the joint at each
// boundary (1-based), and where each joint stands (0-based span, ft).
struct TestBridge {
    BridgeDesign design;
    ContinuousBeam beam;
    std::vector<int> boundaryJoint;                    // [b], b = 1 .. spans + 1
    std::vector<std::pair<int, double>> jointPlace;    // [joint]

    explicit TestBridge(BridgeDesign b) : design(std::move(b)), beam(feetOf(design)) {
        boundaryJoint.assign(design.spanMetres.size() + 2, 0);
        jointPlace.assign(1, {0, 0.0});
        int joint = 1;
        boundaryJoint[1] = 1;
        for (int s = 0; s < beam.spans(); ++s) {
            const int n = design.membersPerSpan[s];
            for (int i = (s == 0 ? 0 : 1); i <= n; ++i) jointPlace.push_back({s, beam.length(s) * i / n});
            joint += n;
            boundaryJoint[s + 2] = joint;
        }
    }
    int joints() const { return static_cast<int>(jointPlace.size()) - 1; }
    static std::vector<double> feetOf(const BridgeDesign& b) {
        std::vector<double> feet;
        for (double m : b.spanMetres) feet.push_back(m * kFeetPerMetre);
        return feet;
    }
};

int wholeFeet(double length) { return static_cast<int>(std::floor(length + 1e-6)); }

// The expected envelope tables of a bridge without overhangs, in the units
// printed: the greatest positive moment of each span on the grid (W on the
// span's parity group, P at the point), the negative moment of each
// interior support (W on its pattern, P at the worse grid position in the
// two spans beside it), the shears and reactions of each support's pattern
// with P once at the support face.
void expectEnvelopes(const TestBridge& bridge, const LaneTables& t) {
    const ContinuousBeam& beam = bridge.beam;
    const int n = beam.spans();
    for (int s = 0; s < n; ++s) {
        // A span shorter than one foot has no position of P and no row.
        ASSERT_EQ(t.positive.count(s + 1), wholeFeet(beam.length(s)) > 0 ? 1u : 0u) << "span " << s + 1;
        if (t.positive.count(s + 1) == 0) continue;
        const Loading group = beam.unitOn(parityGroup(n, s));
        double best = -1e30;
        for (int a = 0; a < wholeFeet(beam.length(s)); ++a) {
            const double m = kW * beam.moment(group, s, a) + kP * beam.moment(beam.unitPoint(s, a), s, a);
            best = std::max(best, m);
        }
        expectPrinted(t.positive.at(s + 1).moment, best / kFeetPerMetre, 0.1, t.roundOff, "positive moment, span " + std::to_string(s + 1));
    }
    ASSERT_EQ(static_cast<int>(t.negative.size()), n - 1);
    for (int b = 2; b <= n; ++b) {
        const std::vector<double> udl = beam.supportMoments(beam.unitOn(supportPattern(n, b)));
        double hogging = 0;
        for (int s : {b - 2, b - 1}) {
            for (int a = 0; a < wholeFeet(beam.length(s)); ++a) {
                hogging = std::max(hogging, -beam.supportMoments(beam.unitPoint(s, a))[b - 1]);
            }
        }
        EXPECT_EQ(t.negative[b - 2].joint, bridge.boundaryJoint[b]);
        const double expected = (kW * udl[b - 1] - kP * hogging) / kFeetPerMetre;
        expectPrinted(t.negative[b - 2].moment, expected, 0.1, t.roundOff, "negative moment, boundary " + std::to_string(b));
    }
    ASSERT_EQ(static_cast<int>(t.shears.size()), n + 1);
    for (int b = 1; b <= n + 1; ++b) {
        const int joint = bridge.boundaryJoint[b];
        const Loading pattern = beam.unitOn(supportPattern(n, b));
        const ShearRow& row = t.shears.at(joint);
        const std::string where = ", joint " + std::to_string(joint);
        double reaction = kP;
        EXPECT_EQ(row.left.has_value(), b > 1) << where;
        EXPECT_EQ(row.right.has_value(), b <= n) << where;
        if (row.left) {
            reaction += kW * beam.rightShear(pattern, b - 2);
            expectPrinted(*row.left, kW * beam.rightShear(pattern, b - 2) + kP, 0.01, t.roundOff, "left shear" + where);
        }
        if (row.right) {
            reaction += kW * beam.leftShear(pattern, b - 1);
            expectPrinted(*row.right, kW * beam.leftShear(pattern, b - 1) + kP, 0.01, t.roundOff, "right shear" + where);
        }
        expectPrinted(t.reactions.at(joint), reaction, 0.1, t.roundOff, "reaction" + where);
    }
}

// The stretch of its span where the influence ordinate of a joint x ft
// into span s is positive, as the scan defines it on the grid of whole
// feet: the ordinates with the unit load at 1, 2, ... ft from the span's
// left end; at the first ordinate of strictly the other sign than the first
// one, the straight-line zero between it and the ordinate before it ends
// the stretch (a line that starts positive) or starts it (one that starts
// negative). 0 and the span's length without a change.
struct Stretch {
    double start = 0;
    double end = 0;
};

Stretch positiveStretch(const ContinuousBeam& beam, int s, double x) {
    auto ordinate = [&](int k) { return influence(beam, s, x, beam.start(s) + k); };
    Stretch stretch{0, beam.length(s)};
    const double first = ordinate(1);
    for (int k = 2; k <= wholeFeet(beam.length(s)); ++k) {
        const double current = ordinate(k);
        if ((first > 0 && current < 0) || (first < 0 && current > 0)) {
            const double previous = ordinate(k - 1);
            (first > 0 ? stretch.end : stretch.start) = k - current / (current - previous);
            break;
        }
    }
    return stretch;
}

bool hasNegativeRegion(const ContinuousBeam& beam, int s, const Stretch& stretch) {
    return !(stretch.start == 0 && std::fabs(stretch.end - beam.length(s)) < 0.1);
}

// The extents of every interior joint, in metres from the span's left end.
void expectExtents(const TestBridge& bridge, const LaneTables& t) {
    const ContinuousBeam& beam = bridge.beam;
    for (int s = 0; s < beam.spans(); ++s) {
        const int members = bridge.design.membersPerSpan[s];
        const auto& printed = t.extents.at(s + 1);
        ASSERT_EQ(static_cast<int>(printed.first.size()), members - 1);
        for (int i = 1; i < members; ++i) {
            const Stretch stretch = positiveStretch(beam, s, beam.length(s) * i / members);
            const std::string where = "joint " + std::to_string(bridge.boundaryJoint[s + 1] + i);
            expectPrinted(printed.first[i - 1], stretch.start / kFeetPerMetre, 0.1, t.roundOff, "start of positive stretch, " + where);
            expectPrinted(printed.second[i - 1], stretch.end / kFeetPerMetre, 0.1, t.roundOff, "end of positive stretch, " + where);
        }
    }
}

// The moments at the joints against their influence lines, computed apart:
// - at every interior support the negative moment of the negative-moment
//   table, 0 at the ends of the bridge, and the positive moment W over the
//   positive part of its influence line (spans b - 2, b - 4, ... and b + 1,
//   b + 3, ...) plus P where the line is highest;
// - at every interior joint the positive moment W over the positive part of
//   its influence line plus P on the joint;
// - the negative moment W over the negative part; a joint whose line
//   changes sign in its own span (a negative region) adds P where the line
//   is lowest, one without gets no P.
// P stands on a grid of whole feet where the line is lowest, and the region
// ends at the grid's straight-line zero: `gridShare` of the value is allowed
// for it on top of the printing and round-off. A joint whose line changes
// sign where the grid cannot see it (within the first foot of the span,
// before the first ordinate) is not compared; there must be `unresolved`
// of them.
void expectNodalMoments(const TestBridge& bridge, const LaneTables& t, double gridShare, int unresolved = 0) {
    const ContinuousBeam& beam = bridge.beam;
    const int n = beam.spans();
    ASSERT_EQ(static_cast<int>(t.nodal.size()), bridge.joints());
    const InfluenceSamples lines(beam, bridge.design.membersPerSpan);
    for (int b = 2; b <= n; ++b) {
        const int joint = bridge.boundaryJoint[b];
        EXPECT_EQ(t.nodal.at(joint).negativeText, t.negativeText.at(joint)) << "support joint " << joint;
        const double positive = kW * lines.area(b - 1, 0.0, +1) + kP * lines.extreme(b - 1, 0.0, +1);
        expectPrinted(t.nodal.at(joint).positive, positive / kFeetPerMetre, 0.1, t.roundOff + gridShare,
                      "positive at support joint " + std::to_string(joint));
    }
    EXPECT_EQ(t.nodal.at(1).negativeText, "0.0");
    EXPECT_EQ(t.nodal.at(bridge.joints()).negativeText, "0.0");
    for (int joint = 2; joint < bridge.joints(); ++joint) {
        const auto [s, x] = bridge.jointPlace[joint];
        if (x == 0 || x == beam.length(s)) continue;  // a support
        const Stretch grid = positiveStretch(beam, s, x);
        const auto [start, end] = lines.positiveStretch(s, x);
        if (std::fabs(grid.start - start) > 0.5 || std::fabs(grid.end - end) > 0.5) {
            EXPECT_GT(unresolved--, 0) << "joint " << joint << ": the grid does not see its sign change at "
                                       << start << ".." << end << " ft";
            continue;
        }
        const bool region = hasNegativeRegion(beam, s, grid);
        const double allowance = region ? t.roundOff + gridShare : t.roundOff;
        const double positive = kW * lines.area(s, x, +1) + kP * influence(beam, s, x, beam.start(s) + x);
        double negative = kW * lines.area(s, x, -1);
        if (region) negative += kP * lines.extreme(s, x, -1);
        const std::string where = " at joint " + std::to_string(joint) + (region ? " (negative region)" : "");
        expectPrinted(t.nodal.at(joint).positive, positive / kFeetPerMetre, 0.1, allowance, "positive" + where);
        expectPrinted(t.nodal.at(joint).negative, negative / kFeetPerMetre, 0.1, allowance, "negative" + where);
    }
    EXPECT_EQ(unresolved, 0) << "joints the grid was expected not to resolve";
}

LaneTables runLane(const TestBridge& bridge, RunOutput* output = nullptr) {
    const RunOutput out = runProgramA(inputFile(bridge.design), {"Y"});
    EXPECT_EQ(out.status, 0) << out.console.substr(out.console.size() > 2000 ? out.console.size() - 2000 : 0);
    if (output != nullptr) *output = out;
    return readLaneTables(out.report);
}

// Three spans of 30.48 m = 100 ft: every interior support has joints with
// negative regions beside it. Ten members per span compute in single
// precision, a hundred make program A's precision guard choose double, and
// the lane loading follows it.
class ThreeSpans : public testing::TestWithParam<int> {};

TEST_P(ThreeSpans, EnvelopesExtentsAndNodalMomentsAgreeWithTheThreeMomentEquation) {
    const int members = GetParam();
    const TestBridge bridge(BridgeDesign{{30.48, 30.48, 30.48}, {members, members, members}, false});
    RunOutput out;
    const LaneTables t = runLane(bridge, &out);
    const bool inDouble = out.report.find("RESULTS COMPUTED IN DOUBLE PRECISION") != std::string::npos;
    EXPECT_EQ(inDouble, members > 20);
    expectEnvelopes(bridge, t);
    expectExtents(bridge, t);
    expectNodalMoments(bridge, t, 3e-4);
}

INSTANTIATE_TEST_SUITE_P(MembersPerSpan, ThreeSpans, testing::Values(10, 100));

// Twelve spans of 3.1 m (10.17 ft), sixteen members each but thirty in span 6: more
// spans than 10, more interior joints in a span than 25, more members
// loaded at once than 90 (a parity group holds 96, a support pattern up to
// 110), and every member shorter than one foot, so that a load moving one
// foot passes over more than one joint.
TEST(LaneLoadingBeyondFixedSizes, TwelveSpansWithThirtyMembersInOne) {
    std::vector<int> members(12, 16);
    members[5] = 30;
    const TestBridge bridge(BridgeDesign{std::vector<double>(12, 3.1), members, false});
    const LaneTables t = runLane(bridge);
    expectEnvelopes(bridge, t);
    expectExtents(bridge, t);
    // On spans of 10 ft P's grid of whole feet stands coarser. The first
    // interior joint of span 6, 0.34 ft from its left support, has a line
    // positive only up to 0.73 ft, inside the first foot: the scan sees a
    // line negative throughout and gives it no negative region.
    expectNodalMoments(bridge, t, 1e-2, 1);
}

// A span of 0.5 ft between two of 20 ft: P has no position in it, the
// report says so after the reactions, and the support moments beside it
// take P in the long spans only.
TEST(LaneLoadingShortSpan, HasNoKnifeEdgePositionAndIsNoted) {
    const TestBridge bridge(BridgeDesign{{6.096, 0.1524, 6.096}, {4, 2, 4}, false});
    RunOutput out;
    const LaneTables t = runLane(bridge, &out);
    expectEnvelopes(bridge, t);
    ASSERT_EQ(t.notes.size(), 1u);
    EXPECT_EQ(t.notes[0],
              "NOTE: SPAN No. 2 IS SHORTER THAN ONE FOOT: THE KNIFE EDGE LOAD HAS NO POSITION IN IT AND ITS "
              "POSITIVE MOMENT IS NOT LISTED");
    EXPECT_NE(out.console.find(t.notes[0]), std::string::npos);
    EXPECT_NE(out.report.find("        JOINT No. 11  REACTION ="), std::string::npos);
    EXPECT_LT(out.report.find("        JOINT No. 11  REACTION ="), out.report.find(t.notes[0]));
}

// A free tip of 0.852 m (2.7953 ft) at the left of one span of 20 ft. Joint
// 1 gets no negative moment, shear or reaction. The span is a whole number
// of feet and its last scan position, x0 + 20, rounds 1 ulp past its last
// joint, the last joint of the bridge: the load stays at the end of the
// last member. Closed forms, c the overhang, L the span:
//   support moment at joint 2, W on the tip and P at its end: -(W c^2 / 2 + P c);
//   shears at joint 2 (both spans loaded): left W c + P, right W (L/2 + c^2/(2L)) + P;
//   joint 6 (the span alone): W L / 2 + P;
//   span 2 (the span alone is its parity group): a simple span, greatest at a = 10;
//   at the interior joints, a from joint 2: positive W a (L - a) / 2 + P a (L - a) / L,
//   negative with W on the tip alone: -W c^2 / 2 (1 - a / L).
TEST(LaneLoadingOverhang, FreeTipHasNoEntriesAndTheLastScanStaysOnTheBridge) {
    const BridgeDesign design{{0.852, 6.096}, {1, 4}, true};
    const RunOutput out = runProgramA(inputFile(design), {"Y"});
    ASSERT_EQ(out.status, 0) << out.console;
    const LaneTables t = readLaneTables(out.report);
    const double c = 0.852 * kFeetPerMetre;
    const double l = 20.0;
    const double r = t.roundOff;
    ASSERT_EQ(t.negative.size(), 1u);
    EXPECT_EQ(t.negative[0].joint, 2);
    expectPrinted(t.negative[0].moment, -(kW * c * c / 2 + kP * c) / kFeetPerMetre, 0.1, r, "support moment");
    EXPECT_FALSE(t.negative[0].rightSpan);
    EXPECT_EQ(t.negative[0].position, 0.0);
    EXPECT_EQ(t.shears.count(1), 0u);
    EXPECT_EQ(t.reactions.count(1), 0u);
    ASSERT_EQ(t.shears.size(), 2u);
    expectPrinted(*t.shears.at(2).left, kW * c + kP, 0.01, r, "left shear at joint 2");
    expectPrinted(*t.shears.at(2).right, kW * (l / 2 + c * c / (2 * l)) + kP, 0.01, r, "right shear at joint 2");
    expectPrinted(*t.shears.at(6).left, kW * l / 2 + kP, 0.01, r, "left shear at joint 6");
    EXPECT_FALSE(t.shears.at(6).right.has_value());
    expectPrinted(t.reactions.at(2), kW * (c + l / 2 + c * c / (2 * l)) + kP, 0.1, r, "reaction at joint 2");
    expectPrinted(t.reactions.at(6), kW * l / 2 + kP, 0.1, r, "reaction at joint 6");
    const SpanMomentRow& span2 = t.positive.at(2);
    expectPrinted(span2.moment, (50 * kW + 5 * kP) / kFeetPerMetre, 0.1, r, "positive moment of the span");
    expectPrinted(span2.location, 10 / kFeetPerMetre, 0.1, r, "its position");
    // The tip sags nowhere: a row for it, if its round-off is not exactly 0, shows 0.
    if (t.positive.count(1) != 0) {
        EXPECT_EQ(t.positive.at(1).moment, 0.0);
    }
    ASSERT_EQ(t.nodal.size(), 6u);
    EXPECT_EQ(t.nodal.at(1).positive, 0.0);
    EXPECT_EQ(t.nodal.at(1).negative, 0.0);
    EXPECT_EQ(t.nodal.at(2).negativeText, t.negativeText.at(2));
    for (int joint = 3; joint <= 5; ++joint) {
        const double a = 5.0 * (joint - 2);
        const std::string where = "joint " + std::to_string(joint);
        expectPrinted(t.nodal.at(joint).positive, (kW * a * (l - a) / 2 + kP * a * (l - a) / l) / kFeetPerMetre, 0.1, r,
                      "positive at " + where);
        expectPrinted(t.nodal.at(joint).negative, -kW * c * c / 2 * (1 - a / l) / kFeetPerMetre, 0.1, r,
                      "negative at " + where);
    }
}

}  // namespace
