#include "engine/base/HeapPolicy.h"

// glibc's own allocator only: the sanitizers replace it and accept no thresholds.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ENGINE_HEAP_GLIBC 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef ENGINE_HEAP_GLIBC
#endif
#endif
#endif

#if defined(ENGINE_HEAP_GLIBC)
#include <malloc.h>
#endif

#include "engine/base/Log.h"

namespace engine {

void HeapPolicy::apply() {
#if defined(ENGINE_HEAP_GLIBC)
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
