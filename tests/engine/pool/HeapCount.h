#pragma once
// Heap allocations counted by the benchmarks' replacement of the global allocation functions, which
// this test program links (bench/common/AllocationCounter.cpp).

#include <cstddef>

#include "AllocationCounter.h"

namespace pool_test {

// Heap allocations since it was made.
class HeapCount {
public:
    size_t operator()() const { return bench::allocationCount() - _start; }

private:
    size_t _start = bench::allocationCount();
};

}  // namespace pool_test
