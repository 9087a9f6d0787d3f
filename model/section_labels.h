#pragma once
// The label each section of the input data file expects, as the examples
// and docs/input-format.md write it. The programs find every item by
// counting and skip a label unread, so a section out of place shows only
// where its numbers land; a label that is not the one its place expects is
// worth a warning (on the console, never on the report).
//
// A label is taken as the expected one when, case and blanks aside, it is
// that label, or when one of its words is a key word of the section,
// begins with one ("COORDINATES" for COORDINATE) or is an abbreviation of
// one of at least three letters ("SYM" for SYMMETRY). Words are the runs of
// letters and digits; everything else (blanks, punctuation, the units in
// parentheses) only separates them.

#include <string>
#include <vector>

namespace bridge {

struct SectionLabel {
    std::string text;                   // as the examples write it
    std::vector<std::string> keyWords;  // upper case
};

namespace labels {

inline const SectionLabel kSymmetryJoint{"SYMMETRY JOINT", {"SYMMETRY"}};
inline const SectionLabel kLaneLoadingFlag{"LANE LOADING", {"LANE"}};
inline const SectionLabel kDeadLoadFlag{"DEAD LOAD", {"DEAD"}};
inline const SectionLabel kPrestressingFlag{"PRESTRESSING", {"PRESTRESSING"}};
inline const SectionLabel kSettlementFlag{"SETTLEMENT", {"SETTLEMENT"}};
inline const SectionLabel kIntermediatePoints{"INTERMEDIATE POINTS", {"INTERMEDIATE", "POINTS"}};
inline const SectionLabel kCoordinateLines{"COORDINATE LINES", {"COORDINATE"}};
inline const SectionLabel kModulus{"MODULUS OF ELASTICITY (MPa)", {"MODULUS", "ELASTICITY"}};
inline const SectionLabel kInertiaGroups{"INERTIA GROUPS", {"INERTIA"}};
inline const SectionLabel kHinges{"HINGES: MEMBER, RATIO", {"HINGES"}};
inline const SectionLabel kSupports{"SUPPORTS", {"SUPPORTS"}};
inline const SectionLabel kSprings{"SPRINGS", {"SPRINGS"}};
inline const SectionLabel kLaneLoads{"LANE LOAD (kN/m) AND KNIFE EDGE LOAD (kN)", {"LANE", "KNIFE"}};
inline const SectionLabel kDeadLoad{"DEAD LOAD DISPLACEMENTS", {"DEAD"}};
inline const SectionLabel kJointLoads{"JOINT LOADS", {"JOINT"}};
inline const SectionLabel kMemberLoads{"MEMBER LOADS", {"MEMBER"}};
inline const SectionLabel kPrimaryMoments{"PRESTRESS PRIMARY MOMENTS (kN.m for 1000 kN)", {"PRESTRESS", "PRIMARY"}};
inline const SectionLabel kSettlement{"SETTLEMENT DISPLACEMENTS", {"SETTLEMENT"}};

}  // namespace labels

// Every label above, in the order of the file.
const std::vector<const SectionLabel*>& sectionLabels();

// Whether `found` is taken as the label `expected`.
bool labelMatches(const std::string& found, const SectionLabel& expected);

}  // namespace bridge
