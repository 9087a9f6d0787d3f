/*
 * Stores in the results document a fixed text that tells its readers the units, signs and rules
 * behind one kind of design table. Two parallel switches turn the enumerator into a key and a
 * text, and the public function files the text under that key inside "conventions". No design
 * value is computed here: the texts only describe the rules, so a changed rule needs its text
 * changed too.
 */
#include "design/design_conventions.h"

namespace bridge {

namespace {

// Readers look the texts up by these keys, so renaming one changes the document's format. An
// enumerator without a case would reach the last return and share the liveLoadDeflections key.
const char* keyOf(DesignConvention which) {
    switch (which) {
        case DesignConvention::pointEffects:
            return "pointEffects";
        case DesignConvention::lanePointEnvelopes:
            return "lanePointEnvelopes";
        case DesignConvention::combinations:
            return "combinations";
        case DesignConvention::liveLoadDeflections:
            // Leaves for the return after the switch, which gives the function a value on that
            // path too. Without a default label, compilers that check enumeration switches can
            // report a forgotten enumerator.
            break;
    }
    return "liveLoadDeflections";
}

// Each text is one literal in adjacent pieces that the compiler joins, so a piece needs its own
// blank at the end where another word follows.
const char* textOf(DesignConvention which) {
    switch (which) {
        // By the last rule of this text, a jacking force of 2500 kN with a load factor of 1.2
        // gives a prestress factor of 2500 / 1000 x 1.2 = 3.
        case DesignConvention::pointEffects:
            return "deadLoad, prestress and settlement pointEffects: at every moment point of the truck "
                   "tables (point, joint, null at an intermediate point, x in m) the bending moment, the "
                   "shears just left and right of the point (the concurrent values' rule: at a joint the "
                   "end shears of the members meeting there, null beyond the ends of the bridge) and the "
                   "deflection (mm, upward positive, a sag negative) of the analysis' load case: at a "
                   "joint as the member end forces and displacements give them, between the joints "
                   "exactly from the member's end forces, end displacements and rotations and its loads. "
                   "They come from the real type the report's member end forces were printed from. "
                   "supports: the reaction of every support. Prestress: the secondary effects of the "
                   "report's 1000 kN jacking force, linear between the joints (each member's shear the "
                   "slope of its moments, a support's reaction the step of the shear there), without "
                   "deflection; a combination's prestress factor scales them: the jacking force / 1000 "
                   "times the load factor";
        // Four values fix a cubic, which is why the unit load at a stretch's ends and thirds is
        // enough.
        case DesignConvention::lanePointEnvelopes:
            return "laneLoading.pointEnvelopes: the greatest (max) and smallest (min) effect of the lane "
                   "load at every moment point (moments; deflections, mm, with --deflections), shear "
                   "point (shears) and support (reactions); knifeEdgeAtMax and knifeEdgeAtMin the "
                   "knife-edge load's place (m from the left end; null where it has none). rule "
                   "\"nodal moments\": a joint's moments are those of the nodal moment table, worked out "
                   "as the table works them out (also when it was not asked for). rule \"influence "
                   "line\": the uniform load over every stretch of the bridge where the influence "
                   "ordinate of the quantity has the sign sought, plus the knife-edge load at the "
                   "largest ordinate of that sign. The influence lines are exact: between two joints "
                   "(and a member's hinge, and the point itself) a quantity under a unit load is a "
                   "cubic in the load's place, found from the unit load at the stretch's ends and "
                   "thirds, and the stretches of each sign, their areas and the peak are the cubics'. "
                   "An ordinate below 1e-5 of the largest of its line is round-off and has no sign";
        // With the pair max 1.25, min 0.9 and a permanent value of -200, the maximum takes 0.9
        // (-180) and the minimum 1.25 (-250). A live effect of 1000 with factor 1.75 and allowance
        // 0.33 adds 1.75 x 1.33 x 1000 = 2327.5.
        case DesignConvention::combinations:
            return "combinations: for each combination of the combinations file its factors as "
                   "{max, min} pairs, its live load source and dynamic allowance, the effects it names "
                   "that the run did not analyse (notAnalysed: left out of its values), and the "
                   "greatest (max) and smallest (min) combined moment at every moment point, shear at "
                   "every shear point and reaction at every support. A combined extreme is the sum of "
                   "its takes: each permanent effect (deadLoad, prestress, settlement) with the factor "
                   "of its pair that makes the sum greater (for max) or smaller (for min); the live load "
                   "as factor x (1 + dynamicAllowance) x the live effect: the greatest maximum (for max) "
                   "or smallest minimum (for min) over the trucks (each truck's critical extreme where "
                   "--critical-placement gave one, else its stepped extreme) and the lane loading, as "
                   "liveLoadFrom allows, the first of equal ones in that order. A take names its effect, "
                   "the factor used and its value as analysed (the table's unit), so that the extreme "
                   "is the sum of factor x value over its takes, the live load's times 1 + "
                   "dynamicAllowance; a truck's take its truck, the front axle's position (m), whether "
                   "it is the critical extreme and then which axle stands on the point (axleOnPoint), "
                   "the lane's the knife-edge load's place (m). A shear point takes the permanent "
                   "effects' shear on its side of the joint";
        case DesignConvention::liveLoadDeflections:
            break;
    }
    // The span is in m and the deflection in mm: 30 m over 12.4 mm is 30000 / 12.4 = 2419.35, so
    // ratio is 2419 and ratioText "L/2419".
    return "liveLoadDeflections: per span (firstJoint to lastJoint, length in m) the largest live-load "
           "deflection in magnitude (mm, upward positive) over its moment points: the trucks' "
           "deflection envelopes and the lane loading's (each unfactored, without dynamic allowance), "
           "the first of equal ones in point order, trucks before lane; x its place, from what gave it "
           "(a truck and its front axle's position, or the lane loading and its knife-edge load's "
           "place); ratio the span length over the deflection's magnitude rounded down, ratioText "
           "\"L/ratio\" (both null without deflection)";
}

}  // namespace

// Recording the same kind again writes the same text to the same key, so several recorders of one
// table do not disturb each other.
void addDesignConvention(RunResults& results, DesignConvention which) {
    results.document()["conventions"][keyOf(which)] = textOf(which);
}

}  // namespace bridge
