#pragma once
// Four reals side by side, for a loop whose four sums or comparisons are
// independent of one another: each lane is rounded exactly as the scalar
// operation on its own values would be (no reassociation, and no fused
// multiply-add under -ffp-contract=off), so the bits are those of four
// scalar loops, in about a quarter of the instructions. Built on the vector
// extension of GCC and Clang.

#include <cstdint>
#include <cstring>

#include "common/table.h"

namespace bridge {

inline constexpr int kSimdLaneCount = 4;

template <class Real>
struct SimdLaneType {
    typedef Real type __attribute__((vector_size(kSimdLaneCount * sizeof(Real))));
};

template <class Real>
using SimdLanes = typename SimdLaneType<Real>::type;

// What a comparison of two lane vectors gives: all bits set in a lane where
// it holds, none where it does not. A selection `mask ? a : b` copies the
// bits of a or b lane by lane, without arithmetic.
template <class Real>
using SimdLaneMask = decltype(SimdLanes<Real>{} < SimdLanes<Real>{});

// Lanes 1..4 from elements first..first + 3 of a view. (The lanes go by
// reference: a vector of four doubles passed by value would depend on the
// AVX calling convention.)
template <class Real>
void loadSimdLanes(SimdLanes<Real>& lanes, const TableView<const Real>& view, int first) {
    const Real& last = view(first + 3);  // checks the last lane where the view checks
    static_cast<void>(last);
    std::memcpy(&lanes, &view(first), sizeof lanes);
}

// Every lane `value`, as it is (no arithmetic that could turn a -0 into +0).
template <class Real>
void splatSimdLanes(SimdLanes<Real>& lanes, Real value) {
    static_assert(kSimdLaneCount == 4);
    lanes = SimdLanes<Real>{value, value, value, value};
}

// The lanes into elements first..first + 3 of a view.
template <class Real>
void storeSimdLanes(const TableView<Real>& view, int first, const SimdLanes<Real>& lanes) {
    const Real& last = view(first + 3);
    static_cast<void>(last);
    std::memcpy(&view(first), &lanes, sizeof lanes);
}

// Whether any lane of a comparison held.
template <class Mask>
bool anySimdLane(const Mask& mask) {
#if defined(__SSE__)
    if constexpr (sizeof(Mask) == 16 && sizeof(mask[0]) == 4) {
        typedef float Floats __attribute__((vector_size(16)));
        return __builtin_ia32_movmskps((Floats)mask) != 0;  // the sign bit of each lane
    }
#endif
    std::uint64_t halves[sizeof(Mask) / sizeof(std::uint64_t)];
    std::memcpy(halves, &mask, sizeof halves);
    std::uint64_t any = 0;
    for (const std::uint64_t half : halves) any |= half;
    return any != 0;
}

}  // namespace bridge
