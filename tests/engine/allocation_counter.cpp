// Counts every global operator new of the test program, so a test can show
// that a load case allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/test_beam.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bridge::test {
long allocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bridge::test
