/*
 * Checks the text formatTemplate gives for a template and its values, character by character. The
 * formatting cases list a template, the values for its fields and the expected row, and expectAll
 * runs the list; the fault cases call formatTemplate directly and expect an exception. The first
 * tests take one rule at a time on short templates, and the later ones combine the rules in whole
 * rows as the programs print them. Decimal values are floats, so the expected digits follow the
 * float's binary value and not the decimal written in the source.
 */
#include "common/template_format.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {
namespace {

// Writes the gaps of the expected rows as counts. n must not be negative: the cast would turn -1
// into the largest size_t and the string constructor would throw.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct Case {
    std::string tmpl;
    std::vector<FieldValue> values;
    // The whole row with its trailing blanks. A '%' in it marks a number too wide for its field
    // and also turns off the length check in expectAll, so a case with a '%' in its literal text
    // would lose that check.
    std::string expected;
};

// A row that fits its fields is exactly as long as its template.
void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::string out = formatTemplate(c.tmpl, c.values);
        EXPECT_EQ(out, c.expected) << "template \"" << c.tmpl << "\"";
        // The length check catches a formatter and an expected row that are wrong in the same way,
        // such as one blank short in both. Overflowing rows are left out because they are longer:
        // "###" with 1234 gives the five characters %1234.
        if (c.expected.find('%') == std::string::npos) {
            EXPECT_EQ(out.size(), c.tmpl.size()) << "template \"" << c.tmpl << "\"";
        }
    }
}

// The direction of rounding must be decided on the float's full binary value. Going through the
// short decimal text would make 1.005f a half and print 1.01, and rounding halves to even would
// print 2.12 for 2.125.
TEST(TemplateNumericField, RoundsHalfAwayFromZeroOnTheExactValue) {
    expectAll({
        {"##.##", {2.125f}, " 2.13"},    // 2.125 is exact: a true half, away from zero
        {"##.##", {-2.125f}, "-2.13"},
        {"##.#", {12.25f}, "12.3"},      // exact half; to even would give 12.2
        {"###.#", {-12.25f}, "-12.3"},
        {"#.##", {1.005f}, "1.00"},      // 1.005f is 1.00499999523..., below the half
        {"#.##", {2.675f}, "2.67"},      // 2.675f is 2.67499995231...
        {"#.#", {0.05f}, "0.1"},         // 0.05f is 0.05000000074..., above the half
        {"##.#", {-0.05f}, "-0.1"},
        {"###.###", {0.0625f}, "  0.063"},
        {"###", {2.5f}, "  3"},          // a whole-number field rounds the same way
        {"###", {-2.5f}, " -3"},
        {"###", {0.5f}, "  1"},
        {"###", {0.49f}, "  0"},
    });
}

// The sign is settled after rounding: -0.04f becomes 0.0 at one decimal and so loses its minus.
// The zero before the point is printed only where a position is left for it: "##.##" has room,
// ".##" has none, and in "#.##" the minus uses the single one.
TEST(TemplateNumericField, ZeroBeforeThePointAndNoMinusOnZero) {
    expectAll({
        {"##.##", {0.5f}, " 0.50"},
        {".##", {0.5f}, ".50"},          // no digit position before the point
        {"#.##", {-0.5f}, "-.50"},       // the minus takes the only position there
        {"##.#", {-0.04f}, " 0.0"},      // -0.04f rounds to zero: printed without sign
        {"###", {-0.4f}, "  0"},
        {"###.#", {-0.0f}, "  0.0"},
    });
}

// Width is judged on the rounded text with its minus. 999.95f has three digits before the point
// but rounds to 1000.0, six characters for the five of "###.#", so it is marked. No digit is
// dropped; the row grows instead.
TEST(TemplateNumericField, TooWideIsPrintedInFullAfterPercent) {
    expectAll({
        {"###", {1234L}, "%1234"},
        {"###", {1234.0f}, "%1234"},
        {"##", {-9L}, "-9"},
        {"##", {-10L}, "%-10"},          // minus and two digits in two positions
        {"##.#", {-123.25f}, "%-123.3"},
        {"##.#", {-123.45f}, "%-123.4"},  // -123.45f is -123.44999694...
        {"###.#", {99.95f}, " 99.9"},    // 99.95f is 99.94999694..., stays in the field
        {"###.#", {999.95f}, "%1000.0"},  // 999.95f is 999.95001220...: the carry overflows
        {"##########", {-123456789.0f}, "-123456792"},  // nearest float; fills the field
        {"##########", {1e10f}, "%10000000000"},
    });
}

