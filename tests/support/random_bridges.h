#pragma once
// Bridges drawn at random, one generator for the property tests and for the
// benchmarks that are run by hand (the precision study and the result
// hashes). A bridge is drawn as the input data file gives it (metres, m^4,
// MPa, kN/m): one to five spans, in half of them with the features that
// make single precision inaccurate (short members beside long ones, soft
// spring supports, long overhangs, some on springs, widely varying
// inertias), and trucks of one to five axles. It can be written out as an
// input data file of ORVALDA1 (with every analysis of ORVALDA2) or of
// ORVALDB, or built in memory as program A holds it
// (tests/support/random_bridge_model.h).
//
// Only the standard library is used here, so that the same draws can be
// made against any version of the programs: a seed gives the same bridges
// in every version, which the result hashes rely on.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bridge::test {

// The draws: uniform, log-uniform, integers and chances from one generator.
struct Draw {
    std::mt19937 rng;
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }
    int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
};

struct RandomBridge {
    std::vector<float> x;        // m, joint 1 at 0
    std::vector<float> inertia;  // per joint, m^4
    std::vector<int> supports;
    std::vector<std::pair<int, float>> springs;  // joint, kN/m
    std::vector<std::pair<int, float>> hinges;   // member, ratio
    int intermediatePoints = 0;
    std::string features;
};

struct RandomTruck {
    std::vector<float> loads;     // kN, from axle 1
    std::vector<float> spacings;  // m, from axle 1
    bool rightToLeft = false;
};

// What a draw may give beyond the precision study's bridges. The defaults
// draw exactly the precision study's sequence.
struct RandomBridgeOptions {
    int mostIntermediatePoints = 4;
    // Hinges inside spans, so that the bridge stays stable: one in a span of
    // a bridge of two spans or more, a second one two spans further on.
    bool hinges = false;
    // The most members of a span of a troublesome bridge (and of one span
    // in five of them).
    int mostTroublesomeMembers = 30;
    int mostLongSpanMembers = 120;
};

// Joints of one stretch of length `length` from `x0`: members of very
// unequal lengths when `uneven` (short members beside long ones).
inline void addStretch(Draw& r, std::vector<float>& x, double x0, double length, int members, bool uneven) {
    std::vector<double> weights(static_cast<std::size_t>(members));
    const double spread = r.chance(0.5) ? 0.05 : 0.005;
    for (double& w : weights) w = uneven ? r.logUniform(spread, 1.0) : 1.0;
    double total = 0.0;
    for (double w : weights) total += w;
    double at = x0;
    for (int k = 0; k < members; ++k) {
        at += length * weights[static_cast<std::size_t>(k)] / total;
        x.push_back(static_cast<float>(k + 1 == members ? x0 + length : at));
    }
}

// Hinges in members of the spans firstSpan, firstSpan + 2, ... (at most
// two), strictly inside a span of more than one member.
inline void addHinges(Draw& r, RandomBridge& d) {
    const int spans = static_cast<int>(d.supports.size()) - 1;
    if (spans < 2 || !r.chance(0.6)) return;
    const int first = r.integer(1, spans);
    for (int s = first; s <= spans && d.hinges.size() < 2; s += 2) {
        const int start = d.supports[static_cast<std::size_t>(s - 1)];
        const int end = d.supports[static_cast<std::size_t>(s)];
        if (end - start < 2) continue;
        d.hinges.push_back({r.integer(start, end - 1), static_cast<float>(r.uniform(0.2, 0.8))});
        if (!r.chance(0.3)) break;
    }
}

