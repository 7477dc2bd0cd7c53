/*
 * Replaces the global operator new and delete with malloc and free behind one atomic counter, so
 * the allocations of a stretch of code are the difference between two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> gAllocations{0};

}  // namespace

namespace bench {

size_t allocationCount() {
    return gAllocations;
}

}  // namespace bench

void* operator new(size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken for exhausted memory here.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment) {
    ++gAllocations;
    const size_t align = static_cast<size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at 32 become 64.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
