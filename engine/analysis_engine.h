#pragma once
// The beam analysis engine: displacement (stiffness) method on a banded
// global matrix. The numerical steps are templates on the real type: a run
// computes in float (single precision, the normal case) or, where the
// precision guard finds single precision inaccurate, in double. The loop and
// operation orders are part of the results in either type.
//
// Calling order:
//   once per set of support conditions:
//     assembleStiffness(), applySupports(), factorStiffness()
//   then per load case:
//     clearLoadCase(), fill loadCase (and direct joint loads in loadVector),
//     solveLoadCase(), then read results().
// solveLoadCase takes the steps addMemberLoads(), zeroSupportLoads(),
// solveDisplacements(), computeEndForces() in this order, fewer of them for
// a load case that says it needs fewer (LoadCaseLoads), and ends with the
// end forces of a few members alone for a case that is read at those alone
// (EndForcesWanted); the steps stay open for tests that look between them.
// assembleStiffness keeps each member's matrix and end joints as it forms
// them; every load case reads them from there, so member records or hinges
// changed afterwards take effect at the next assembly.
//
// Sign conventions: loads, shears and vertical displacements upward
// positive; moments and rotations counterclockwise positive. The engine
// converts no units: the caller supplies one consistent system.
//
// The model's values (coordinates, inertias, modulus, springs, hinge
// ratios) are single-precision input values; the engine takes them exactly
// into its real type. Member records are read through MembersFile::read,
// the in-memory table that the file MEMBERS is written from, so a load
// case costs no file reads. The engine never prints and
// never ends the run.

#include <stdexcept>
#include <string>

#include "common/numeric.h"
#include "common/run_stop.h"
#include "common/table.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

// The supported beam can move without straining: no solution exists in any
// precision. It stops the run like every other stop; `cause()` says which
// part moves and why.
class StructureUnstable : public RunStop {
public:
    explicit StructureUnstable(std::string cause = std::string())
        : RunStop("STRUCTURE UNSTABLE;NO SOLUTION", std::move(cause), StopCause::unstable) {}
    const std::string& cause() const { return detail(); }
};

// A pivot of the factorisation came out 0 or less although the beam is no
// mechanism: round-off, not instability. In single precision the run goes on
// in double; in double the matrix is too ill-conditioned to solve.
class PivotNotPositive : public std::runtime_error {
public:
    explicit PivotNotPositive(int row)
        : std::runtime_error("stiffness pivot of row " + std::to_string(row) + " is not positive"),
          row_(row) {}
    int row() const { return row_; }

private:
    int row_;
};

// Even double precision met a pivot of 0 or less on a beam that is no
// mechanism: the stiffness matrix is too ill-conditioned to solve.
class StiffnessIllConditioned : public RunStop {
public:
    explicit StiffnessIllConditioned(int row);
};

inline constexpr int kLoadTableRows = 90;

// Where pass 1 of addMemberLoads takes its uniform loads from.
enum UniformLoadSource : Int16 {
    kUnitLoadOnListedMembers = 0,       // W = -1 over each member of loadedMembers
    kUniformLoadTableRows = 1,          // the rows of uniformLoadTable
    kIntensityOnListedMembers = 2,      // W = -uniformIntensity over each listed member
};

template <class Real>
struct LoadCase {
    Table2<Real> concLoadTable{kLoadTableRows, 3};     // member, P (up +), distance from start
    Int16 concLoadCount = 0;
    Table2<Real> uniformLoadTable{kLoadTableRows, 4};  // member, W (up +), SA, SB
    Table1<Int16> loadedMembers{kLoadTableRows};       // members loaded over their whole length
    Int16 uniformLoadCount = 0;
    Int16 uniformLoadSource = kUnitLoadOnListedMembers;
    Real uniformIntensity = Real(0);                   // source 2, positive = downward
};

// Fixed-end actions as a load case's passes add them: action c (1..4) of
// member m at table(m, column(c)). One load case keeps its own table
// (stride 1, lane 1); a batch of load cases keeps its lanes side by side.
template <class Real>
struct FixedEndColumns {
    Table2<Real>& table;
    int stride = 1;
    int lane = 1;
    int column(int action) const { return (action - 1) * stride + lane; }
};

// What a load case carries, and so which steps its solve takes.
enum class LoadCaseLoads {
    // Member loads in loadCase and direct joint loads in loadVector: their
    // fixed-end actions join the joint loads, the loads on rigid supports
    // are dropped, then the solution and the end forces.
    memberAndJointLoads,
    // Direct joint loads alone (loadCase left empty by clearLoadCase): the
    // same without the fixed-end actions.
    jointLoadsOnly,
    // Loads an analysis puts on its own supports (a settlement's penalty
    // terms), kept as they are: the solution and the end forces alone.
    supportLoadsKept,
};

