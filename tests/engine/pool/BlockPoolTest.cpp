// The block pool and the classes that take their objects from one: freed blocks handed out again, a
// reserve that covers exactly the next blocks without the heap and without touching them, aligned
// blocks that never overlap, and derived classes of another size or a stricter alignment sent to the
// ordinary heap. Heap allocations are counted by the global operator new this program replaces
// (HeapCount.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "HeapCount.h"
#include "engine/base/BlockPool.h"
#include "engine/base/PoolAllocated.h"
#include "support/AssertionCapture.h"
#include "support/ResidentSize.h"

namespace {

using engine::BlockPool;
using pool_test::HeapCount;

// Leaves the blocks free in the given order, so each may be listed only once. A pool destroyed
// with a block in use raises an assertion, so tests that allocate finish by calling this.
void freeAll(BlockPool& pool, const std::vector<void*>& blocks) {
    for (void* block : blocks)
        pool.deallocate(block);
}

TEST(BlockPoolTest, FreedBlocksAreHandedOutAgainBeforeNewOnes) {
    BlockPool pool(48, 16);
    std::vector<void*> blocks = {pool.allocate(), pool.allocate(), pool.allocate()};
    // Read after all three blocks are out, so an equal capacity later shows that the second round
    // added no chunk.
    const size_t capacity = pool.capacity();
    // Freed in the order 2, 0 and expected back in the order 0, 2: the block freed last goes out
    // first.
    pool.deallocate(blocks[2]);
    pool.deallocate(blocks[0]);
    const HeapCount heap;
    void* first = pool.allocate();
    void* second = pool.allocate();
    EXPECT_EQ(heap(), 0u);
    EXPECT_EQ(first, blocks[0]);
    EXPECT_EQ(second, blocks[2]);
    EXPECT_EQ(pool.capacity(), capacity);
    freeAll(pool, {first, blocks[1], second});
    EXPECT_EQ(pool.available(), capacity);
}

TEST(BlockPoolTest, AReserveCoversExactlyTheNextBlocksWithoutTheHeap) {
    struct Case {
        const char* label;
        size_t inUse;  // blocks handed out before the reserve
        size_t freed;  // of those, given back before the reserve
        size_t reserve;
        size_t chunks;  // heap allocations the reserve makes
    };
    // In the third case the 20 freed blocks leave 10 of the 30 to come from the unused rest of a
    // chunk. In the fourth they leave 80, more than that rest holds, so the reserve makes one
    // chunk for the shortfall.
    const Case cases[] = {
        {"one block into an empty pool", 0, 0, 1, 1},
        {"a stage's worth into an empty pool", 0, 0, 300, 1},
        {"freed blocks and the rest of a chunk cover it", 40, 20, 30, 0},
        {"freed blocks and the rest of a chunk fall short", 40, 20, 100, 1},
        {"nothing", 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BlockPool pool(40, 8);
        std::vector<void*> blocks;
        for (size_t i = 0; i < c.inUse; ++i)
            blocks.push_back(pool.allocate());
        freeAll(pool, std::vector<void*>(blocks.end() - static_cast<long>(c.freed), blocks.end()));
        // Drops the pointers just given back, so that the final freeAll does not free them a
        // second time.
        blocks.resize(c.inUse - c.freed);
        // Makes room for the reserved blocks and one beyond. Without it a push_back could grow the
        // vector through the counted operator new and spoil the counts below.
        blocks.reserve(blocks.size() + c.reserve + 1);

        const HeapCount reserving;
        pool.reserve(c.reserve);
        EXPECT_EQ(reserving(), c.chunks);
        const HeapCount taking;
        for (size_t i = 0; i < c.reserve; ++i)
            blocks.push_back(pool.allocate());
        EXPECT_EQ(taking(), 0u);
        // A reserve that had to make a chunk sizes it to the shortfall, so nothing is left over
        // and one more block costs a heap allocation. Without a new chunk the old one may still
        // have blocks, so nothing is checked.
        if (c.chunks == 1) {
            EXPECT_EQ(pool.available(), 0u);
            const HeapCount beyond;
            blocks.push_back(pool.allocate());
            EXPECT_EQ(beyond(), 1u);
        }
        // Sorting puts equal addresses side by side. The list also holds the blocks kept from
        // before the reserve, so a reserved block that is still in use elsewhere shows up too.
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end())
            << "a block handed out twice";
        freeAll(pool, blocks);
        EXPECT_EQ(pool.available(), pool.capacity());
    }
}

TEST(BlockPoolTest, ReservingTouchesNoneOfTheBlocks) {
    // 2 << 20 is 2,097,152 blocks, which at 64 bytes each make 128 MB. The limit below is a
    // quarter of that, 32 MB, which leaves room for unrelated growth of the process.
    constexpr size_t kBlocks = 2 << 20;
    BlockPool pool(64, 64);
    const long before = wexolo_test::residentBytes();
    pool.reserve(kBlocks);
    const long grown = wexolo_test::residentBytes() - before;
    // A measurement that gave 0 both times would pass the growth check without proving anything.
    ASSERT_GT(before, 0);
    // 128 MB reserved; carving them up front would make all of it resident.
    EXPECT_LT(grown, static_cast<long>(kBlocks * 64 / 4));
    EXPECT_EQ(pool.available(), kBlocks);
}

TEST(BlockPoolTest, BlocksAreAlignedAndNeverOverlap) {
    struct Case {
        size_t size;
        size_t alignment;
    };
    // Sizes that are not multiples of their alignment make the pool round up: 24 bytes aligned to
    // 16 need blocks of at least 32, 100 aligned to 64 at least 128, and 8 aligned to 256 at least
    // 256.
    const Case cases[] = {{1, 1}, {24, 8}, {24, 16}, {100, 64}, {8, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
        BlockPool pool(c.size, c.alignment);
        EXPECT_GE(pool.blockSize(), c.size);
        EXPECT_EQ(pool.blockSize() % pool.alignment(), 0u);
        EXPECT_EQ(pool.alignment() % c.alignment, 0u);
        pool.reserve(10);
        std::vector<void*> blocks;
        // Past the reserved chunk into one the pool grows by.
        for (int i = 0; i < 50; ++i) {
            void* block = pool.allocate();
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
            blocks.push_back(block);
        }
        std::vector<void*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        // In address order it is enough to compare neighbours: if each starts at least a block
        // size after the one before, no two overlap.
        for (size_t i = 1; i < sorted.size(); ++i) {
            const auto gap =
                static_cast<size_t>(static_cast<char*>(sorted[i]) - static_cast<char*>(sorted[i - 1]));
            EXPECT_GE(gap, pool.blockSize());
        }
        freeAll(pool, blocks);
    }
}

TEST(BlockPoolTest, DestroyingAPoolWithABlockInUseIsAnAssertion) {
    wexolo_test::AssertionCapture assertions;
    {
        BlockPool pool(32, 8);
        // The result is dropped on purpose, so the block is still in use when the inner scope
        // destroys the pool. The capture is declared outside that scope to be there when the
        // assertion fires.
        pool.allocate();
    }
    EXPECT_EQ(assertions.count("in use"), 1u);
}

// A pooled class of exactly 64 bytes, and classes derived from it.
class Pooled : public engine::PoolAllocated<Pooled> {
public:
    // Being virtual, it lets delete through a Pooled* destroy the derived object and pass that
    // object's own size to operator delete. Its table pointer takes 8 bytes, which with the 56
    // below makes 64.
    virtual ~Pooled() = default;
    char bytes[56] = {};
};
static_assert(sizeof(Pooled) == 64);

class SameShape : public Pooled {};

class Larger : public Pooled {
public:
    char more[24] = {};
};

// Has the pooled size, so only its alignment tells it apart; a check of the size alone would send
// it to the pool.
class alignas(64) Stricter : public Pooled {};
static_assert(sizeof(Stricter) == sizeof(Pooled));

TEST(PoolAllocatedTest, OnlyObjectsOfThePooledSizeAndAlignmentComeFromThePool) {
    struct Case {
        const char* label;
        // The lambdas for derived classes spell out the return type, because one returning
        // SameShape* would not convert to this pointer type.
        Pooled* (*make)();
        bool pooled;
        size_t alignment;
    };
    const Case cases[] = {
        {"the pooled class", [] { return new Pooled(); }, true, 16},
        {"derived, same size and alignment", []() -> Pooled* { return new SameShape(); }, true, 16},
        {"derived, larger", []() -> Pooled* { return new Larger(); }, false, 16},
        {"derived, same size, stricter alignment", []() -> Pooled* { return new Stricter(); }, false, 64},
    };
    BlockPool& pool = Pooled::pool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Makes sure a block is free, so that a pooled object needs no heap even in the first case
        // and available - 1 cannot wrap below zero.
        Pooled::reservePooled(1);
        const size_t available = pool.available();
        const HeapCount heap;
        Pooled* object = c.make();
        EXPECT_EQ(heap(), c.pooled ? 0u : 1u);
        EXPECT_EQ(pool.available(), c.pooled ? available - 1 : available);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % c.alignment, 0u);
        delete object;
        // Holds for both kinds: a pooled object's block has come back, and a heap object's memory
        // has not been added to the pool.
        EXPECT_EQ(pool.available(), available);
    }
}

TEST(PoolAllocatedTest, ADeletedObjectsBlockMakesTheNextObject) {
    Pooled* first = new Pooled();
    // A mark in the old object; the zero expected in the new one shows that the bytes initialiser
    // ran on the reused block.
    first->bytes[0] = 7;
    const void* firstBlock = first;
    delete first;
    const HeapCount heap;
    auto* second = new Pooled();
    EXPECT_EQ(heap(), 0u);
    EXPECT_EQ(static_cast<const void*>(second), firstBlock);
    EXPECT_EQ(second->bytes[0], 0) << "the new object is constructed afresh";
    delete second;
}

}  // namespace
