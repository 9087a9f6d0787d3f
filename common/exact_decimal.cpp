#include "common/exact_decimal.h"

#include <array>
#include <bit>

namespace bridge {

BinaryFloat binaryParts(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    // Subnormals have no implicit leading bit and the smallest exponent.
    if (biased == 0) return {fraction, -149};
    return {fraction | 0x800000u, static_cast<int>(biased) - 150};
}

namespace {

constexpr std::array<Uint128, 39> makePowersOfTen() {
    std::array<Uint128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}

constexpr std::array<Uint128, 39> kPowersOfTen = makePowersOfTen();

constexpr std::uint64_t kTenToNineteen = 10000000000000000000ULL;

char* writeDigits64(std::uint64_t n, char* end) {
    while (n != 0) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return end;
}

}  // namespace

Uint128 powerOfTen(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

char* writeDigits(Uint128 n, char* end) {
    // 64-bit division is cheap; only values of 1e19 and more take the
    // 128-bit one, once per 19 digits.
    while (n > ~std::uint64_t{0}) {
        end = writeDigitsPadded(static_cast<std::uint64_t>(n % kTenToNineteen), 19, end);
        n /= kTenToNineteen;
    }
    return writeDigits64(static_cast<std::uint64_t>(n), end);
}

char* writeDigitsPadded(std::uint64_t n, int count, char* end) {
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return end;
}

}  // namespace bridge
