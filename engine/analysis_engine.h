#pragma once
// The beam analysis engine: displacement (stiffness) method on the banded
// global matrix of BridgeModel::stiffness. Every operation is single
// precision; the loop and operation orders are part of the results.
//
// Calling order:
//   once per set of support conditions:
//     assembleStiffness(), applySupports(), factorStiffness()
//   then per load case:
//     clearLoadCase(), fill loadCase (and direct joint loads in loadVector),
//     addMemberLoads(), zeroSupportLoads(), solveDisplacements(),
//     computeEndForces(), then read results.
//
// Sign conventions: loads, shears and vertical displacements upward
// positive; moments and rotations counterclockwise positive. The engine
// converts no units: the caller supplies one consistent system.
//
// Member records are read through MembersFile::read, the in-memory copy
// that every write also goes through to the file MEMBERS, so a load case
// costs no file reads. The engine never prints and never ends the run.

#include <stdexcept>
#include <string>

#include "common/numeric.h"
#include "common/table.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

// The factorisation met a pivot that is not positive: the structure is a
// mechanism. The running program reports it and ends the run.
class StructureUnstable : public std::runtime_error {
public:
    StructureUnstable() : std::runtime_error("STRUCTURE UNSTABLE;NO SOLUTION") {}
};

inline constexpr int kLoadTableRows = 90;

// Where pass 1 of addMemberLoads takes its uniform loads from.
enum UniformLoadSource : Int16 {
    kUnitLoadOnListedMembers = 0,       // W = -1 over each member of loadedMembers
    kUniformLoadTableRows = 1,          // the rows of uniformLoadTable
    kIntensityOnListedMembers = 2,      // W = -uniformIntensity over each listed member
};

struct LoadCase {
    Table2<float> concLoadTable{kLoadTableRows, 3};     // member, P (up +), distance from start
    Int16 concLoadCount = 0;
    Table2<float> uniformLoadTable{kLoadTableRows, 4};  // member, W (up +), SA, SB
    Table1<Int16> loadedMembers{kLoadTableRows};        // members loaded over their whole length
    Int16 uniformLoadCount = 0;
    Int16 uniformLoadSource = kUnitLoadOnListedMembers;
    float uniformIntensity = 0.0f;                      // source 2, positive = downward
};

// Results of the last solved load case. End forces act on the member:
// shears upward positive, moments counterclockwise positive (so the bending
// moment, tension on the bottom positive, is -startMoment at a member start
// and +endMoment at its end).
struct EngineResults {
    Table1<float> displacement;   // 1..dofCount
    Table1<float> startShear;     // 1..memberCount
    Table1<float> startMoment;
    Table1<float> endShear;
    Table1<float> endMoment;
    Table1<float> jointReaction;  // 1..jointCount, upward positive
};

class AnalysisEngine {
public:
    // Sizes every work array from the model's counts; allocates nothing later.
    AnalysisEngine(BridgeModel& model, const MembersFile& members);

    // --- once per set of support conditions ---------------------------------
    void assembleStiffness();
    void applySupports();
    void factorStiffness();  // throws StructureUnstable

    // --- per load case -------------------------------------------------------
    void clearLoadCase();
    LoadCase loadCase;
    Table1<float> loadVector;  // 1..dofCount; direct joint loads go here
    void addMemberLoads();
    void zeroSupportLoads();
    void solveDisplacements();
    void computeEndForces();

    // --- results -------------------------------------------------------------
    const EngineResults& results() const { return results_; }

    // Building blocks, open to the analyses and to tests.
    void formMemberStiffness(int member);
    const Table2<float>& memberStiffness() const { return memberStiffness_; }
    // The record of the member last formed: start and end joint, inertia, length.
    const MemberRecord& formedMember() const { return formedMember_; }
    const Table2<float>& fixedEndActions() const { return fixedEndActions_; }
    // First hinge entry naming the member, 0 when it has none.
    int firstHingeOf(int member) const;
    // The supported beam can move without straining (checked by factorStiffness).
    bool isMechanism() const;

private:
    // addMemberLoads, one pass each.
    void addUniformLoads();
    void addConcentratedLoads();
    void addEquivalentJointLoads();
    void accumulateFixedEndActions(int member, float v1, float m1, float v2, float m2);

    // computeEndForces, one step each.
    void computeMemberEndForces(int member);
    void sumJointReactions();
    void applySpringReactions();

    BridgeModel& model_;
    const MembersFile& members_;
    EngineResults results_;
    MemberRecord formedMember_;
    Table2<float> memberStiffness_{4, 4};
    Table2<float> fixedEndActions_;     // 1..memberCount x 1..4, column 4 clockwise positive
    Table1<float> memberDisplacements_{4};
    Table1<float> memberForcesAtEnds_{4};
};

// Forward and back substitution through a factor in the layout left by
// factorStiffness. `loads` is read and left unchanged.
void solveDisplacements(int n, int nb, const Table1<float>& loads, const Table2<float>& factor,
                        Table1<float>& result);

}  // namespace bridge
