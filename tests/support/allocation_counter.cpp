#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> bytes{0};

// Out of line, so the compiler does not pair an inlined operator new with
// this free and warn about a mismatch.
[[gnu::noinline]] void releaseBlock(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { releaseBlock(p); }
void operator delete[](void* p) noexcept { releaseBlock(p); }
void operator delete(void* p, std::size_t) noexcept { releaseBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { releaseBlock(p); }

namespace bridge::test {

long allocationCount() { return allocations.load(std::memory_order_relaxed); }
long allocatedBytes() { return bytes.load(std::memory_order_relaxed); }

}  // namespace bridge::test