// An integer in a field with decimals gets zeros there, so 12 in "####.##" becomes 12.00,
// right-aligned in seven positions. A lone 0 still prints its digit in "#".
TEST(TemplateNumericField, IntegerValueTakesTheFieldsDecimals) {
    expectAll({
        {"####.##", {12L}, "  12.00"},
        {"###", {-7L}, " -7"},
        {"#", {0L}, "0"},
    });
}

// A text field runs from one backslash to the next, and both count in its width. Text that is too
// long is cut without a mark, unlike a number: ABCDEF in four positions leaves ABCD.
TEST(TemplateTextField, LeftAlignedPaddedAndCutToWidth) {
    expectAll({
        {"[\\  \\]", {std::string("AB")}, "[AB  ]"},
        {"[\\  \\]", {std::string("ABCDEF")}, "[ABCD]"},
        {"[\\  \\]", {std::string()}, "[    ]"},
        {"[\\\\]", {std::string("L")}, "[L ]"},   // two backslashes: two wide
        {"[\\\\]", {std::string("LR")}, "[LR]"},
    });
}

// In the second case a 'b' stands between the two backslashes, so they form no text field; were
// they taken as one, the empty value list would make the call throw. In "##." the point is printed
// but brings no decimals, so 3.6 is rounded to 4.
TEST(TemplateLiterals, EveryOtherCharacterIsPrintedUnchanged) {
    expectAll({
        {"No. ##", {7L}, "No.  7"},      // a point not before '#' is text
        {"a\\b \\", {}, "a\\b \\"},       // a backslash with no closing one is text
        {"SHEAR=##", {5L}, "SHEAR= 5"},
        {"##.", {3.6f}, " 4."},          // the point belongs to the field: no decimals
        {"", {}, ""},
    });
}

// Values must match the fields in kind and in number, with neither too few nor too many.
// EXPECT_THROW also passes for classes derived from std::logic_error.
TEST(TemplateFaults, WrongKindOrCountOfValuesIsAProgramFault) {
    EXPECT_THROW(formatTemplate("###", {std::string("X")}), std::logic_error);
    EXPECT_THROW(formatTemplate("\\ \\", {1.0f}), std::logic_error);
    EXPECT_THROW(formatTemplate("\\ \\", {1L}), std::logic_error);
    EXPECT_THROW(formatTemplate("## ##", {1L}), std::logic_error);
    EXPECT_THROW(formatTemplate("##", {1L, 2L}), std::logic_error);
    EXPECT_THROW(formatTemplate("text", {1L}), std::logic_error);
    // Kind and count are right here; it is the twenty decimal positions that are refused.
    EXPECT_THROW(formatTemplate("#." + std::string(20, '#'), {1.0f}), std::logic_error);
}

// Program A's templates, written out as the programs set them.
const std::string kJointRow = "                         ###     ####.## ";
const std::string kBeamRow = "        ###       ###        ###      ###.###      ####.##";
const std::string kGeneratedRow = "             ###      ###       ###      ###.##      ##.##";
const std::string kRigidSupportRow = "                     ###";
const std::string kSupportRow = "                               ###";
// The ten-position field has no point, so its float is rounded to a whole number: 2.5f prints as 3
// after nine blanks.
const std::string kSpringSupportRow = "                     ###                   ##########";
const std::string kInertiaGroupRow = "           ###               ###              ###.###";
const std::string kReactionRow =
    "     ##     ####.#    #####.#       ###.#          #####.#       ###.#";
// Four backslashes in the source are two in the template, a text field two wide. It stands inside
// the five-blank gap of kReactionRow, so the later columns of both rows are in the same places.
const std::string kShearRow =
    "     ## \\\\  ####.#    #####.#       ###.#          #####.#       ###.#";
