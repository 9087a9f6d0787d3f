#pragma once
// The fixed lines of a truck's three envelope tables (moments, shears,
// reactions): the bold title at its column, the sign note at its column, the
// column heading and the unit line. Program C's moment table and unit lines
// differ from program A's; the British loading banner opens program C's
// truck.

#include <string>
#include <vector>

#include "common/report_texts/report_marks.h"

namespace bridge {

struct EnvelopeTableHeading {
    int titleColumn = 0;
    std::string title;
    int noteColumn = 0;
    std::string note;
    std::string columns;
    std::string units;
};

struct EnvelopeHeadings {
    EnvelopeTableHeading moments;
    EnvelopeTableHeading shears;
    EnvelopeTableHeading reactions;
};

inline const std::string kMomentTableTitle = "MAXIMUM AND MINIMUM MOMENTS";
inline const std::string kMomentSignNote = "POSITIVE MOMENT MEANS TENSION ON BOTTOM";

inline EnvelopeTableHeading shearTableHeading(std::string units) {
    return {.titleColumn = 23,
            .title = "MAXIMUM AND MINIMUM SHEARS",
            .noteColumn = 17,
            .note = "POSITIVE SHEAR : UP ON LEFT SIDE " + kShearSignMark,
            .columns = "    JT No.  X COORD   MAX SHEAR  pos front axle    MIN SHEAR  pos front axle",
            .units = std::move(units)};
}

inline EnvelopeTableHeading reactionTableHeading(std::string units) {
    return {.titleColumn = 18,
            .title = "MAXIMUM AND MINIMUM VERTICAL REACTIONS",
            .noteColumn = 24,
            .note = "POSITIVE REACTION MEANS UP",
            .columns = "    JT No.  X COORD   MAX VERT R pos front axle    MIN VERT R pos front axle",
            .units = std::move(units)};
}

inline const EnvelopeHeadings kProgramAEnvelopeHeadings{
    .moments = {.titleColumn = 23,
                .title = kMomentTableTitle,
                .noteColumn = 17,
                .note = kMomentSignNote,
                .columns = "   JT No.  LOC     X      MAX MOM   front axle      MIN MOM     front axle",
                .units = "                  (m)      (kN.m)   fr brg left     (kN.m)      fr brg left"},
    .shears = shearTableHeading("              (m)        (kN)    frm brdg left        (kN)    frm brdg left"),
    .reactions =
        reactionTableHeading("              (m)        (kN)    frm brdg left        (kN)    frm brdg left"),
};

inline const EnvelopeHeadings kBritishEnvelopeHeadings{
    .moments = {.titleColumn = 26,
                .title = kMomentTableTitle,
                .noteColumn = 20,
                .note = kMomentSignNote,
                .columns = "   JT No.  LOC     X      MAX MOM  pos front axle   MIN MOM     pos front axle",
                .units = "                  (m)     (kN.m)  frm brdg left     (kN.m)    frm brdg left"},
    .shears = shearTableHeading("              (m)        (kN)    frm brdg left         (kN)    frm brdg left"),
    .reactions =
        reactionTableHeading("              (m)        (kN)    frm brdg left       (kN)     frm brdg left"),
};

// Program C's banner before its truck, from column 5.
inline const std::vector<std::string> kBritishLoadingBanner = {
    std::string(4, ' ') + std::string(70, '/'),
    std::string(4, ' ') + "                LIVE LOAD : a) FULL TRUCK",
    std::string(4, ' ') + "                            b) IMPACT NOT INCLUDED",
    std::string(4, ' ') + std::string(70, '\\'),
};

}  // namespace bridge
