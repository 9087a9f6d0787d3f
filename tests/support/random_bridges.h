#pragma once
// Bridges drawn at random for the tests and the precision study: one to
// five spans, sometimes with the features that make single precision
// inaccurate (short members beside long ones, soft spring supports, long
// overhangs, some on springs, widely varying inertias), and trucks of one
// to five axles. A bridge is given as the input file gives it (metres,
// m^4, MPa, kN/m) and built as program A holds it (kN and feet).

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/bridge_model.h"
#include "model/members_file.h"
#include "truck/truck_definition.h"

namespace bridge::test {

struct RandomBridge {
    std::vector<float> x;              // m, joint 1 at 0
    std::vector<float> inertia;        // per joint, m^4
    std::vector<int> supports;
    std::vector<std::pair<int, float>> springs;  // joint, kN/m
    std::vector<std::pair<int, float>> hinges;   // member, ratio
    int intermediatePoints = 0;
    std::string features;
};

struct RandomTruck {
    std::vector<float> loads;     // kN, from axle 1
    std::vector<float> spacings;  // m, from axle 1
};

// The draws: uniform, log-uniform, integers and chances from one generator.
struct Draw {
    std::mt19937 rng;
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }
    int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
};

RandomBridge randomBridge(Draw& draw);
RandomTruck randomTruck(Draw& draw);
// In half the bridges of two spans or more, a flexural hinge in a member
// between the first and the last support (a Gerber beam: one redundancy
// released); a bridge that becomes a mechanism all the same is for the
// caller to pass over.
void addRandomHinge(Draw& draw, RandomBridge& bridge);

// The model in kN and feet with its member records, as program A holds it.
void buildModel(const RandomBridge& bridge, BridgeModel& model, MembersFile& members);
// The truck moving left to right, stored as program A stores it.
TruckDefinition makeTruck(const RandomTruck& truck);

}  // namespace bridge::test
