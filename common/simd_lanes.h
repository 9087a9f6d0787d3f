#pragma once
// Four reals side by side, for a loop whose four sums or comparisons are
// independent of one another: each lane is rounded exactly as the scalar
// operation on its own values would be (no reassociation, and no fused
// multiply-add under -ffp-contract=off), so the bits are those of four
// scalar loops, in about a quarter of the instructions. Built on the vector
// extension of GCC and Clang.
//
// Eight lanes (WideSimdLanes) serve a loop that is compiled a second time
// for processors with AVX and chosen at run time (wideSimdLanesRun): the
// lanes do the same operations, so the bits do not depend on the choice.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/table.h"

namespace bridge {

inline constexpr int kSimdLaneCount = 4;
inline constexpr int kWideSimdLaneCount = 8;

template <class Real, int kLanes = kSimdLaneCount>
struct SimdLaneType {
    typedef Real type __attribute__((vector_size(kLanes * sizeof(Real))));
};

template <class Real>
using SimdLanes = typename SimdLaneType<Real>::type;
template <class Real>
using WideSimdLanes = typename SimdLaneType<Real, kWideSimdLaneCount>::type;

// The real of a lane vector, and its number of lanes.
template <class Lanes>
using SimdLaneReal = std::remove_cvref_t<decltype(Lanes{}[0])>;
template <class Lanes>
inline constexpr int simdLaneCountOf = static_cast<int>(sizeof(Lanes) / sizeof(SimdLaneReal<Lanes>));

// What a comparison of two lane vectors gives: all bits set in a lane where
// it holds, none where it does not. A selection `mask ? a : b` copies the
// bits of a or b lane by lane, without arithmetic.
template <class Lanes>
using SimdLaneMaskOf = decltype(Lanes{} < Lanes{});
template <class Real>
using SimdLaneMask = SimdLaneMaskOf<SimdLanes<Real>>;

// Lanes 1..n from elements first..first + n - 1 of a view. (The lanes go
// by reference: a vector of four doubles passed by value would depend on
// the AVX calling convention.)
template <class Lanes, class Real>
void loadSimdLanes(Lanes& lanes, const TableView<const Real>& view, int first) {
    static_assert(std::is_same_v<SimdLaneReal<Lanes>, Real>);
    const Real& last = view(first + simdLaneCountOf<Lanes> - 1);  // checks the last lane where the view checks
    static_cast<void>(last);
    std::memcpy(&lanes, &view(first), sizeof lanes);
}

// The lanes into elements first..first + n - 1 of a view.
template <class Lanes, class Real>
void storeSimdLanes(const TableView<Real>& view, int first, const Lanes& lanes) {
    static_assert(std::is_same_v<SimdLaneReal<Lanes>, Real>);
    const Real& last = view(first + simdLaneCountOf<Lanes> - 1);
    static_cast<void>(last);
    std::memcpy(&view(first), &lanes, sizeof lanes);
}

// Every lane `value`, as it is (no arithmetic that could turn a -0 into +0).
template <class Lanes, std::size_t... kLane>
void splatSimdLanes(Lanes& lanes, SimdLaneReal<Lanes> value, std::index_sequence<kLane...>) {
    lanes = Lanes{(static_cast<void>(kLane), value)...};
}
template <class Lanes>
void splatSimdLanes(Lanes& lanes, SimdLaneReal<Lanes> value) {
    splatSimdLanes(lanes, value, std::make_index_sequence<simdLaneCountOf<Lanes>>());
}

// Four lane vectors as the rows of a 4 x 4 table, turned into its columns:
// afterwards rows[i][k] holds what rows[k][i] held. Only copies lanes.
template <class Lanes>
void transposeSimdLanes(Lanes& row0, Lanes& row1, Lanes& row2, Lanes& row3) {
    static_assert(simdLaneCountOf<Lanes> == 4);
    const Lanes low01 = __builtin_shufflevector(row0, row1, 0, 4, 1, 5);
    const Lanes high01 = __builtin_shufflevector(row0, row1, 2, 6, 3, 7);
    const Lanes low23 = __builtin_shufflevector(row2, row3, 0, 4, 1, 5);
    const Lanes high23 = __builtin_shufflevector(row2, row3, 2, 6, 3, 7);
    row0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    row1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    row2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    row3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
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

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BRIDGE_WIDE_SIMD_LANES 1
// The attribute of a function compiled for AVX; it runs only where
// wideSimdLanesRun() says so.
#define BRIDGE_WIDE_SIMD_TARGET __attribute__((target("avx")))

// Whether this processor (and its operating system) runs AVX.
inline bool wideSimdLanesRun() { return __builtin_cpu_supports("avx"); }

// The attribute of a function whose wide lanes also compare, combine and
// select with their masks (integer lanes: AVX2, without which each such
// operation is done in two halves); it runs only where wideMaskLanesRun()
// says so.
#define BRIDGE_WIDE_MASK_SIMD_TARGET __attribute__((target("avx2")))
inline bool wideMaskLanesRun() { return __builtin_cpu_supports("avx2"); }

// anySimdLane for the comparison of eight floats, inside an AVX function.
BRIDGE_WIDE_SIMD_TARGET inline bool anyWideSimdLane(const SimdLaneMaskOf<WideSimdLanes<float>>& mask) {
    typedef float Floats __attribute__((vector_size(32)));
    return __builtin_ia32_movmskps256((Floats)mask) != 0;
}
#else
#define BRIDGE_WIDE_SIMD_LANES 0
inline bool wideSimdLanesRun() { return false; }
inline bool wideMaskLanesRun() { return false; }
#endif

}  // namespace bridge