// The S is literal text and takes no value, so this row needs seven values, as kJointMomentRow
// does.
const std::string kSupportMomentRow =
    "    ## S   ##   ###.#     #####.#     ###.#         #####.#        ###.#";
const std::string kJointMomentRow =
    "    ##     ##   ###.#     #####.#     ###.#         #####.#        ###.#";
// This row has a single integer field, under the second one of the two rows above, and so takes
// six values instead of seven.
const std::string kPointMomentRow =
    "           ##   ###.#     #####.#     ###.#         #####.#        ###.#";
const std::string kHingeRow = "       ###                       #.### ";
const std::string kAxleLoad = "   ###.##  ";
const std::string kFirstSpacing = "        ###.##";
const std::string kNextSpacing = "     ###.##";

// Pins the column widths: a blank lost or added while editing a template shows here directly. The
// lengths can be counted from the parts, as for kJointRow: 25 blanks, 3 positions, 5 blanks, 7
// positions and a last blank make 41.
TEST(ProgramATemplates, HaveTheirStatedLengths) {
    struct Length {
        const std::string& tmpl;
        std::size_t length;
    };
    const Length lengths[] = {
        {kJointRow, 41},         {kBeamRow, 58},          {kGeneratedRow, 58},
        {kRigidSupportRow, 24},  {kSupportRow, 34},       {kSpringSupportRow, 53},
        {kInertiaGroupRow, 53},  {kReactionRow, 70},      {kShearRow, 70},
        {kSupportMomentRow, 72}, {kJointMomentRow, 72},   {kPointMomentRow, 72},
        {kHingeRow, 39},
    };
    for (const Length& l : lengths) EXPECT_EQ(l.tmpl.size(), l.length) << l.tmpl;
}

// An overflow shifts what follows to the right while the gaps keep their size: 12.5f in the
// "#.###" of kHingeRow gives %12.500, seven characters for five, and the row becomes 41 long
// instead of 39.
TEST(ProgramATemplates, InputEchoRows) {
    expectAll({
        {kJointRow, {1L, 0.0f}, sp(25) + "  1" + sp(5) + "   0.00" + " "},
        // 15.24f is 15.23999977...: the third decimal rounds up
        {kJointRow, {12L, 15.24f}, sp(25) + " 12" + sp(5) + "  15.24" + " "},
        // -12.345f is -12.34500026..., just past the half
        {kJointRow, {123L, -12.345f}, sp(25) + "123" + sp(5) + " -12.35" + " "},
        // -1523.7f is -1523.69995...: -1523.70 needs five positions before the point
        {kJointRow, {1000L, -1523.7f}, sp(25) + "%1000" + sp(5) + "%-1523.70" + " "},

        {kBeamRow, {3L, 3L, 4L, 0.0625f, 1.005f},
         sp(8) + "  3" + sp(7) + "  3" + sp(8) + "  4" + sp(6) + "  0.063" + sp(6) + "   1.00"},
        {kBeamRow, {10L, 10L, 11L, -1.5f, -2.675f},
         sp(8) + " 10" + sp(7) + " 10" + sp(8) + " 11" + sp(6) + " -1.500" + sp(6) + "  -2.67"},
        {kBeamRow, {1L, 1L, 2L, 1234.5f, 10000.0f},
         sp(8) + "  1" + sp(7) + "  1" + sp(8) + "  2" + sp(6) + "%1234.500" + sp(6) + "%10000.00"},

        {kGeneratedRow, {2L, 5L, 9L, 12.25f, 0.5f},
         sp(13) + "  2" + sp(6) + "  5" + sp(7) + "  9" + sp(6) + " 12.25" + sp(6) + " 0.50"},
        // -99.995f is -99.99500274...: rounds to -100.00, too wide;
        // -9.995f is -9.99499988...: rounds to -9.99
        {kGeneratedRow, {1L, 1L, 1L, -99.995f, -9.995f},
         sp(13) + "  1" + sp(6) + "  1" + sp(7) + "  1" + sp(6) + "%-100.00" + sp(6) + "-9.99"},
        {kGeneratedRow, {4L, 6L, 8L, 1000.0f, -10.0f},
         sp(13) + "  4" + sp(6) + "  6" + sp(7) + "  8" + sp(6) + "%1000.00" + sp(6) + "%-10.00"},

        {kRigidSupportRow, {7L}, sp(21) + "  7"},
        {kRigidSupportRow, {1234L}, sp(21) + "%1234"},
        {kSupportRow, {12L}, sp(31) + " 12"},
        {kSupportRow, {-5L}, sp(31) + " -5"},

        {kSpringSupportRow, {4L, 125000.0f}, sp(21) + "  4" + sp(19) + "    125000"},
        {kSpringSupportRow, {5L, 2.5f}, sp(21) + "  5" + sp(19) + sp(9) + "3"},
        {kSpringSupportRow, {6L, -123456789.0f}, sp(21) + "  6" + sp(19) + "-123456792"},
        {kSpringSupportRow, {7L, 1e10f}, sp(21) + "  7" + sp(19) + "%10000000000"},

        {kInertiaGroupRow, {1L, 4L, 0.125f}, sp(11) + "  1" + sp(15) + "  4" + sp(14) + "  0.125"},
        // 2.0005f is 2.00049996...: below the half
        {kInertiaGroupRow, {5L, 9L, 2.0005f}, sp(11) + "  5" + sp(15) + "  9" + sp(14) + "  2.000"},
        {kInertiaGroupRow, {10L, 12L, -1.0005f}, sp(11) + " 10" + sp(15) + " 12" + sp(14) + " -1.000"},
        {kInertiaGroupRow, {1L, 2L, 1000.0f}, sp(11) + "  1" + sp(15) + "  2" + sp(14) + "%1000.000"},

        {kHingeRow, {2L, 0.5f}, sp(7) + "  2" + sp(23) + "0.500" + " "},
        // 0.0005f is 0.00050000002...: above the half
        {kHingeRow, {3L, 0.0005f}, sp(7) + "  3" + sp(23) + "0.001" + " "},
        // 0.3335f is 0.33349999785...: below the half
        {kHingeRow, {4L, 0.3335f}, sp(7) + "  4" + sp(23) + "0.333" + " "},
        {kHingeRow, {1L, 12.5f}, sp(7) + "  1" + sp(23) + "%12.500" + " "},
    });
}

