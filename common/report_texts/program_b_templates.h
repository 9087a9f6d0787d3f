#pragma once
// Program B's fixed report templates ('#' digit position, '.' decimal point;
// the leading blanks are part of them) and its printer set-up sequences.

#include <string>

namespace bridge {

inline const std::string fmtLaneLoads = "                ##.##                  ###.#";
inline const std::string fmtLaneSpanMoment = "             ##            ###.#               #####.#";
inline const std::string fmtLaneNegativeMoment = "        NEGATIVE MOMENT   ######.#";
inline const std::string fmtLaneLeftShear = "         LEFT SIDE SHEAR=####.##";
inline const std::string fmtLaneRightShear = "        RIGHT SIDE SHEAR=####.##";
inline const std::string fmtLaneJointBanner = "         ^^^^ JOINT No. ## ^^^^";
inline const std::string fmtLaneNodalMoments =
    "                ###       #######.#               #######.#";
inline const std::string fmtDeadConcLoad =
    "                           ###        ###.#            ###.##";
inline const std::string fmtDeadUniformLoad =
    "                  ###       ###.##                  ###.##       ###.##";
inline const std::string fmtDeadJointLoad = "           ###               ###             #######.#";
inline const std::string fmtPrestressRow =
    "      ##            #####.#              #####.#              #####.#";
inline const std::string fmtDisplacementRow = "                ###        ###.##     ##.####";

// Member end force and reaction rows are built from these pieces.
inline const std::string fmtMemberNumber = "###";
inline const std::string fmtMemberJoint = "  ###";
inline const std::string fmtMemberForce = " ########.## ";
inline const std::string fmtReaction = "     #####.##";

// ESC t 1 selects the graphic character table and ESC 6 makes codes 128 to
// 159 printable, so that the code page 437 marks of the reports print.
inline const std::string kSelectGraphicTable = "\x1b" "t1";
inline const std::string kPrintUpperControlCodes = "\x1b" "6";

}  // namespace bridge
