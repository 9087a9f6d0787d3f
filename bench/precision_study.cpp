// How well the precision guard's estimate tracks the true single-precision
// error of the truck envelopes. Run by hand:
//
//   precision_study [bridges] [seed]
//
// It draws bridges at random with the features that make single precision
// inaccurate (short members beside long ones, soft spring supports, long
// overhangs, some on springs, widely varying inertias), runs one truck's
// envelope over each in float and in double, and prints per bridge the
// guard's estimate, the true worst envelope error (the largest difference of
// any maximum or minimum, relative to the largest value of its table:
// moments, shears or reactions) and the real type the guard chose; then, for
// a range of thresholds, how many bridges each would send to double, how
// many of those needlessly (true error at most 0.1 %) and how many bridges
// off by more than 0.1 % it would miss. Last, the three-span meshes of 30 m
// spans under one 100 kN axle with 20, 50, 100 and 500 members per span.
//
// The console progress of the envelopes is discarded.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/console.h"
#include "engine/analysis_engine.h"
#include "engine/precision_policy.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"
#include "model/units.h"
#include "tests/support/random_bridge_model.h"
#include "truck/memory_position_store.h"
#include "truck/truck_envelope.h"

namespace {

using namespace bridge;

using test::Draw;
using test::RandomBridge;
using test::RandomTruck;

template <class Real>
bool envelope(const RandomBridge& d, const RandomTruck& t, TruckEnvelope& out) {
    BridgeModel model;
    MembersFile members;
    test::buildModel(d, model, members);
    AnalysisEngine<Real> engine(model, members);
    try {
        setUpStiffness(engine);
    } catch (const PivotNotPositive&) {
        return false;
    }
    Console console;
    MemoryPositionStore store;
    EnvelopeRunParameters run;
    sizeTruckEnvelope(model, out);
    runTruckEnvelope(model, engine, test::makeTruck(t), run, store, console, out);
    return true;
}

// Relative to the table's largest value, and never to less than what the
// truck's whole weight gives on the longest span (kN.ft for moments, kN for
// shears and reactions): a table whose exact values are all near 0 (the
// support moments of a simple span) has no error an engineer could see.
double tableError(const Table1<EnvelopeEntry>& single, const Table1<EnvelopeEntry>& exact,
                  double scale) {
    double largest = scale;
    double worst = 0.0;
    for (int i = 1; i <= exact.size(); ++i) {
        largest = std::max({largest, std::fabs(double(exact(i).maxValue)),
                            std::fabs(double(exact(i).minValue))});
        worst = std::max({worst, std::fabs(double(single(i).maxValue) - exact(i).maxValue),
                          std::fabs(double(single(i).minValue) - exact(i).minValue)});
    }
    return worst / largest;
}

double longestSpanFeet(const RandomBridge& d) {
    double longest = 0.0;
    for (std::size_t k = 1; k < d.supports.size(); ++k) {
        longest = std::max(longest, double(d.x[std::size_t(d.supports[k] - 1)]) -
                                        d.x[std::size_t(d.supports[k - 1] - 1)]);
    }
    return longest * kFeetPerMetre;
}

struct Outcome {
    bool sound = true;          // no mechanism
    double estimate = 0.0;
    double trueError = 0.0;     // INFINITY when float cannot factorise
    RealType chosen = RealType::kSingle;
};

Outcome study(const RandomBridge& d, const RandomTruck& t) {
    Outcome o;
    BridgeModel model;
    MembersFile members;
    test::buildModel(d, model, members);
    try {
        const PrecisionCheck check = checkSinglePrecision(model, members);
        o.estimate = check.estimate;
        o.chosen = check.realType;
    } catch (const StructureUnstable&) {
        o.sound = false;
        return o;
    } catch (const StiffnessIllConditioned&) {
        o.sound = false;
        return o;
    }
    TruckEnvelope single;
    TruckEnvelope exact;
    envelope<double>(d, t, exact);
    if (!envelope<float>(d, t, single)) {
        o.trueError = INFINITY;
        return o;
    }
    double weight = 0.0;
    for (float load : t.loads) weight += load;
    const double momentScale = weight * longestSpanFeet(d) / 4.0;
    o.trueError = std::max({tableError(single.momentEnvelope, exact.momentEnvelope, momentScale),
                            tableError(single.shearEnvelope, exact.shearEnvelope, weight),
                            tableError(single.reactionEnvelope, exact.reactionEnvelope, weight)});
    return o;
}

void addStretchEven(std::vector<float>& x, double x0, double length, int members) {
    for (int k = 1; k <= members; ++k) {
        x.push_back(static_cast<float>(x0 + length * k / members));
    }
}

RandomBridge threeSpans(int membersPerSpan) {
    RandomBridge d;
    d.x.push_back(0.0f);
    for (int s = 0; s < 3; ++s) {
        addStretchEven(d.x, 30.0 * s, 30.0, membersPerSpan);
        d.supports.push_back(s * membersPerSpan + 1);
    }
    d.supports.push_back(3 * membersPerSpan + 1);
    d.inertia.assign(d.x.size(), 2.5f);
    d.intermediatePoints = 0;
    d.features = "three 30 m spans, " + std::to_string(membersPerSpan) + " members per span";
    return d;
}

const char* typeName(RealType t) { return t == RealType::kDouble ? "double" : "single"; }

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 600;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 2026u;
    // The envelopes write their progress on the console: keep it off the table.
    const int table = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    FILE* out = fdopen(table, "w");

