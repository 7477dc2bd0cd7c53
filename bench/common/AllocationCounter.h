#pragma once
// Counts the program's heap allocations through the global operator new (every form, aligned too),
// replaced in AllocationCounter.cpp; the benchmarks and the pool tests link it.

#include <cstddef>

namespace bench {

// Every operator new so far.
size_t allocationCount();

}  // namespace bench
