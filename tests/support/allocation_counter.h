#pragma once
// Counts every global operator new of the program it is linked into, so a
// test or benchmark can show that a loop allocates nothing.

namespace bridge::test {

long allocationCount();

}  // namespace bridge::test
