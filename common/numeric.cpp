#include "common/numeric.h"

#include <cmath>

namespace bridge {

long roundHalfEven(float value) {
    // nearbyint follows the default rounding mode, round-to-nearest-even.
    return static_cast<long>(std::nearbyint(value));
}

long integerPart(float value) { return static_cast<long>(std::floor(value)); }

}  // namespace bridge
