/*
 * Raises the out_of_range error for the tables' bounds checks, naming index and bound.
 */
#include "common/table.h"

namespace bridge {

void throwTableIndexError(long index, long bound) {
    throw std::out_of_range("internal table index " + std::to_string(index) + " outside 1.." +
                            std::to_string(bound));
}

}  // namespace bridge
