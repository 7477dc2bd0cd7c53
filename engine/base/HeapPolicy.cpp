/*
 * Fixes two glibc malloc thresholds, the size from which blocks are mapped on their own and the
 * free memory kept at the heap's top; with another allocator it does nothing.
 */
#include "engine/base/internal/HeapPolicy.h"

#include "engine/base/internal/Sanitizers.h"

// glibc's own allocator only: the sanitizers replace it and accept no thresholds.
#if defined(__GLIBC__) && !defined(ENGINE_SANITIZED)
#define ENGINE_HEAP_GLIBC 1
#endif

#if defined(ENGINE_HEAP_GLIBC)
#include <malloc.h>
#endif

#include "engine/base/Log.h"

namespace engine {

void HeapPolicy::apply() {
#if defined(ENGINE_HEAP_GLIBC)
    // mallopt returns 1 on success; when the first threshold is refused the second is not tried.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFrom)) != 1 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFree)) != 1) {
        ENGINE_LOG_ERROR("heap: the allocator refused its thresholds; the heap may grow over a long run");
    }
#endif
}

bool HeapPolicy::isSupported() {
#if defined(ENGINE_HEAP_GLIBC)
    return true;
#else
    return false;
#endif
}

}  // namespace engine
