#pragma once
// Four reals side by side, for a loop whose four sums or comparisons are
// independent of one another: each lane is rounded exactly as the scalar
// operation on its own values would be (no reassociation, and no fused
// multiply-add under -ffp-contract=off), so the bits are those of four
// scalar loops, in about a quarter of the instructions. Built on the vector
// extension of GCC and Clang.

#include <cstring>

#include "common/table.h"

namespace bridge {

template <class Real>
struct SimdLaneType {
    typedef Real type __attribute__((vector_size(4 * sizeof(Real))));
};

template <class Real>
using SimdLanes = typename SimdLaneType<Real>::type;

// Lanes 1..4 from elements first..first + 3 of a view. (The lanes go by
// reference: a vector of four doubles passed by value would depend on the
// AVX calling convention.)
template <class Real>
void loadSimdLanes(SimdLanes<Real>& lanes, const TableView<const Real>& view, int first) {
    const Real& last = view(first + 3);  // checks the last lane where the view checks
    static_cast<void>(last);
    std::memcpy(&lanes, &view(first), sizeof lanes);
}

}  // namespace bridge
