#pragma once
// Blocks of one size for objects that are made and destroyed often: a freed block goes back to the
// pool and is handed out again, so a steady stream of new objects costs no heap allocation. Blocks are
// carved from chunks taken from the heap and kept, reachable from the pool, until the pool is destroyed;
// the pool of a class (PoolAllocated) never is, since its objects may outlive whoever made them.
//
// Threads: every call takes the pool's lock, so blocks may be taken and given back on any thread. The
// engine's pooled objects are the scene graph's, made and destroyed on its one thread, and the lock is
// never contended; texture decoding on worker threads does not use a pool.

#include <cstddef>
#include <mutex>

namespace engine {

class BlockPool {
public:
    // Blocks of at least `blockSize` bytes, each aligned to `alignment`, a power of two.
    BlockPool(size_t blockSize, size_t alignment);
    // Gives every chunk back to the heap: only a pool that outlives all its blocks may be destroyed.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block: a freed one when there is one, else the next never-used one. Throws std::bad_alloc, as
    // new does, when the heap has no room for another chunk.
    void* allocate();
    // Gives back a block from allocate(); null is ignored.
    void deallocate(void* block) noexcept;
    // Makes sure the next `count` blocks come without a heap allocation. When the blocks at hand fall
    // short it takes one chunk for the rest and leaves that chunk's blocks untouched: a block is carved
    // only when it is handed out, so reserving costs the same for ten blocks as for ten thousand.
    void reserve(size_t count);

    // Blocks that can be handed out without a heap allocation.
    size_t available() const;
    // Blocks in every chunk taken so far, handed out or not.
    size_t capacity() const;
    size_t blockSize() const { return _blockSize; }
    size_t alignment() const { return _alignment; }

private:
    struct Chunk;
    struct FreeBlock {
        FreeBlock* next;
    };

    void addChunk(size_t blocks);
    void* carve();

    const size_t _alignment;
    const size_t _blockSize;  // rounded up to the alignment, with room for a free-list link
    mutable std::mutex _mutex;
    FreeBlock* _freeList = nullptr;
    size_t _freeCount = 0;
    Chunk* _firstChunk = nullptr;
    Chunk* _lastChunk = nullptr;
    // Blocks are carved in chunk order: every chunk after this one is still wholly untouched.
    Chunk* _carving = nullptr;
    unsigned char* _nextUncarved = nullptr;
    size_t _uncarved = 0;
    size_t _capacity = 0;
};

}  // namespace engine
