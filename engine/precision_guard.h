#pragma once
// The precision guard. Single precision is the arithmetic of every run in
// which it is accurate; a beam with short members beside long ones, soft
// springs or long overhangs can make its round-off visible in the printed
// digits (and even leave a pivot that rounds to 0 or less). Before the
// analyses run, a few check load cases are solved in float and in double
// from the same input values; where their member end forces differ by more
// than the threshold, relative to the largest one, the whole run computes in
// double and says so once.

#include <string>

#include "common/run_stop.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

enum class RealType { kSingle, kDouble };

// Largest difference of the check cases' member end forces (single against
// double), relative to the largest end force of the same kind, above which
// single precision is not trusted.
inline constexpr double kPrecisionGuardThreshold = 8e-4;

struct PrecisionCheck {
    RealType realType = RealType::kSingle;
    // The estimated relative round-off of single precision (0.01 = 1 %).
    double estimate = 0.0;
    // Single precision could not factorise the matrix at all.
    bool singlePivotFailed = false;
    // Single precision factorised the matrix, but values of its solution lie
    // beyond its range (or are not numbers): overflow, not round-off.
    bool singleOverflowed = false;
};

// Even double precision met a pivot of 0 or less on a beam that is no
// mechanism: the stiffness matrix is too ill-conditioned to solve.
class StiffnessIllConditioned : public RunStop {
public:
    explicit StiffnessIllConditioned(int row);
};

// Sets up both real types on a copy of the model (the check's solves must
// not mark spring joints as supports on the real one) and compares the check
// cases. Throws StructureUnstable for a mechanism and StiffnessIllConditioned
// when double precision cannot factorise the matrix either.
PrecisionCheck checkSinglePrecision(const BridgeModel& model, const MembersFile& members);

// The line the console and the report show when the run computes in double:
// it names the cause, and quotes a round-off only where round-off is it.
std::string precisionNote(const PrecisionCheck& check);

// The relative difference of two result tables: the largest difference over
// the largest magnitude of the accurate one, or over `smallestScale` when
// that is larger (0 when the tables agree).
double relativeDifference(const Table1<float>& single, const Table1<double>& exact,
                          double smallestScale = 0.0);

// assembleStiffness, applySupports, factorStiffness; a pivot that is not
// positive in double is reported as StiffnessIllConditioned.
template <class Real>
void setUpStiffness(AnalysisEngine<Real>& engine);

}  // namespace bridge