// Several fields of one row can overflow independently. In the second case %100, %-10000.0 and
// %1000.0 each take two characters more than their fields, so the row has 76 characters instead of
// 70, while the numbers between them are still padded to their own widths.
TEST(ProgramATemplates, TruckEnvelopeRows) {
    expectAll({
        // 30.48f is 30.47999954... -> 30.5; 6.096f is 6.09600019... -> 6.1;
        // -32.55f is -32.54999923... -> -32.5
        {kReactionRow, {2L, 30.48f, 145.8f, 6.096f, -32.55f, 3.048f},
         sp(5) + " 2" + sp(5) + "  30.5" + sp(4) + "  145.8" + sp(7) + "  6.1" + sp(10) + "  -32.5" +
             sp(7) + "  3.0"},
        // 1234.55f is 1234.55004... -> 1234.6 fills the field; -9999.95f is
        // -9999.95019... -> -10000.0, too wide
        {kReactionRow, {100L, 1234.55f, -9999.95f, -12.25f, 0.0f, 1000.0f},
         sp(5) + "%100" + sp(5) + "1234.6" + sp(4) + "%-10000.0" + sp(7) + "-12.3" + sp(10) +
             "    0.0" + sp(7) + "%1000.0"},

        {kShearRow, {3L, std::string("L"), 15.24f, 250.25f, 12.8f, -0.04f, 0.0f},
         sp(5) + " 3" + " " + "L " + sp(2) + "  15.2" + sp(4) + "  250.3" + sp(7) + " 12.8" + sp(10) +
             "    0.0" + sp(7) + "  0.0"},
        {kShearRow, {1L, std::string(" "), 0.0f, 12.0f, 0.0f, -250.25f, -3.048f},
         sp(5) + " 1" + " " + "  " + sp(2) + "   0.0" + sp(4) + "   12.0" + sp(7) + "  0.0" + sp(10) +
             " -250.3" + sp(7) + " -3.0"},

        // -1234.45f is -1234.44995... -> -1234.4, exactly the field's width
        {kSupportMomentRow, {1L, 1L, 0.0f, 0.0f, 0.0f, -1234.45f, 6.4008f},
         sp(4) + " 1" + " S" + sp(3) + " 1" + sp(3) + "  0.0" + sp(5) + "    0.0" + sp(5) + "  0.0" +
             sp(9) + "-1234.4" + sp(8) + "  6.4"},
        // 123.45f is 123.44999694... -> 123.4; 123456.75 is exact -> 123456.8;
        // -12.35f is -12.35000038... -> -12.4
        {kSupportMomentRow, {12L, 100L, 123.45f, 123456.75f, -0.05f, -12.35f, 999.95f},
         sp(4) + "12" + " S" + sp(3) + "%100" + sp(3) + "123.4" + sp(5) + "%123456.8" + sp(5) +
             " -0.1" + sp(9) + "  -12.4" + sp(8) + "%1000.0"},

        // 10.05f is 10.05000019... -> 10.1; 4.35f is 4.34999990... -> 4.3
        {kJointMomentRow, {5L, 9L, 10.05f, 4.35f, 12.25f, -0.04f, 0.0f},
         sp(4) + " 5" + sp(5) + " 9" + sp(3) + " 10.1" + sp(5) + "    4.3" + sp(5) + " 12.3" +
             sp(9) + "    0.0" + sp(8) + "  0.0"},

        {kPointMomentRow, {10L, 2.5f, 812.25f, -3.75f, -812.25f, 99.95f},
         sp(11) + "10" + sp(3) + "  2.5" + sp(5) + "  812.3" + sp(5) + " -3.8" + sp(9) + " -812.3" +
             sp(8) + " 99.9"},
    });
}

