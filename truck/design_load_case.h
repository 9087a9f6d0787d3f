#pragma once
// The load cases the design values solve besides the truck positions (unit
// loads of the influence lines, the positions of critical placement), each
// through the stiffness factorised once.

#include "engine/analysis_engine.h"

namespace bridge {

// The load case filled in the engine, solved: member loads, support loads,
// displacements, end forces and reactions.
template <class Real>
void solveDesignCase(AnalysisEngine<Real>& engine) {
    engine.addMemberLoads();
    engine.zeroSupportLoads();
    engine.solveDisplacements();
    engine.computeEndForces();
}

// The same for a case that is read at members first..last alone: their end
// forces, no reactions.
template <class Real>
void solveDesignCaseForMembers(AnalysisEngine<Real>& engine, int first, int last) {
    engine.addMemberLoads();
    engine.zeroSupportLoads();
    engine.solveDisplacements();
    engine.computeEndForcesOfMembers(first, last);
}

}  // namespace bridge
