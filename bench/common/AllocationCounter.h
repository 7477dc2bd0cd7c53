#pragma once
// Counts the program's heap allocations through the global operator new, replaced in
// AllocationCounter.cpp.

#include <cstddef>

namespace bench {

size_t allocationCount();

}  // namespace bench