// The two spacing templates have the same field and differ in the blanks before it, eight or five.
// The blanks after kAxleLoad's field are printed too, also behind an overflowing number.
TEST(ProgramATemplates, TruckLoadAndSpacingLines) {
    expectAll({
        {kAxleLoad, {145.0f}, "   145.00  "},
        {kAxleLoad, {-35.5f}, "   -35.50  "},
        {kAxleLoad, {1234.5f}, "   %1234.50  "},
        // 4.265f is 4.26499986...: below the half
        {kFirstSpacing, {4.265f}, sp(8) + "  4.26"},
        // 9.145f is 9.14500045...: above the half
        {kNextSpacing, {9.145f}, sp(5) + "  9.15"},
        {kNextSpacing, {0.005f}, sp(5) + "  0.00"},   // 0.00499999988...
        {kNextSpacing, {-0.015f}, sp(5) + " -0.01"},  // -0.01499999966...
    });
}

// Literal text may touch a field: -412.13 fills its seven positions right after the '='. The point
// in "No." stays text in the same template in which the point of "####.#" sets the decimals.
TEST(OtherProgramTemplates, LiteralTextAroundFields) {
    expectAll({
        {"         ^^^^ JOINT No. ## ^^^^", {3L}, "         ^^^^ JOINT No.  3 ^^^^"},
        {"         LEFT SIDE SHEAR=####.##", {-412.125f}, "         LEFT SIDE SHEAR=-412.13"},
        // 1234.56f is 1234.56005...
        {"        JOINT No. ##  REACTION =####.#", {12L, 1234.56f},
         "        JOINT No. 12  REACTION =1234.6"},
        {"          ON LEFT SPAN (m):###.#", {7.62f}, "          ON LEFT SPAN (m):  7.6"},
        // -0.00005f is -0.0000499999987...: zero at four decimals, no sign
        {"                ###        ###.##     ##.####", {3L, -0.015f, -0.00005f},
         sp(16) + "  3" + sp(8) + " -0.01" + sp(5) + " 0.0000"},
        {"        ###       ###        ###    #######.#      ####.##", {1L, 1L, 2L, 0.0625f, 12.5f},
         sp(8) + "  1" + sp(7) + "  1" + sp(8) + "  2" + sp(4) + sp(6) + "0.1" + sp(6) + "  12.50"},
        // -1234.565f is -1234.56494...
        {" ########.## ", {-1234.565f}, " " + sp(3) + "-1234.56" + " "},
    });
}

}  // namespace
}  // namespace bridge
