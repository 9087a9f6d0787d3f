/*
 * Gives rows of program A's report their layout as constant pictures. The marks set aside a
 * number's width and decimals: ####.# is four positions, the point and one decimal, six characters
 * in all, so changing a blank or a mark shifts what follows it.
 */
#pragma once
// Program A's fixed report templates ('#' digit position, '.' decimal point,
// a backslash pair a text field); the leading blanks are part of them.

#include <string>

namespace bridge {

inline const std::string fmtJointRow = "                         ###     ####.## ";
inline const std::string fmtBeamRow = "        ###       ###        ###      ###.###      ####.##";
inline const std::string fmtGeneratedRow = "             ###      ###       ###      ###.##      ##.##";
inline const std::string fmtRigidSupportRow = "                     ###";
inline const std::string fmtSupportRow = "                               ###";
inline const std::string fmtSpringSupportRow = "                     ###                   ##########";
inline const std::string fmtInertiaGroupRow = "           ###               ###              ###.###";
inline const std::string fmtHingeRow = "       ###                       #.### ";
inline const std::string fmtReactionRow =
    "     ##     ####.#    #####.#       ###.#          #####.#       ###.#";
// Each doubled backslash is one character in the string, so the text field is two wide and the
// numbers keep fmtReactionRow's columns.
inline const std::string fmtShearRow =
    "     ## \\\\  ####.#    #####.#       ###.#          #####.#       ###.#";
// This row and the next two agree from the second ## onward.
inline const std::string fmtSupportMomentRow =
    "    ## S   ##   ###.#     #####.#     ###.#         #####.#        ###.#";
inline const std::string fmtJointMomentRow =
    "    ##     ##   ###.#     #####.#     ###.#         #####.#        ###.#";
inline const std::string fmtPointMomentRow =
    "           ##   ###.#     #####.#     ###.#         #####.#        ###.#";

}  // namespace bridge
