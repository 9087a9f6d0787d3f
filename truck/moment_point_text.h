#pragma once
// A moment point's place as a row of the results file's truck tables
// writes it: "point", "joint" (null at an intermediate point) and "x".

#include "common/json_text.h"

namespace bridge {

inline void writeMomentPointPlace(JsonText& out, int point, int joint, float x) {
    out.key("point");
    out.integer(point);
    out.key("joint");
    if (joint == 0) {
        out.null();
    } else {
        out.integer(joint);
    }
    out.key("x");
    out.real(x);
}

}  // namespace bridge
