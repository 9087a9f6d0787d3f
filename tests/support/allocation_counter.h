#pragma once
// Counts every global operator new of the program it is linked into, and
// the bytes asked for, so a test or benchmark can show that a loop allocates
// nothing and that memory does not grow with the length of a run.

namespace bridge::test {

long allocationCount();
long allocatedBytes();

// What a piece of work allocated: blocks and bytes.
struct Allocations {
    long count = 0;
    long bytes = 0;
};

template <class Work>
Allocations allocationsOf(Work&& work) {
    const long countBefore = allocationCount();
    const long bytesBefore = allocatedBytes();
    work();
    return Allocations{allocationCount() - countBefore, allocatedBytes() - bytesBefore};
}

}  // namespace bridge::test