inline RandomBridge randomBridge(Draw& r, const RandomBridgeOptions& options = RandomBridgeOptions()) {
    RandomBridge d;
    // Half the bridges are ordinary (a few even members per span, rigid
    // supports); the other half carry the troublesome features.
    const bool troublesome = r.chance(0.5);
    const int spans = r.integer(1, 5);
    const bool leftOverhang = troublesome && r.chance(0.4);
    const bool rightOverhang = troublesome && r.chance(0.4);
    const bool uneven = troublesome && r.chance(0.6);
    const bool softSprings = troublesome && r.chance(0.4);
    const int maxMembers = troublesome ? options.mostTroublesomeMembers : 8;
    d.intermediatePoints = r.integer(0, options.mostIntermediatePoints);
    d.x.push_back(0.0f);
    auto stretch = [&](double length, int maxMembers) {
        const double x0 = d.x.back();
        addStretch(r, d.x, x0, length, r.integer(1, maxMembers), uneven);
    };
    if (leftOverhang) stretch(r.uniform(1.0, 25.0), options.mostTroublesomeMembers);
    d.supports.push_back(static_cast<int>(d.x.size()));
    for (int s = 1; s <= spans; ++s) {
        stretch(r.uniform(4.0, 60.0), troublesome && r.chance(0.2) ? options.mostLongSpanMembers : maxMembers);
        d.supports.push_back(static_cast<int>(d.x.size()));
    }
    if (rightOverhang) stretch(r.uniform(1.0, 25.0), options.mostTroublesomeMembers);
    const int nj = static_cast<int>(d.x.size());
    // Inertias per joint; sometimes widely varying along the beam.
    const bool varying = troublesome && r.chance(0.5);
    const double base = r.logUniform(0.02, 5.0);
    for (int j = 1; j <= nj; ++j) {
        d.inertia.push_back(static_cast<float>(varying ? base * r.logUniform(0.05, 20.0) : base));
    }
    if (softSprings) {
        for (int j : d.supports) {
            if (r.chance(0.5)) d.springs.push_back({j, static_cast<float>(r.logUniform(10.0, 1e6))});
        }
    }
    if (options.hinges) addHinges(r, d);
    // Overhangs on springs: a spring at the free tip.
    if ((leftOverhang || rightOverhang) && r.chance(0.3)) {
        const int tip = leftOverhang ? 1 : nj;
        d.supports.push_back(tip);
        std::sort(d.supports.begin(), d.supports.end());
        d.springs.push_back({tip, static_cast<float>(r.logUniform(10.0, 1e5))});
    }
    d.features = std::to_string(spans) + " spans, " + std::to_string(nj - 1) + " members" +
                 (uneven ? ", uneven" : "") + (varying ? ", varying I" : "") +
                 (leftOverhang || rightOverhang ? ", overhang" : "") +
                 (d.springs.empty() ? "" : ", " + std::to_string(d.springs.size()) + " springs") +
                 (d.hinges.empty() ? "" : ", " + std::to_string(d.hinges.size()) + " hinges");
    return d;
}

inline RandomTruck randomTruck(Draw& r) {
    RandomTruck t;
    const int axles = r.integer(1, 5);
    for (int i = 0; i < axles; ++i) t.loads.push_back(static_cast<float>(r.uniform(20.0, 150.0)));
    for (int i = 1; i < axles; ++i) t.spacings.push_back(static_cast<float>(r.uniform(1.0, 9.0)));
    return t;
}

// --- input data files ---------------------------------------------------------

// Every digit a float holds, so that the file gives back the drawn value.
inline std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

inline std::string line(std::initializer_list<std::string> items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
    return out + "\n";
}

// The bridge sections from the counts to the springs. ORVALDB's file has no
// truck count and no analysis flags.
inline std::string bridgeSections(const RandomBridge& d, int trucks, bool programC) {
    const int nj = static_cast<int>(d.x.size());
    std::string f = "RANDOM BRIDGE\n" + d.features + "\n";
    const std::string counts = std::to_string(nj) + "," + std::to_string(d.hinges.size()) + "," +
                               std::to_string(d.supports.size()) + "," + std::to_string(d.springs.size());
    f += programC ? counts + "\n" : counts + "," + std::to_string(trucks) + "\n";
    f += line({"SYMMETRY JOINT", std::to_string(nj)});
    if (!programC) {
        f += "LANE LOADING,Y\nDEAD LOAD,Y\nPRESTRESSING,Y\nSETTLEMENT,Y\n";
    }
    f += line({"INTERMEDIATE POINTS", std::to_string(d.intermediatePoints)});
    f += line({"COORDINATE LINES", std::to_string(nj)});
    for (int j = 1; j <= nj; ++j) f += line({"1", std::to_string(j), number(d.x[std::size_t(j - 1)]), "0"});
    f += "MODULUS OF ELASTICITY (MPa)\n30000\n";
    f += line({"INERTIA GROUPS", std::to_string(nj)});
    for (int j = 1; j <= nj; ++j) {
        f += line({std::to_string(j), std::to_string(j), number(d.inertia[std::size_t(j - 1)])});
    }
    if (!d.hinges.empty()) {
        f += "\"HINGES: MEMBER, RATIO\"\n";
        for (const auto& [member, ratio] : d.hinges) f += line({std::to_string(member), number(ratio)});
    }
    f += "SUPPORTS\n";
    for (int j : d.supports) f += std::to_string(j) + "\n";
    if (!d.springs.empty()) {
        f += "SPRINGS\n";
        for (const auto& [joint, k] : d.springs) f += line({std::to_string(joint), number(k)});
    }
    return f;
}

