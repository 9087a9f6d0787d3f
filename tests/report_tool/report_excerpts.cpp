/*
 * Builds two sample reports as text without running a program. Each public function starts a list
 * of lines with the shared heading, appends its own counts, then the model tables and the result
 * sections, and joins the lines at the end. Rows of numbers mostly go through templates, while
 * headings and printer sequences are spelled out. The counts in the opening lines and the
 * arguments to the model tables are separate literals and must be changed together.
 */
#include "report_excerpts.h"

#include <vector>

#include "common/report_texts/sign_convention.h"
#include "common/template_format.h"

namespace report_tool_test {

namespace {

// Values go in the order of the template's fields: whole numbers as long, reals as float, text as
// std::string. The L and f suffixes on the literals settle which it is.
std::string F(const std::string& tmpl, const std::vector<bridge::FieldValue>& values) {
    return bridge::formatTemplate(tmpl, values);
}

// Row templates of the reports.
const std::string kSpanMoment = "             ##            ###.#               #####.#";
const std::string kBanner = "         ^^^^ JOINT No. ## ^^^^";
const std::string kLeftShear = "         LEFT SIDE SHEAR=####.##";
const std::string kRightShear = "        RIGHT SIDE SHEAR=####.##";
const std::string kLaneReaction = "        JOINT No. ##  REACTION =####.#";
const std::string kNodal = "                ###       #######.#               #######.#";
const std::string kDisplacement = "                ###        ###.##     ##.####";
// Fourteen blanks put the first field in column 15. The values are member, joint, shear and
// moment, so an inner joint shows up in two rows, one per adjoining member.
const std::string kEndForce = std::string(14, ' ') + "###  ### ########.##  ########.## ";
const std::string kReaction = std::string(24, ' ') + "###     #####.##";
const std::string kPrestress = "      ##            #####.#              #####.#              #####.#";
// The part of a moment row after the location number: x, then the maximum with its front axle
// position, then the minimum with its own. Rows with and without the S mark share it; both of
// their openings are 13 characters wide, which keeps the columns aligned.
const std::string kMomentValues = "   ###.#     #####.#     ###.#         #####.#        ###.#";
// The four backslashes in the source are two in the template and form a text field. It takes the
// second value, so a row must pass a string there even when it is blank.
const std::string kShearRow = "     ## \\\\  ####.#    #####.#       ###.#          #####.#       ###.#";
const std::string kTruckReaction = "     ##     ####.#    #####.#       ###.#          #####.#       ###.#";

// The literal is split because a hex escape takes in as many hex digits as follow: unsplit, the E
// would become part of it. The F below and the 6 in program B's excerpt need the split for the
// same reason.
const std::string kBoldOn = "\x1b" "E";
const std::string kBoldOff = "\x1b" "F";

// Columns count from 1: col(10, text) puts nine blanks in front. n must be at least 1, since 0
// would turn into a huge unsigned count.
std::string col(int n, const std::string& text) { return std::string(static_cast<std::size_t>(n - 1), ' ') + text; }

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> echoHeading(const std::string& file) {
    std::string fileLine = col(10, "input data file: " + file);
    // Pads the line to 46 characters so that DONE BY: starts in column 47. With b.dat the text so
    // far is 9 + 17 + 5 = 31 characters and gets 15 blanks. A file name may have at most 20
    // characters, or the unsigned subtraction wraps round.
    fileLine += std::string(46 - fileLine.size(), ' ') + "DONE BY:     DATE: 01-02-2026";
    return {kBoldOn, col(30, "TWO SPAN TEST BRIDGE"), kBoldOff, col(27, "\x1b-1" "EXCERPT FOR THE TOOL"), "\x1b-0",
            fileLine, col(41, "INPUT CHK. BY:     DATE:"), ""};
}

// What the echo's model tables print differently in program A and program C.
struct EchoForm {
    // Printed as it stands, with the value already in the text, as is beamUnits; the two row
    // strings are templates.
    std::string modulusLine;
    std::string inertiaRow;
    std::string beamUnits;
    std::string beamRow;
};

// The inertia has three decimals here and one in kEchoC, so 0.5 is written as 0.500 or 0.5. The
// indents differ as well, so whole strings are swapped and not just a field.
const EchoForm kEchoA{"                  MODULUS OF ELASTICITY (MPa)=  30000 ",
                      "           ###               ###              ###.###",
                      "                                       (m^4)         (m)",
                      "        ###       ###        ###      ###.###      ####.##"};
const EchoForm kEchoC{"                    MODULUS OF ELASTICITY (Mpa)=  30000 ",
                      "           ###               ###             #######.#",
                      "                                       (m^4)          (m)",
                      "        ###       ###        ###    #######.#      ####.##"};

// The echo from the joint coordinates to its closing line: `joints` joints
// `spacing` m apart from x = 0, every member of 0.5 m^4, rigid supports.
std::vector<std::string> modelTables(const EchoForm& form, long joints, float spacing,
                                     const std::vector<long>& supports) {
    // The first row describes the joints as one generated run: count, first joint, increment,
    // first x and step. The inertia row covers them all as one group. The joint and beam tables
    // further down spell out what these two rows imply and must stay in step with them.
    std::vector<std::string> lines = {
        col(23, "JOINT COORDINATES (meters)"),
        "",
        col(25, "GENERATED COORDINATES"),
        "",
        "           No.Gen.  1st Jt.   Jt. Inc.   X-COORD    delta X  ",
        "                                         1st Jt.",
        F("             ###      ###       ###      ###.##      ##.##", {joints, 1L, 1L, 0.0f, spacing}),
        "",
        "",
        form.modulusLine,
        "",
        "",
        col(25, "NODAL INERTIA PROPERTIES"),
        "",
        "       1st Nd in Grp    Last Nd in Grp   Mom Inertia (m^4)",
        F(form.inertiaRow, {1L, joints, 0.5f}),
        "",
        col(30, "SUPPORTS"),
        "",
        col(30, "Joint No."),
        "",
    };
    for (const long joint : supports) lines.push_back(F("                               ###", {joint}));
    append(lines, {"", "", "                    JOINT COORDINATES(meters)", "",
                   "                        JOINT        X            ", ""});
    // Joint j lies at (j - 1) * spacing: with joints 10 m apart, joint 4 comes out at 30.00.
    for (long j = 1; j <= joints; ++j) {
        lines.push_back(F("                         ###     ####.## ", {j, static_cast<float>(j - 1) * spacing}));
    }
    append(lines, {"", "", "                         BEAM DATA        ", form.beamUnits,
                   "        BEAM       J1         J2     Moment Iner    Length", ""});
    // Beam m runs from joint m to m + 1, so there is one beam fewer than joints. With 0.5 at both
    // ends the average named in the closing line is 0.5 again.
    for (long m = 1; m < joints; ++m) lines.push_back(F(form.beamRow, {m, m, m + 1, 0.5f, spacing}));
    append(lines, {"", "    Beam Moment of Inertia based on average of adj. nodal values", ""});
    return lines;
}

}  // namespace

std::string programBExcerpt() {
    std::vector<std::string> lines = echoHeading("b.dat");
    append(lines, {
        "                              NUMBER OF JOINTS=  5 ",
        "                        NUMBER OF HINGED BEAMS=  0 ",
        "                      TOTAL NUMBER OF SUPPORTS=  3 ",
        "                     NUMBER OF SPRING SUPPORTS=  0 ",
        "                         NUMBER OF TRUCK LOADS=  0 ",
        "",
        "           No. OF INTERM. POINTS (betw joints)=  0 ",
        "",
        "",
    });
    // Repeats the 5 joints and 3 supports stated above. The supports fall at 0, 20 and 40 m, which
    // makes the two spans.
    append(lines, modelTables(kEchoA, 5, 10.0f, {1, 3, 5}));
    const std::string stars(78, '*');
    // Lane values agree where two tables describe the same thing. The -1082.6 at joint 3 stands in
    // both the negative moments and the nodal table, and the end shear 149.75 becomes the reaction
    // 149.8, whose field has one decimal. Joint 1 has a right side shear alone and joint 5 a left
    // side one, as no span lies beyond them; joint 3 has both.
    append(lines, {
        "\x1b" "t1", "\x1b" "6",
        // Lane loading.
        "", stars, kBoldOn, col(20, "######### LANE LOADING #########"), kBoldOff, stars, "",
        "        UNIF. DISTRIBUTED LOAD      KNIFE EDGE LOAD",
        "                (kN/m)                   (kN)",
        "",
        F("                ##.##                  ###.#", {9.3f, 80.0f}),
        "",
        "",
        "                       POSITIVE MOMENT (kN.m)",
        "",
        "            SPAN        LOCATION (m)            MOMENT",
        "                      fr left of span",
        "",
        F(kSpanMoment, {1L, 4.3f, 1181.4f}),
        F(kSpanMoment, {2L, 5.8f, 1181.4f}),
        "",
        "",
        "             ^^^^^^^^  NEGATIVE MOMENT (kN.m) ^^^^^^^^",
        "",
        F(kBanner, {3L}),
        "",
        F("        NEGATIVE MOMENT   ######.#", {-1082.6f}),
        "        POSITION OF CONCENTRATED LOAD(from left side of span):",
        F("         ON RIGHT SPAN (m):###.#", {8.2f}),
        "",
        "",
        "        ^^^^^ MAX SHEAR (kN) AT ROADWAY SUPPTS ^^^^^^^",
        "               (all values shown as positive)",
        "",
        F(kBanner, {1L}),
        "",
        F(kRightShear, {149.75f}),
        "",
        F(kBanner, {3L}),
        "",
        F(kLeftShear, {196.25f}),
        F(kRightShear, {196.25f}),
        "",
        F(kBanner, {5L}),
        "",
        F(kLeftShear, {149.75f}),
        "",
        "",
        "        ^^^^^ MAXIMUM REACTIONS (kN)^^^^^^",
        "",
        F(kLaneReaction, {1L, 149.8f}),
        F(kLaneReaction, {3L, 312.5f}),
        F(kLaneReaction, {5L, 149.8f}),
        // Extents of the uniform load and nodal moments.
        "",
        "",
        "     START & END OF UNIFORM LOADS FOR MAXIMUM POSITIVE MOMENT",
        "                      ( for interior points )",
        "",
        "                           SPAN No.  1 ",
        "",
        F(" ####.#", {0.0f}),
        F(" ####.#", {7.6f}),
        "",
        "                           SPAN No.  2 ",
        "",
        F(" ####.#", {2.4f}),
        F(" ####.#", {10.0f}),
        "",
        "  #### LANE LOADING:  MAXIMUM  MOMENTS (kN.m) AT NODAL POINTS ####",
        "",
        "               JT No.     POSITIVE MOMENT         NEGATIVE MOMENT",
        "",
        F(kNodal, {1L, 0.0f, 0.0f}),
        F(kNodal, {2L, 1043.5f, -180.3f}),
        F(kNodal, {3L, 0.0f, -1082.6f}),
        F(kNodal, {4L, 1043.5f, -180.3f}),
        F(kNodal, {5L, 0.0f, 0.0f}),
        // Sign convention.
        "",
        bridge::kSignConventionRule,
    });
    // The convention's lines come as a vector of their own, which cannot stand inside the list of
    // strings, so the list is split here. The rule printed before them is repeated after them.
    append(lines, bridge::kSignConventionLines);
    // Several figures depend on one another. Member 2 carries 10 kN/m over 10 m, which equals its
    // end shears 29.69 + 70.31. The reaction at joint 3 is 70.31 + 185.16 = 255.47. The
    // prestressing total is primary plus secondary, 200 - 150 = 50 at joint 3. In settlement the
    // reaction 2.81 is twice 1.406, the shear that prints as 1.41. Free-form numbers such as -.01
    // are typed in directly.
    append(lines, {
        bridge::kSignConventionRule,
        // Dead load: 10 kN/m on every member, 50 kN at joint 2, 100 kN at
        // 2.5 m on member 3, 5 kN/m from 1 to 4 m on member 1.
        "",
        "",
        std::string(78, '^'), kBoldOn, std::string(19, ' ') + "     BRIDGE DEAD LOAD   ", kBoldOff, std::string(78, '^'),
        "",
        "                          JOINT LOADS",
        "",
        "                JOINT No.             FORCE",
        "",
        F("           ###               ###", {2L, 50L}),
        "",
        "CONCENTRATED LOADS:   MEMBER      LOAD      DIST. FROM START",
        "",
        F("                           ###        ###.#            ###.##", {3L, 100.0f, 2.5f}),
        "",
        "",
        "UNIFORM MEMBER LOAD - ALL MEMBERS (K/FT)=  10 ",
        "",
        " additional",
        "UNIFORM LOADS:   MEMBER      W(K/FT)  FROM START:START OF LOAD  END OF LOAD",
        "",
        F("                  ###       ###.##                  ###.##       ###.##", {1L, 5.0f, 1.0f, 4.0f}),
        "",
        "",
        "               JOINT DISPLACEMENTS (JOINT,DY,DMZ)",
        "",
        F(kDisplacement, {1L, 0.0f, -0.0012f}),
        F(kDisplacement, {2L, -0.01f, 0.0003f}),
        F(kDisplacement, {3L, 0.0f, 0.0004f}),
        F(kDisplacement, {4L, -0.01f, -0.0001f}),
        F(kDisplacement, {5L, 0.0f, 0.0010f}),
        "",
        "     MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)",
        "",
        F(kEndForce, {1L, 1L, 95.31f, 0.0f}),
        F(kEndForce, {1L, 2L, -19.69f, -43.13f}),
        F(kEndForce, {2L, 2L, 29.69f, 43.13f}),
        F(kEndForce, {2L, 3L, 70.31f, -249.38f}),
        F(kEndForce, {3L, 3L, 185.16f, 249.38f}),
        F(kEndForce, {3L, 4L, 14.84f, -98.44f}),
        F(kEndForce, {4L, 4L, 85.16f, 98.44f}),
        F(kEndForce, {4L, 5L, 14.84f, 0.0f}),
        "",
        "                        VERTICAL REACTIONS",
        "                     JT. No.",
        F(kReaction, {1L, 95.31f}),
        F(kReaction, {3L, 255.47f}),
        F(kReaction, {5L, 14.84f}),
        // Prestressing.
        "",
        "                       PRESTRESSING MOMENTS(kN.m)",
        "                   (due to 1000 kN initial jacking force)",
        "",
        "     JT No.      PRIMARY MOMENT       SECONDARY MOMENT      TOTAL MOMENT",
        "",
        F(kPrestress, {1L, 0.0f, 0.0f, 0.0f}),
        F(kPrestress, {2L, -150.0f, -75.0f, -225.0f}),
        F(kPrestress, {3L, 200.0f, -150.0f, 50.0f}),
        F(kPrestress, {4L, -150.0f, -75.0f, -225.0f}),
        F(kPrestress, {5L, 0.0f, 0.0f, 0.0f}),
        "",
        "",
        // Settlement of joint 3 by 10 mm.
        "                    SETTLEMENT ANALYSIS",
        "",
        "       ^^^^^^^^^  SETTLEMENT OF PIER  ^^^^^^^^^",
        "",
        "          downward is negative",
        "         IMPOSED DISPL.: JOINT NO.  3     AMOUNT -.01 ",
        "",
        "",
        "     MEMBER END FORCES (MEMBER,END,SHEAR,BENDING MOMENT)",
        "",
        F(kEndForce, {1L, 1L, -1.41f, 0.0f}),
        F(kEndForce, {1L, 2L, 1.41f, -14.06f}),
        F(kEndForce, {2L, 2L, -1.41f, 14.06f}),
        F(kEndForce, {2L, 3L, 1.41f, -28.13f}),
        F(kEndForce, {3L, 3L, 1.41f, 28.13f}),
        F(kEndForce, {3L, 4L, -1.41f, -14.06f}),
        F(kEndForce, {4L, 4L, 1.41f, 14.06f}),
        F(kEndForce, {4L, 5L, -1.41f, 0.0f}),
        "",
        "                        VERTICAL REACTIONS",
        "                     JT. No.",
        F(kReaction, {1L, -1.41f}),
        F(kReaction, {3L, 2.81f}),
        F(kReaction, {5L, -1.41f}),
    });
    return joined(lines);
}

std::string programCExcerpt() {
    std::vector<std::string> lines = echoHeading("c.dat");
    append(lines, {
        "                              NUMBER OF JOINTS=  3 ",
        "                        NUMBER OF HINGED BEAMS=  0 ",
        "                      TOTAL NUMBER OF SUPPORTS=  2 ",
        "                     NUMBER OF SPRING SUPPORTS=  0 ",
        "",
        "           No. OF INTERM. POINTS (betw joints)=  0 ",
        "",
        "            TRUCK MOVES ACROSS BRIDGE IN TWO FOOT INCREMENTS",
        "",
        "",
    });
    // Three joints 5 m apart with supports at the ends make one 10 m span.
    append(lines, modelTables(kEchoC, 3, 5.0f, {1, 3}));
    // Two axles have one spacing between them, hence the single 1.8. Statics gives some of the
    // values. For the 182 kN at joint 1 the front axle is at 1.8 m and the rear one over the
    // support: 100 + 100 * 8.2 / 10. For the 410 kN.m at mid-span they are at 5.5 and 3.7 m: 225 +
    // 185. The high codes in the headings are raw single bytes, so the text is not valid UTF-8.
    // The reaction rows leave out joint 2, which has no support.
    append(lines, {
        // British loading: two axles of 100 kN, 1.8 m apart.
        "",
        col(5, std::string(70, '/')),
        col(5, "                LIVE LOAD : a) FULL TRUCK"),
        col(5, "                            b) IMPACT NOT INCLUDED"),
        col(5, std::string(70, '\\')),
        "",
        col(10, std::string(55, '*')),
        "",
        kBoldOn,
        "                    LIVE LOAD: HB 45 UNITS",
        kBoldOff,
        "         !!!!!!!   TRUCK MOVES FROM LEFT TO RIGHT   !!!!!!!",
        "",
        "      AXLE LOADS(kN) \xaf \xaf \xaf \xaf \xaf \xaf \xaf \xaf \xaf ",
        "",
        F("   ###.##     ###.##  ", {100.0f, 100.0f}),
        "",
        col(12, "DISTANCE BETWEEN AXLES(meters)"),
        "",
        F("        ###.##", {1.8f}),
        "",
        kBoldOn, col(26, "MAXIMUM AND MINIMUM MOMENTS"), kBoldOff,
        col(20, "POSITIVE MOMENT MEANS TENSION ON BOTTOM"),
        "",
        "   JT No.  LOC     X      MAX MOM  pos front axle   MIN MOM     pos front axle",
        "                  (m)     (kN.m)  frm brdg left     (kN.m)    frm brdg left",
        "",
        F("    ## S   ##" + kMomentValues, {1L, 1L, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}),
        F("    ##     ##" + kMomentValues, {2L, 2L, 5.0f, 410.0f, 5.5f, 0.0f, 0.0f}),
        F("    ## S   ##" + kMomentValues, {3L, 3L, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f}),
        kBoldOn, col(23, "MAXIMUM AND MINIMUM SHEARS"), kBoldOff,
        col(17, "POSITIVE SHEAR : UP ON LEFT SIDE ") + "\xf4 \xdb\xdb \xf5",
        "",
        "    JT No.  X COORD   MAX SHEAR  pos front axle    MIN SHEAR  pos front axle",
        "              (m)        (kN)    frm brdg left         (kN)    frm brdg left",
        "",
        F(kShearRow, {1L, std::string(), 0.0f, 182.0f, 1.8f, 0.0f, 0.0f}),
        F(kShearRow, {2L, std::string(), 5.0f, 100.0f, 5.5f, -100.0f, 5.0f}),
        F(kShearRow, {3L, std::string(), 10.0f, 0.0f, 0.0f, -182.0f, 11.8f}),
        "",
        kBoldOn, col(18, "MAXIMUM AND MINIMUM VERTICAL REACTIONS"), kBoldOff,
        col(24, "POSITIVE REACTION MEANS UP"),
        "",
        "    JT No.  X COORD   MAX VERT R pos front axle    MIN VERT R pos front axle",
        "              (m)        (kN)    frm brdg left       (kN)     frm brdg left",
        "",
        F(kTruckReaction, {1L, 0.0f, 182.0f, 1.8f, 0.0f, 0.0f}),
        F(kTruckReaction, {3L, 10.0f, 182.0f, 11.8f, 0.0f, 0.0f}),
    });
    return joined(lines);
}

}  // namespace report_tool_test