// Whose end forces a solve works out: every member's and the reactions (the
// default), or those of members first..last alone, without the reactions,
// for an analysis that reads only a few members of a case.
struct EndForcesWanted {
    int firstMember = 0;  // 0: every member, and the reactions
    int lastMember = 0;
    static EndForcesWanted ofMembers(int first, int last) { return {first, last}; }
    bool everyMember() const { return firstMember == 0; }
};

// Member numbers are stored in the load tables as reals, and whole; they
// round to the nearest.
template <class Real>
int memberNumber(Real stored) {
    return static_cast<int>(roundHalfEven(static_cast<float>(stored)));
}

// Results of the last solved load case. End forces act on the member:
// shears upward positive, moments counterclockwise positive (so the bending
// moment, tension on the bottom positive, is -startMoment at a member start
// and +endMoment at its end).
template <class Real>
struct EngineResults {
    Table1<Real> displacement;   // 1..dofCount
    Table1<Real> startShear;     // 1..memberCount
    Table1<Real> startMoment;
    Table1<Real> endShear;
    Table1<Real> endMoment;
    Table1<Real> jointReaction;  // 1..jointCount, upward positive
};

// Results sized for the model: every table as the engine keeps it.
template <class Real>
void sizeEngineResults(const BridgeModel& model, EngineResults<Real>& results);

// The loads of a load case cleared, as clearLoadCase clears them (the
// uniform load source and intensity carry over).
template <class Real>
void clearLoads(LoadCase<Real>& loadCase);

// Load cases solved side by side through the same factor, one lane each
// (AnalysisEngine::solveLoadCases): consecutive truck or unit-load positions.
// Each lane takes the operations of solveLoadCase on its own load case, in
// the same order and precision, so its results are that solve's bit for bit.
inline constexpr int kLoadCaseLanes = 8;

// Whether solveLoadCases copies each lane's displacements into its results.
enum class LaneDisplacements { copied, notCopied };

template <class Real>
struct LoadCaseBatch {
    // Empty until sized from the model's counts; allocates nothing later.
    LoadCaseBatch() = default;
    explicit LoadCaseBatch(const BridgeModel& model);
    bool sized() const { return loadCases.size() != 0; }
    int count = 0;  // load cases in lanes 1..count (set by clearLoadCases)
    // Filled for lanes 1..count after clearLoadCases, as loadCase is.
    Table1<LoadCase<Real>> loadCases;  // 1..kLoadCaseLanes
    // After solveLoadCases: lane k's results, as results() after its solve.
    Table1<EngineResults<Real>> results;  // 1..kLoadCaseLanes
    // The lanes side by side, lane k in column k of each block of
    // kLoadCaseLanes columns.
    Table2<Real> jointLoads;       // 1..dofCount x lanes: direct joint loads go here
    Table2<Real> displacement;     // 1..dofCount x lanes
    Table2<Real> fixedEndActions;  // 1..memberCount x 4 blocks, as the engine's columns 1..4
    Table2<Real> endForces;        // 1..memberCount x 4 blocks: start shear, start moment, end shear, end moment
    Table2<Real> jointReaction;    // 1..jointCount x lanes
    // jointLoads and fixedEndActions hold nothing but zeros (as sized, and
    // as every solve leaves them), so clearLoadCases need not clear them.
    bool loadsCleared = true;
};

// What the geometric check found: whether the supported beam is a
// mechanism and, if it is, which part moves and why.
struct MechanismFinding {
    bool mechanism = false;
    std::string cause;
};

// The geometric check (exact, independent of the real type).
MechanismFinding findMechanism(const BridgeModel& model, const MembersFile& members);

template <class Real>
class AnalysisEngine {
public:
    // Sizes every work array from the model's counts (the batch at its first
    // use); allocates nothing later.
    AnalysisEngine(BridgeModel& model, const MembersFile& members);

    // --- once per set of support conditions ---------------------------------
    void assembleStiffness();
    void applySupports();
    // Throws StructureUnstable (a mechanism) or PivotNotPositive (round-off).
    void factorStiffness();
    // Banded global stiffness, upper band: row r, column c holds
    // K(r, r + c - 1). After factorisation column 1 holds the reciprocals of
    // the factor's diagonal, columns 2..4 the factor's off-diagonal terms.
    Table2<Real> stiffness;  // 1..dofCount x 1..bandWidth

    // --- per load case -------------------------------------------------------
    void clearLoadCase();
    LoadCase<Real> loadCase;
    Table1<Real> loadVector;  // 1..dofCount; direct joint loads go here
    // Solves the load case filled since clearLoadCase through the factor.
    void solveLoadCase(LoadCaseLoads loads = LoadCaseLoads::memberAndJointLoads,
                       EndForcesWanted wanted = EndForcesWanted{});

