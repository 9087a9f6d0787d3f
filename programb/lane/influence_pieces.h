#pragma once
// The pieces of an influence line and what lane loading takes from them.
// Between two joints (and a member's hinge, and a quantity's own point) a
// quantity under a unit load at d is a cubic in d: the member's fixed-end
// actions are cubic in d and every displacement, end force and reaction is
// linear in them. Each piece is fitted through its ordinates at the
// stretch's ends and thirds, and its extremes, its zeros and its areas of
// either sign are the cubic's. Internal to lane loading's point envelopes
// (lane_point_envelopes.cpp); units are the caller's (ft along the bridge).

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace bridge {

// An ordinate this small against the largest of its line (or of one piece
// of it) is round-off (a load on a rigid support moves nothing): it counts
// as 0.
template <class Real>
inline constexpr Real kRoundOff = Real(1e-5);

template <class Real>
bool beyondRoundOff(Real ordinate, Real largestMagnitude) {
    return std::fabs(ordinate) > kRoundOff<Real> * largestMagnitude;
}

// One piece of an influence line, fitted through its ordinates at the
// stretch's ends and thirds: in u = 0..3 from its start, x = start + u *
// step, p(u) = c0 + c1 u + c2 u^2 + c3 u^3 (Newton's forward differences).
template <class Real>
struct PieceCubic {
    Real c0 = Real(0), c1 = Real(0), c2 = Real(0), c3 = Real(0);
    Real start = Real(0);  // ft along the bridge
    Real step = Real(0);   // a third of the stretch

    Real at(Real u) const { return c0 + u * (c1 + u * (c2 + u * c3)); }
    // The integral over x from u0 to u1.
    Real area(Real u0, Real u1) const {
        const auto primitive = [this](Real u) {
            return u * (c0 + u * (c1 / Real(2) + u * (c2 / Real(3) + u * c3 / Real(4))));
        };
        return (primitive(u1) - primitive(u0)) * step;
    }
};

template <class Real>
PieceCubic<Real> throughFourOrdinates(const Real (&y)[4], Real start, Real length) {
    const Real d1 = y[1] - y[0];
    const Real d2 = y[2] - Real(2) * y[1] + y[0];
    const Real d3 = y[3] - Real(3) * y[2] + Real(3) * y[1] - y[0];
    PieceCubic<Real> p;
    p.c0 = y[0];
    p.c1 = d1 - d2 / Real(2) + d3 / Real(3);
    p.c2 = d2 / Real(2) - d3 / Real(2);
    p.c3 = d3 / Real(6);
    p.start = start;
    p.step = length / Real(3);
    return p;
}

// One quantity's influence line as the pieces come in, left to right, and
// what the lane loading takes from it.
template <class Real>
struct InfluenceSum {
    Real positiveArea = Real(0);  // ft x ordinate
    Real negativeArea = Real(0);
    Real largest = Real(0);       // the largest positive ordinate, and where (ft)
    Real largestX = std::numeric_limits<Real>::quiet_NaN();
    Real smallest = Real(0);      // the smallest negative one
    Real smallestX = std::numeric_limits<Real>::quiet_NaN();
};

// A crossing of zero between u0 and u1, where the piece is monotonic and
// strictly of the other sign at either end.
template <class Real>
Real crossingOf(const PieceCubic<Real>& p, Real u0, Real u1) {
    const bool risesThere = p.at(u0) < Real(0);
    for (int i = 0; i < 60 && u1 - u0 > Real(0); ++i) {
        const Real middle = (u0 + u1) / Real(2);
        if (middle <= u0 || middle >= u1) break;
        ((p.at(middle) < Real(0)) == risesThere ? u0 : u1) = middle;
    }
    return (u0 + u1) / Real(2);
}

// Where p'(u) = c1 + 2 c2 u + 3 c3 u^2 is 0 inside (0, 3), in order; most
// pieces have no such place, found without a root.
template <class Real>
int turningPoints(const PieceCubic<Real>& p, Real (&at)[2]) {
    const Real a = Real(3) * p.c3;
    const Real b = Real(2) * p.c2;
    const Real c = p.c1;
    const Real atStart = c;
    const Real atEnd = c + Real(3) * (b + Real(3) * a);
    const bool oneBetween = (atStart < Real(0)) != (atEnd < Real(0));
    if (!oneBetween) {
        // Two turning points or none: the slope's own extreme must lie inside
        // and have the other sign.
        if (a == Real(0)) return 0;
        const Real vertex = -b / (Real(2) * a);
        if (!(vertex > Real(0) && vertex < Real(3))) return 0;
        const Real slope = c + vertex * (b + vertex * a);
        if ((slope < Real(0)) == (atStart < Real(0)) || slope == Real(0)) return 0;
    }
    int count = 0;
    if (a == Real(0)) {
        at[count++] = -c / b;
    } else {
        const Real r = std::sqrt(std::max(b * b - Real(4) * a * c, Real(0)));
        Real u0 = (-b - r) / (Real(2) * a);
        Real u1 = (-b + r) / (Real(2) * a);
        if (u0 > u1) std::swap(u0, u1);
        if (u0 > Real(0) && u0 < Real(3)) at[count++] = u0;
        if (u1 > Real(0) && u1 < Real(3)) at[count++] = u1;
    }
    return count;
}

// The piece joins its line: its extremes (at its ends or where it turns) and
// its areas of each sign, split where it crosses zero. `y` are its
// ordinates at the four nodes it was fitted through.
template <class Real>
void addPiece(InfluenceSum<Real>& q, const PieceCubic<Real>& p, const Real (&y)[4]) {
    Real turning[2];
    const int turns = turningPoints(p, turning);
    if (turns == 0) {
        // Monotonic: its extremes at its ends, a crossing only between them.
        const Real x0 = p.start;
        const Real x3 = p.start + Real(3) * p.step;
        if (y[0] > q.largest) {
            q.largest = y[0];
            q.largestX = x0;
        }
        if (y[3] > q.largest) {
            q.largest = y[3];
            q.largestX = x3;
        }
        if (y[0] < q.smallest) {
            q.smallest = y[0];
            q.smallestX = x0;
        }
        if (y[3] < q.smallest) {
            q.smallest = y[3];
            q.smallestX = x3;
        }
        const Real largest = std::max(std::fabs(y[0]), std::fabs(y[3]));
        const auto add = [&q](Real area) { (area > Real(0) ? q.positiveArea : q.negativeArea) += area; };
        if (beyondRoundOff(y[0], largest) && beyondRoundOff(y[3], largest) && (y[0] < Real(0)) != (y[3] < Real(0))) {
            const Real zero = crossingOf(p, Real(0), Real(3));
            add(p.area(Real(0), zero));
            add(p.area(zero, Real(3)));
        } else {
            // Simpson's three-eighths rule, exact for a cubic.
            add(Real(3) * p.step / Real(8) * (y[0] + Real(3) * (y[1] + y[2]) + y[3]));
        }
        return;
    }
    Real breaks[4] = {Real(0)};
    Real values[4] = {y[0]};
    int count = 1;
    for (int i = 0; i < turns; ++i) {
        breaks[count] = turning[i];
        values[count++] = p.at(turning[i]);
    }
    breaks[count] = Real(3);
    values[count++] = y[3];
    Real largest = Real(0);
    for (int i = 0; i < count; ++i) {
        largest = std::max(largest, std::fabs(values[i]));
        if (values[i] > q.largest) {
            q.largest = values[i];
            q.largestX = p.start + breaks[i] * p.step;
        }
        if (values[i] < q.smallest) {
            q.smallest = values[i];
            q.smallestX = p.start + breaks[i] * p.step;
        }
    }
    const auto add = [&q](Real area) { (area > Real(0) ? q.positiveArea : q.negativeArea) += area; };
    bool crosses = false;
    for (int i = 0; i + 1 < count; ++i) {
        crosses = crosses || (beyondRoundOff(values[i], largest) && beyondRoundOff(values[i + 1], largest) &&
                              (values[i] < Real(0)) != (values[i + 1] < Real(0)));
    }
    if (!crosses) {
        // Simpson's three-eighths rule, exact for a cubic.
        add(Real(3) * p.step / Real(8) * (y[0] + Real(3) * (y[1] + y[2]) + y[3]));
        return;
    }
    for (int i = 0; i + 1 < count; ++i) {
        const Real u0 = breaks[i];
        const Real u1 = breaks[i + 1];
        if (beyondRoundOff(values[i], largest) && beyondRoundOff(values[i + 1], largest) &&
            (values[i] < Real(0)) != (values[i + 1] < Real(0))) {
            const Real zero = crossingOf(p, u0, u1);
            add(p.area(u0, zero));
            add(p.area(zero, u1));
        } else {
            add(p.area(u0, u1));
        }
    }
}

// The lane loading's rule on one influence line: W over the stretches of
// the sign, P at the largest ordinate of that sign (none: no P).
template <class Real>
struct LaneExtremes {
    Real max = Real(0);
    Real maxX = std::numeric_limits<Real>::quiet_NaN();
    Real min = Real(0);
    Real minX = std::numeric_limits<Real>::quiet_NaN();
};

template <class Real>
LaneExtremes<Real> laneExtremes(const InfluenceSum<Real>& q, Real w, Real p) {
    const Real largest = std::max(q.largest, -q.smallest);
    LaneExtremes<Real> e{w * q.positiveArea, q.largestX, w * q.negativeArea, q.smallestX};
    if (beyondRoundOff(q.largest, largest)) {
        e.max += p * q.largest;
    } else {
        e.maxX = std::numeric_limits<Real>::quiet_NaN();
    }
    if (beyondRoundOff(q.smallest, largest)) {
        e.min += p * q.smallest;
    } else {
        e.minX = std::numeric_limits<Real>::quiet_NaN();
    }
    return e;
}

}  // namespace bridge
