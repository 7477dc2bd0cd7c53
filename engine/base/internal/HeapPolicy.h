#pragma once
// The process heap's policy for a long-running game. With glibc's default, the first large block freed
// raises the size from which blocks are mapped on their own, up to 32 MB; from then on the GL driver's
// large blocks land in the heap, where its per-frame churn of smaller ones around them makes the heap
// grow a little every few thousand frames. A fixed threshold keeps large blocks mapped on their own
// and given back when freed, and a trim threshold above that churn keeps it from being given back and
// faulted in again every frame. Elsewhere (other C libraries, the sanitizers' allocator) it does
// nothing.

#include <cstddef>

namespace engine {

struct HeapPolicy {
    static constexpr size_t kMappedFrom = 256 * 1024;      // blocks this large are mapped on their own
    static constexpr size_t kKeptFree = 4 * 1024 * 1024;  // free heap top kept for reuse

    // Idempotent; the application calls it when it is made.
    static void apply();
    // Whether apply() has an allocator to set here.
    static bool isSupported();
};

}  // namespace engine
