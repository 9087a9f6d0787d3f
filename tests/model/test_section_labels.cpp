// The labels a section expects: the variants the fixtures and real files
// use are taken, the label of another section or none at all is not.
#include <gtest/gtest.h>

#include <string>

#include "model/section_labels.h"

namespace bridge {
namespace {

TEST(SectionLabels, VariantsOfALabelAreTakenAndOtherSectionsLabelsAreNot) {
    struct Case {
        const char* found;
        const SectionLabel& expected;
        bool taken;
    };
    using namespace labels;
    const Case cases[] = {
        // Each label as the examples write it, in any case and spacing.
        {"SYMMETRY JOINT", kSymmetryJoint, true},
        {"  symmetry   joint ", kSymmetryJoint, true},
        {"Modulus of Elasticity (MPa)", kModulus, true},
        {"HINGES: MEMBER, RATIO", kHinges, true},
        {"PRESTRESS PRIMARY MOMENTS (kN.m for 1000 kN)", kPrimaryMoments, true},
        // Shorter forms the fixtures use: a key word alone, a plural, an
        // abbreviation of three letters or more.
        {"SYMMETRY", kSymmetryJoint, true},
        {"SYM", kSymmetryJoint, true},
        {"COORDINATES", kCoordinateLines, true},
        {"MODULUS (MPa)", kModulus, true},
        {"PRESTRESS", kPrestressingFlag, true},
        {"PRIMARY MOMENTS (kN.m for 1000 kN)", kPrimaryMoments, true},
        {"LANE LOADS", kLaneLoads, true},
        {"HINGE", kHinges, true},
        {"POINTS", kIntermediatePoints, true},
        // Too short to tell, or no word of the section's.
        {"SY", kSymmetryJoint, false},
        {"S", kSupports, false},
        {"", kSupports, false},
        {"BEARINGS HERE", kSupports, false},
        {"30000", kModulus, false},
        // The label of a neighbouring section: a section out of place.
        {"SPRINGS", kSupports, false},
        {"SUPPORTS", kHinges, false},
        {"MEMBER LOADS", kJointLoads, false},
        {"DEAD LOAD", kLaneLoadingFlag, false},
        {"SETTLEMENT DISPLACEMENTS", kPrimaryMoments, false},
        // A word that merely contains a key word is not it.
        {"UNSUPPORTED", kSupports, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelMatches(c.found, c.expected), c.taken) << "\"" << c.found << "\" for " << c.expected.text;
    }
}

TEST(SectionLabels, EveryExpectedLabelIsTakenForItselfAndHoldsItsKeyWords) {
    for (const SectionLabel* label : sectionLabels()) {
        EXPECT_TRUE(labelMatches(label->text, *label)) << label->text;
        EXPECT_FALSE(label->keyWords.empty()) << label->text;
    }
}

}  // namespace
}  // namespace bridge
