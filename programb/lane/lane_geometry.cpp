/*
 * Builds the span, joint and member-length tables once, then answers from them where a load stands
 * and where an interior joint's negative region lies. MemberPointer finds its member by joint
 * coordinates along the bridge, while placeInSpan and memberStartingAt add up member lengths from
 * the span's left end. Callers must keep these two kinds of position apart.
 */
#include "programb/lane/lane_geometry.h"

#include <algorithm>
#include <cmath>

namespace bridge {

// Joint coordinates are filled first because the spans are measured from them. Member lengths come
// from the member records, not from coordinate differences.
template <class Real>
LaneGeometry<Real>::LaneGeometry(const BridgeModel& model, const MembersFile& members)
    : spans_(model.spanCount), jointX_(model.jointCount), memberLength_(model.memberCount) {
    for (int j = 1; j <= model.jointCount; ++j) jointX_(j) = Real(model.jointX(j));
    for (int m = 1; m <= model.memberCount; ++m) memberLength_(m) = Real(members.read(m).length);
    int longest = 0;
    for (int s = 1; s <= model.spanCount; ++s) {
        LaneSpan<Real>& span = spans_(s);
        span.firstJoint = model.spanJoints(s, 1);
        span.lastJoint = model.spanJoints(s, 2);
        span.leftX = jointX_(span.firstJoint);
        span.length = jointX_(span.lastJoint) - span.leftX;
        // Whole feet, the integer part (coordinates are in feet here).
        span.wholeFeet = static_cast<int>(std::floor(span.length));
        if (span.wholeFeet > longest) longest = span.wholeFeet;
        mostInteriorJoints_ = std::max(mostInteriorJoints_, span.interiorJointCount());
    }
    longestSpanFeet_ = 1 + longest;
}

// The geometry is held by reference and must outlive the pointer. startMember must not lie beyond
// the first load, since the search only moves right.
template <class Real>
MemberPointer<Real>::MemberPointer(const LaneGeometry<Real>& geometry, int span, int startMember)
    : geometry_(geometry),
      member_(startMember),
      lastMember_(geometry.span(span).lastMember()),
      lastJointX_(geometry.jointX(geometry.span(span).lastJoint)) {}

template <class Real>
MemberPlace<Real> MemberPointer<Real>::placeAt(Real x) {
    if (!(x < lastJointX_)) {
        // At or past the span's right support (a whole number of feet can
        // round just beyond it): the end of the span's last member.
        member_ = lastMember_;
        return {member_, geometry_.memberLength(member_)};
    }
    // Member m ends at joint m + 1; a load exactly on that joint stays on m.
    while (member_ < lastMember_ && geometry_.jointX(member_ + 1) < x) ++member_;
    // With joints at 0, 20 and 50, x = 20 gives the first member at 20 and x = 21 the second at 1.
    return {member_, x - geometry_.jointX(member_)};
}

template <class Real>
MemberPlace<Real> placeInSpan(const LaneGeometry<Real>& geometry, int span, Real a) {
    const LaneSpan<Real>& s = geometry.span(span);
    Real total = Real(0);
    for (int m = s.firstMember(); m <= s.lastMember(); ++m) {
        const Real length = geometry.memberLength(m);
        total = total + length;
        // With lengths 20 and 30, a = 35 passes the first member and stops on the second at 35 -
        // (50 - 30) = 15.
        if (!(total < a)) return {m, a - (total - length)};
    }
    return {s.lastMember(), geometry.memberLength(s.lastMember())};
}

template <class Real>
int memberStartingAt(const LaneGeometry<Real>& geometry, int span, Real a) {
    const LaneSpan<Real>& s = geometry.span(span);
    Real total = Real(0);
    for (int m = s.firstMember(); m <= s.lastMember(); ++m) {
        total = total + geometry.memberLength(m);
        // Strictly greater, unlike placeInSpan: with lengths 20 and 30, a = 20 starts on the
        // second member, which the load is about to enter.
        if (total > a) return m;
    }
    return s.lastMember();
}

template <class Real>
NegativeRegion<Real> negativeRegionOf(const LaneGeometry<Real>& geometry, int span,
                                      Real positiveStart, Real positiveEnd) {
    const LaneSpan<Real>& s = geometry.span(span);
    NegativeRegion<Real> region;
    // In a 100 ft span starting at x = 200, a positive stretch 0..70 leaves 70..100 with the
    // crossing at 270; a stretch 30..100 leaves 0..30 with it at 230. When the start is not 0,
    // positiveEnd is not looked at.
    if (positiveStart == Real(0)) {
        if (std::fabs(positiveEnd - s.length) < Real(0.1)) return region;
        region.side = RegionSide::rightEnd;
        region.crossing = s.leftX + positiveEnd;
        region.start = positiveEnd;
        region.end = s.length;
    } else {
        region.side = RegionSide::leftEnd;
        region.crossing = s.leftX + positiveStart;
        region.start = Real(0);
        region.end = positiveStart;
    }
    // The crossing joint is searched within the span (xc lies beyond its
    // first joint): a crossing that round-off puts past the last joint
    // belongs to the last member.
    int c = s.firstJoint + 1;
    while (c < s.lastJoint && geometry.jointX(c) < region.crossing) ++c;
    region.crossingJoint = c;
    // Negative only when the crossing lies past the last joint, where the search stops.
    region.gap = geometry.jointX(c) - region.crossing;
    return region;
}

template class LaneGeometry<float>;
template class LaneGeometry<double>;
template class MemberPointer<float>;
template class MemberPointer<double>;
template MemberPlace<float> placeInSpan(const LaneGeometry<float>&, int, float);
template MemberPlace<double> placeInSpan(const LaneGeometry<double>&, int, double);
template int memberStartingAt(const LaneGeometry<float>&, int, float);
template int memberStartingAt(const LaneGeometry<double>&, int, double);
template NegativeRegion<float> negativeRegionOf(const LaneGeometry<float>&, int, float, float);
template NegativeRegion<double> negativeRegionOf(const LaneGeometry<double>&, int, double, double);

}  // namespace bridge