    // Several load cases at once: clearLoadCases(count), fill
    // batch.loadCases(1..count) (direct joint loads in batch.jointLoads),
    // solveLoadCases(), then read batch.results(1..count). The batch is
    // sized at the first clearLoadCases, once.
    // Load cases 1..count of the batch (count <= kLoadCaseLanes), cleared as
    // clearLoadCase clears loadCase and loadVector.
    void clearLoadCases(int count);
    // solveLoadCase(memberAndJointLoads, wanted) of every load case of the
    // batch, side by side; the engine's own load case and results are left
    // as they were. With LaneDisplacements::notCopied the lanes'
    // displacements stay in batch.displacement and
    // batch.results(k).displacement is left as it was: the truck envelope
    // and the influence lines read forces alone. With the end forces of a
    // few members wanted, the other members' end forces and the reactions
    // in batch.results(k) are left as an earlier batch left them.
    void solveLoadCases(LaneDisplacements displacements = LaneDisplacements::copied,
                        EndForcesWanted wanted = EndForcesWanted{});
    LoadCaseBatch<Real> batch;

    // --- results -------------------------------------------------------------
    const EngineResults<Real>& results() const { return results_; }

    // Building blocks, open to the analyses and to tests.
    // The steps of solveLoadCase, in its order.
    void addMemberLoads();
    void zeroSupportLoads();
    void solveDisplacements();
    void computeEndForces();
    // The end forces of members first..last alone, as computeEndForces gives
    // them, without the reactions; the other members' end forces keep what
    // clearLoadCase left.
    void computeEndForcesOfMembers(int first, int last);
    // The rigid-support step of applySupports for one joint, for an analysis
    // that imposes its own support conditions (settlement).
    void holdRigidly(int joint);
    void formMemberStiffness(int member);
    const Table2<Real>& memberStiffness() const { return memberStiffness_; }
    // The record of the member last formed: start and end joint, inertia, length.
    const MemberRecord& formedMember() const { return formedMember_; }
    const Table2<Real>& fixedEndActions() const { return fixedEndActions_; }
    // First hinge entry naming the member, 0 when it has none.
    int firstHingeOf(int member) const;
    // The supported beam can move without straining (checked by factorStiffness).
    bool isMechanism() const { return findMechanism(model_, members_).mechanism; }

    const BridgeModel& model() const { return model_; }
    const MembersFile& members() const { return members_; }

private:
    // addMemberLoads, one pass each.
    void addUniformLoads(const LoadCase<Real>& lc, const FixedEndColumns<Real>& into);
    void addConcentratedLoads(const LoadCase<Real>& lc, const FixedEndColumns<Real>& into);
    void addEquivalentJointLoads();
    void accumulateFixedEndActions(const FixedEndColumns<Real>& into, int member, Real v1, Real m1, Real v2,
                                   Real m2);

    // computeEndForces, one step each.
    void computeMemberEndForces(int first, int last);
    void sumJointReactions();
    void applySpringReactions();

    // What every load case reads again of a member, kept as its stiffness is
    // formed: once per set of support conditions, not once per load case.
    void keepMemberTerms(int member);
    void keepEveryMemberTerms();
    // Of them, what the fixed-end actions of a point load read: the length
    // the member's record gave and its cube.
    void keepFixedEndTerms(int member, float length);
    Real lengthCubed(int member, float length) const;

    BridgeModel& model_;
    const MembersFile& members_;
    EngineResults<Real> results_;
    MemberRecord formedMember_;
    Table2<Real> memberStiffness_{4, 4};
    Table2<Real> fixedEndActions_;     // 1..memberCount x 1..4, column 4 clockwise positive
    Table2<Real> keptStiffness_;       // 1..memberCount x 1..16: member m's matrix, row by row
    Table2<int> keptJoints_;           // 1..memberCount x 1..2: start joint, end joint
    Table2<int> keptDofs_;             // 1..memberCount x 1..4: global DOF of member DOF 1..4
    Table1<float> keptLength_;         // 1..memberCount: the record's length when kept
    Table1<Real> keptLengthCube_;      // 1..memberCount: that length cubed
    bool memberTermsKept_ = false;
};

// assembleStiffness, applySupports, factorStiffness: the set-up of one set
// of support conditions; a pivot that is not positive in double is reported
// as StiffnessIllConditioned.
template <class Real>
void setUpStiffness(AnalysisEngine<Real>& engine);

// Forward and back substitution through a factor in the layout left by
// factorStiffness. `loads` is read and left unchanged.
template <class Real>
void solveDisplacements(int n, int nb, const Table1<Real>& loads, const Table2<Real>& factor,
                        Table1<Real>& result);

// The two real types a run can compute in; the instantiations live in the
// engine's own files.
extern template struct LoadCaseBatch<float>;
extern template struct LoadCaseBatch<double>;
extern template class AnalysisEngine<float>;
extern template class AnalysisEngine<double>;

}  // namespace bridge
