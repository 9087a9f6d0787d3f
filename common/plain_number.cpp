#include "common/plain_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bridge {

std::string plainNumber(double value) {
    char text[48];
    const double size = std::fabs(value);
    if (size != 0 && (size >= 1e7 || size < 1e-3)) {
        std::snprintf(text, sizeof text, "%.4g", value);
        return text;
    }
    // Six significant digits at most: the seventh of a single-precision
    // value that went through a change of units is noise (400000.003).
    const int decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(size == 0 ? 1 : size))), 0, 3);
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

}  // namespace bridge
