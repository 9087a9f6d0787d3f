#pragma once
// The spans, joints and member positions of the bridge as lane loading
// measures them, in feet from program A's model.
//
// Span s runs from joint spanJoints(s, 1) to spanJoints(s, 2); its members
// are the first joint's number up to the last joint's number - 1. Boundary
// b (1 .. spanCount + 1) is the left end of span b; boundary spanCount + 1
// is the right end of the last span. Positions in a span are measured from
// its left end.

#include "common/table.h"
#include "model/bridge_model.h"
#include "model/members_file.h"

namespace bridge {

template <class Real>
struct LaneSpan {
    int firstJoint = 0;
    int lastJoint = 0;
    Real leftX = Real(0);   // jointX of the first joint, ft
    Real length = Real(0);  // ft
    int wholeFeet = 0;      // the integer part of the length

    int firstMember() const { return firstJoint; }
    int lastMember() const { return lastJoint - 1; }
    int interiorJointCount() const { return lastJoint - firstJoint - 1; }
};

// Worked out once from the model; every lane table is sized from it.
template <class Real>
class LaneGeometry {
public:
    LaneGeometry(const BridgeModel& model, const MembersFile& members);

    int spanCount() const { return spans_.size(); }
    int jointCount() const { return jointX_.size(); }
    const LaneSpan<Real>& span(int s) const { return spans_(s); }
    Real jointX(int joint) const { return jointX_(joint); }
    // The length field of the member's record, as the engine loads it.
    Real memberLength(int member) const { return memberLength_(member); }
    // Joint 1 for boundary 1, else the last joint of span b - 1.
    int boundaryJoint(int b) const { return b == 1 ? 1 : spans_(b - 1).lastJoint; }

    // 1 + the largest whole feet of a span (the first of equal maxima).
    int longestSpanFeet() const { return longestSpanFeet_; }
    int mostInteriorJoints() const { return mostInteriorJoints_; }
    int mostSpanMembers() const { return mostInteriorJoints_ + 1; }

private:
    Table1<LaneSpan<Real>> spans_;
    Table1<Real> jointX_;
    Table1<Real> memberLength_;
    int longestSpanFeet_ = 1;
    int mostInteriorJoints_ = 0;
};

// Where a concentrated load stands: a member and the distance from its start.
template <class Real>
struct MemberPlace {
    int member = 0;
    Real distance = Real(0);
};

// The member pointer of a load stepping to the right along one span. It is
// advanced past every joint the load has passed, however short the
// members, and never leaves its span: a load exactly on a joint stays at
// the end of the member to its left, and a load at or beyond the span's
// last joint stands at the end of the span's last member.
template <class Real>
class MemberPointer {
public:
    MemberPointer(const LaneGeometry<Real>& geometry, int span, int startMember);
    // The place of a load at x (ft, along the bridge), x not decreasing.
    MemberPlace<Real> placeAt(Real x);

private:
    const LaneGeometry<Real>& geometry_;
    int member_;
    int lastMember_;
    Real lastJointX_;
};

// The place of a load a ft from the left end of span s: on the first member
// whose running total of lengths is not less than a (so a load on a joint
// goes on the member to its left), at a - (running total - its length). A
// position beyond the span's end stands at the end of its last member.
template <class Real>
MemberPlace<Real> placeInSpan(const LaneGeometry<Real>& geometry, int span, Real a);

// The first member of span s whose running total of lengths is greater
// than a: where a load moving right from a starts (the last member when
// none is).
template <class Real>
int memberStartingAt(const LaneGeometry<Real>& geometry, int span, Real a);

// The negative region of an interior joint: the part of its span where a
// downward load lowers the joint's positive moment. It touches the right
// support (rightEnd) or the left support (leftEnd) of the span.
enum class RegionSide { none, rightEnd, leftEnd };

template <class Real>
struct NegativeRegion {
    RegionSide side = RegionSide::none;
    Real crossing = Real(0);  // the crossing point xc, ft along the bridge
    int crossingJoint = 0;    // the first joint of the span at or beyond xc
    Real gap = Real(0);       // jointX(crossingJoint) - xc
    // The region from the span's left end, ft: a0 .. b0.
    Real start = Real(0);
    Real end = Real(0);
};

// The region of an interior joint of span s from its positive stretch
// (start, end of the stretch from the span's left end). None when the
// stretch starts exactly at 0 and ends within 0.1 ft of the span's end.
template <class Real>
NegativeRegion<Real> negativeRegionOf(const LaneGeometry<Real>& geometry, int span,
                                      Real positiveStart, Real positiveEnd);

}  // namespace bridge