    Draw r{std::mt19937(seed)};
    std::vector<Outcome> outcomes;
    std::fprintf(out, "%5s  %-60s %12s %12s %s\n", "#", "bridge", "estimate", "true error", "type");
    for (int i = 1; i <= count; ++i) {
        const RandomBridge d = test::randomBridge(r);
        const RandomTruck t = test::randomTruck(r);
        const Outcome o = study(d, t);
        if (!o.sound) continue;
        outcomes.push_back(o);
        std::fprintf(out, "%5d  %-60s %12.3e %12.3e %s\n", i, d.features.c_str(), o.estimate,
                     o.trueError, typeName(o.chosen));
    }
    std::fprintf(out, "\n%zu sound bridges; off by more than 0.1 %%: %ld\n", outcomes.size(),
                 static_cast<long>(std::count_if(outcomes.begin(), outcomes.end(),
                                                 [](const Outcome& o) { return o.trueError > 1e-3; })));
    std::fprintf(out, "%10s %8s %10s %8s %16s\n", "threshold", "flagged", "needless", "missed",
                 "worst missed");
    for (double threshold : {1e-5, 3e-5, 1e-4, 3e-4, 5e-4, 8e-4, 1e-3, 2e-3}) {
        int flagged = 0, needless = 0, missed = 0;
        double worstMissed = 0.0;
        for (const Outcome& o : outcomes) {
            const bool flag = !(o.estimate <= threshold);
            flagged += flag;
            needless += flag && o.trueError <= 1e-3;
            if (!flag && o.trueError > 1e-3) {
                ++missed;
                worstMissed = std::max(worstMissed, o.trueError);
            }
        }
        std::fprintf(out, "%10.0e %8d %10d %8d %15.3f%%\n", threshold, flagged, needless, missed,
                     worstMissed * 100.0);
    }
    std::fprintf(out, "\n%-22s %8s %12s %12s %8s\n", "true error", "bridges", "estimate from",
                 "to", "double");
    const double bands[] = {0.0, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, INFINITY};
    for (int b = 0; b + 1 < 7; ++b) {
        int n = 0, chosenDouble = 0;
        double low = INFINITY, high = 0.0;
        for (const Outcome& o : outcomes) {
            if (!(o.trueError >= bands[b] && o.trueError < bands[b + 1])) continue;
            ++n;
            chosenDouble += o.chosen == RealType::kDouble;
            low = std::min(low, o.estimate);
            high = std::max(high, o.estimate);
        }
        std::fprintf(out, "%9.0e .. %-9.0e %8d %12.2e %12.2e %8d\n", bands[b], bands[b + 1], n,
                     n ? low : 0.0, n ? high : 0.0, chosenDouble);
    }
    int unsolved = 0;
    for (const Outcome& o : outcomes) unsolved += std::isinf(o.trueError);
    std::fprintf(out, "%-22s %8d %25s %8d\n", "no float factor", unsolved, "", unsolved);
    std::fprintf(out, "\nthree spans, one 100 kN axle (maximum moment at the middle of span 1):\n");
    for (int n : {20, 50, 100, 500}) {
        const RandomBridge d = threeSpans(n);
        const RandomTruck t{{100.0f}, {}};
        const Outcome o = study(d, t);
        TruckEnvelope single, exact;
        const bool solved = envelope<float>(d, t, single);
        envelope<double>(d, t, exact);
        const int middle = n / 2 + 1;
        std::fprintf(out, "%-45s estimate %10.3e  true error %10.3e  %s  M(single) %s  M(double) %.1f kN.m\n",
                     d.features.c_str(), o.estimate, o.trueError, typeName(o.chosen),
                     solved ? std::to_string(single.momentEnvelope(middle).maxValue / kFeetPerMetre).c_str()
                            : "(no factor)",
                     exact.momentEnvelope(middle).maxValue / kFeetPerMetre);
    }
    std::fclose(out);
    return 0;
}
