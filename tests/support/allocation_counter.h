#pragma once
// Counts every global operator new of the program it is linked into, and
// the bytes asked for, so a test or benchmark can show that a loop allocates
// nothing and that memory does not grow with the length of a run.

namespace bridge::test {

long allocationCount();
long allocatedBytes();

}  // namespace bridge::test
