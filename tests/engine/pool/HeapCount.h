#pragma once
// Heap allocations counted by this test program's replacements of the global allocation functions.

#include <cstddef>

namespace pool_test {

// Every operator new of any form so far.
size_t heapAllocations();

// Heap allocations since it was made.
class HeapCount {
public:
    size_t operator()() const { return heapAllocations() - _start; }

private:
    size_t _start = heapAllocations();
};

}  // namespace pool_test
