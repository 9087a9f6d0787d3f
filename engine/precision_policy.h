#pragma once
// The precision policy of every run, in three rules:
//   1. A run computes in single precision unless its round-off would show:
//      before the analyses, check load cases are solved in float and in
//      double from the same input values (the precision guard); where their
//      member end forces differ by more than kPrecisionGuardThreshold,
//      relative to the largest one, or single precision cannot factorise
//      the matrix, the whole run computes in double and says so once
//      (chooseRunPrecision: the note to announce).
//   2. Program B's analyses in kN and metres are solved in double always,
//      and in single precision too when the run computes in single
//      (alsoSolvedInSingle); where single precision then cannot factorise
//      its matrix, double alone is printed under singleFactorFailedNote.
//   3. Each table of those analyses is printed from single precision where
//      it is accurate, so that the report stays the single-precision one,
//      and from double under its note otherwise (compareTables, then
//      doublePrecisionTableNote).
// A beam with short members beside long ones, soft springs or long
// overhangs is where single precision's round-off shows in the printed
// digits (and can even leave a pivot that rounds to 0 or less).

#include <string>

#include "common/table.h"
#include "engine/analysis_engine.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

enum class RealType { kSingle, kDouble };

// Largest difference of the check cases' member end forces (single against
// double), relative to the largest end force of the same kind, above which
// single precision is not trusted; a table of program B is judged by the
// same figure.
inline constexpr double kPrecisionGuardThreshold = 8e-4;

// --- 1. the run's real type -----------------------------------------------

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

// The precision guard: sets up both real types on a copy of the model (the
// check's solves must not mark spring joints as supports on the real one)
// and compares the check cases. Throws StructureUnstable for a mechanism and
// StiffnessIllConditioned when double precision cannot factorise the matrix
// either.
PrecisionCheck checkSinglePrecision(const BridgeModel& model, const MembersFile& members);

// The line the console and the report show when the run computes in double:
// it names the cause, and quotes a round-off only where round-off is it.
std::string precisionNote(const PrecisionCheck& check);

// The run's choice and what the program announces for it (empty in single
// precision).
struct RunPrecision {
    RealType realType = RealType::kSingle;
    std::string note;
};
RunPrecision chooseRunPrecision(const BridgeModel& model, const MembersFile& members);

// The relative difference of two result tables: the largest difference over
// the largest magnitude of the accurate one, or over `smallestScale` when
// that is larger (0 when the tables agree).
double relativeDifference(const Table1<float>& single, const Table1<double>& exact,
                          double smallestScale = 0.0);

// --- 2. program B's analyses ----------------------------------------------

inline bool alsoSolvedInSingle(RealType runType) { return runType == RealType::kSingle; }

// The note printed above results that single precision could not compute
// at all (its factorisation met a pivot of 0 or less).
std::string singleFactorFailedNote();

// --- 3. each table of program B -------------------------------------------

struct TableComparison {
    bool singleAccurate = true;
    // The largest difference over the table's largest exact value (0 when
    // every exact value is 0).
    double relativeDifference = 0.0;
    // Single precision gave a value beyond its range, or not a number.
    bool singleOverflows = false;
    // Every entry that single precision prints more than a unit off is one
    // whose exact value prints as 0.
    bool onlyZerosDiffer = false;
};

// Single precision is accurate for a table unless it prints some entry
// more than one unit of its last digit away from the double value
// (`printedUnit`(i): that unit for entry i) and, in a table whose largest
// exact value is one printed unit or more, is also more than the threshold
// off relative to that value; or it overflows. A difference of one unit is
// where the exact value lies near a rounding boundary: both prints are as
// right.
TableComparison compareTables(const Table1<float>& single, const Table1<double>& exact,
                              const Table1<double>& printedUnit);

// The note printed above a table taken from double precision.
std::string doublePrecisionTableNote(const TableComparison& comparison);

}  // namespace bridge