inline std::string truckSection(const RandomTruck& t, int ordinal) {
    std::string f = line({"\"RANDOM TRUCK " + std::to_string(ordinal) + "\"", std::to_string(t.loads.size())});
    f += t.rightToLeft ? "RL\n" : "LR\n";
    for (float load : t.loads) f += number(load) + "\n";
    for (float spacing : t.spacings) f += number(spacing) + "\n";
    return f;
}

// Lane loading, dead load, prestressing and settlement, drawn for the bridge.
inline std::string programBSections(Draw& r, const RandomBridge& d) {
    const int nj = static_cast<int>(d.x.size());
    const int members = nj - 1;
    std::string f = "LANE LOAD (kN/m) AND KNIFE EDGE LOAD (kN)\n";
    f += line({number(r.uniform(5.0, 15.0)), number(r.uniform(50.0, 150.0))});
    // Dead load: one row of the uniform load table per member is the load
    // on every member; the rest of the table's 90 rows may hold partial loads.
    std::vector<std::string> jointLoads;
    for (int k = r.integer(0, 3); k > 0; --k) {
        jointLoads.push_back(line({std::to_string(r.integer(1, nj)), number(r.uniform(-50.0, 200.0))}));
    }
    std::vector<std::string> memberLoads;
    int partial = 0;
    for (int k = r.integer(0, 6); k > 0; --k) {
        const int m = r.integer(1, members);
        const double length = double(d.x[std::size_t(m)]) - double(d.x[std::size_t(m - 1)]);
        if (r.chance(0.5)) {
            memberLoads.push_back(line({std::to_string(m), r.chance(0.5) ? "CONC" : "conc",
                                        number(r.uniform(-20.0, 300.0)), number(length * r.uniform(0.0, 0.98))}));
        } else if (members + partial + 1 <= 90) {
            const double a = length * r.uniform(0.0, 0.6);
            const double b = a + (length * 0.98 - a) * r.uniform(0.0, 1.0);
            memberLoads.push_back(line({std::to_string(m), "UNIF", number(r.uniform(-5.0, 40.0)), number(a), number(b)}));
            ++partial;
        }
    }
    f += "DEAD LOAD DISPLACEMENTS," + std::string(r.chance(0.8) ? "Y" : "N") + "\n";
    f += line({number(r.uniform(0.0, 150.0)), std::to_string(jointLoads.size()), std::to_string(memberLoads.size())});
    if (!jointLoads.empty()) f += "JOINT LOADS\n";
    for (const std::string& l : jointLoads) f += l;
    if (!memberLoads.empty()) f += "MEMBER LOADS\n";
    for (const std::string& l : memberLoads) f += l;
    f += "PRESTRESS PRIMARY MOMENTS (kN.m for 1000 kN)\n";
    for (int j = 1; j <= nj; ++j) f += number(j == 1 || j == nj ? 0.0 : r.uniform(-400.0, 300.0)) + "\n";
    // Settlement of one or two supports (a spring support loses its spring).
    f += "SETTLEMENT DISPLACEMENTS," + std::string(r.chance(0.8) ? "Y" : "N") + "\n";
    const int count = std::min<int>(static_cast<int>(d.supports.size()), r.integer(1, 2));
    f += line({"\"RANDOM SETTLEMENT\"", std::to_string(count)});
    for (int k = 0; k < count; ++k) {
        const int joint = d.supports[std::size_t(r.integer(0, static_cast<int>(d.supports.size()) - 1))];
        f += line({std::to_string(joint), number(r.uniform(-0.03, 0.01))});
    }
    return f;
}

// An input data file of ORVALDA1 with one to three trucks and every
// analysis of ORVALDA2.
inline std::string programAFile(Draw& r, const RandomBridge& d) {
    const int trucks = r.integer(1, 3);
    std::string f = bridgeSections(d, trucks, false);
    for (int t = 1; t <= trucks; ++t) {
        RandomTruck truck = randomTruck(r);
        truck.rightToLeft = r.chance(0.5);
        f += truckSection(truck, t);
    }
    return f + programBSections(r, d);
}

// An input data file of ORVALDB: the bridge and its one truck.
inline std::string programCFile(Draw& r, const RandomBridge& d) {
    RandomTruck truck = randomTruck(r);
    truck.rightToLeft = r.chance(0.5);
    return bridgeSections(d, 1, true) + truckSection(truck, 1);
}

}  // namespace bridge::test
