#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/internal/HeapPolicy.h"

namespace {

using engine::HeapPolicy;

#if defined(__GLIBC__)
// Blocks the allocator has mapped on their own, outside the heap.
size_t mappedBlocks() {
    return mallinfo2().hblks;
}

// Through a volatile pointer, so that the compiler cannot drop an allocation that is freed unused.
void* volatile gBlock = nullptr;
#endif

// The fault it mends: after one large free, glibc by default serves later large blocks from the heap.
TEST(HeapPolicyTest, LargeBlocksStayMappedOnTheirOwnAfterALargerOneIsFreed) {
    if (!HeapPolicy::isSupported())
        GTEST_SKIP() << "no glibc allocator to set here";
#if defined(__GLIBC__)
    HeapPolicy::apply();
    HeapPolicy::apply();
    gBlock = std::malloc(16 * 1024 * 1024);
    std::free(gBlock);
    struct Case {
        size_t bytes;
        bool mapped;
    };
    const Case cases[] = {
        {HeapPolicy::kMappedFrom * 4, true},
        {HeapPolicy::kMappedFrom, true},
        {HeapPolicy::kMappedFrom / 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const size_t before = mappedBlocks();
        gBlock = std::malloc(c.bytes);
        ASSERT_NE(gBlock, nullptr);
        EXPECT_EQ(mappedBlocks() > before, c.mapped);
        std::free(gBlock);
        EXPECT_EQ(mappedBlocks(), before);
    }
#endif
}

}  // namespace
