// Shows that the results document's quick text of a float is the JSON
// library's own, for every one of the 2^32 floats: run by hand after a
// change to common/json_text.cpp or to either library (about ten minutes
// of processor time, spread over eight threads; a minute or two).
//   bench/real_text_check
// Prints the floats whose texts differ (the first 20) and how many there
// are; exits 1 when one differs.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "common/json_text.h"

namespace {

// The library's text, as its serializer writes a float of the document:
// null when not finite; the writer gives every zero as +0.
std::string_view libraryText(char* out, float value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0.0f) value = 0.0f;
    return std::string_view(out, static_cast<std::size_t>(
                                     nlohmann::detail::to_chars(out, out + bridge::kRealTextRoom, value) - out));
}

}  // namespace

int main() {
    constexpr unsigned kThreads = 8;
    std::atomic<std::uint64_t> differing{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &differing] {
            char ours[bridge::kRealTextRoom];
            char theirs[bridge::kRealTextRoom];
            for (std::uint64_t bits = t; bits <= 0xFFFFFFFFull; bits += kThreads) {
                const auto pattern = static_cast<std::uint32_t>(bits);
                float value = 0.0f;
                std::memcpy(&value, &pattern, sizeof value);
                const std::string_view mine(ours, static_cast<std::size_t>(bridge::realText(ours, value) - ours));
                const std::string_view library = libraryText(theirs, value);
                if (mine != library && ++differing <= 20) {
                    std::printf("%08x: %.*s, the library %.*s\n", pattern, static_cast<int>(mine.size()), mine.data(),
                                static_cast<int>(library.size()), library.data());
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf("floats: 4294967296, texts that differ from the library's: %llu\n",
                static_cast<unsigned long long>(differing.load()));
    return differing.load() == 0 ? 0 : 1;
}
