#pragma once
// The largest live-load deflection of one span, as the design values weigh
// it (design/live_load_deflections.h). The trucks' deflection tables go
// into the results document as finished text, so what the design values
// need of them is kept typed beside the document instead: one entry per
// span, weighed as each truck's table is written (RunResults::
// truckDeflections) and handed to program B with the state
// (model/shared_state.h).

#include <cmath>

namespace bridge {

struct SpanDeflection {
    bool found = false;       // false: no deflection of the span is a number
    float deflection = 0.0f;  // mm, upward positive
    int point = 0;            // the moment point it stands at (from 1)
    int truck = 0;            // the truck's number (from 1); 0 the lane loading
    // m from the left end: the truck's front axle or the lane's knife edge,
    // as its table gives it; NaN where the table has none.
    float position = 0.0f;
};

// The larger magnitude wins; of equal ones the one at the earlier point,
// and at one point the one weighed first. So the candidates of one point
// must come in the order they rank (the trucks in their order, each
// minimum before its maximum, the lane last), while the points may come in
// any order: truck by truck gives the same as point by point.
inline void weighDeflection(SpanDeflection& largest, const SpanDeflection& candidate) {
    if (largest.found) {
        const float now = std::fabs(largest.deflection);
        const float next = std::fabs(candidate.deflection);
        if (!(next > now) && !(next == now && candidate.point < largest.point)) return;
    }
    largest = candidate;
    largest.found = true;
}

}  // namespace bridge
