#include "engine/base/BlockPool.h"

#include <cstdint>
#include <limits>
#include <new>

#include "engine/base/Assertion.h"
#include "engine/base/internal/Sanitizers.h"

#if defined(ENGINE_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// The smallest chunk taken when the pool runs dry; later ones double the capacity, so n objects cost
// a number of heap allocations that grows with log n.
constexpr size_t kMinimumChunkBlocks = 32;

// Under AddressSanitizer a block that is free or not yet carved is poisoned, so that a pooled object
// used after its delete is reported as a heap object would be.
void poison(void* memory, size_t bytes) {
#if defined(ENGINE_ASAN)
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

void unpoison(void* memory, size_t bytes) {
#if defined(ENGINE_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

size_t roundUp(size_t value, size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

// The head of every chunk; the blocks follow it, from the first aligned address.
struct BlockPool::Chunk {
    Chunk* next;
    unsigned char* firstBlock;
    unsigned char* end;
};

BlockPool::BlockPool(size_t blockSize, size_t alignment)
    : _alignment(alignment < alignof(FreeBlock) ? alignof(FreeBlock) : alignment),
      _blockSize(roundUp(blockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize, _alignment)) {
    ENGINE_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0,
                  "block alignment must be a power of two");
}

BlockPool::~BlockPool() {
    ENGINE_ASSERT(_freeCount + _uncarved == _capacity,
                  "a block pool destroyed while some of its blocks are in use");
    for (Chunk* chunk = _firstChunk; chunk;) {
        Chunk* next = chunk->next;
        unpoison(chunk->firstBlock, static_cast<size_t>(chunk->end - chunk->firstBlock));
        ::operator delete(chunk);
        chunk = next;
    }
}

void* BlockPool::allocate() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (FreeBlock* block = _freeList) {
        unpoison(block, sizeof(FreeBlock));
        _freeList = block->next;
        --_freeCount;
        unpoison(block, _blockSize);
        return block;
    }
    if (_uncarved == 0)
        addChunk(_capacity < kMinimumChunkBlocks ? kMinimumChunkBlocks : _capacity);
    return carve();
}

void BlockPool::deallocate(void* block) noexcept {
    if (!block)
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _freeList;
    _freeList = freed;
    ++_freeCount;
    poison(block, _blockSize);
}

void BlockPool::reserve(size_t count) {
    std::lock_guard<std::mutex> lock(_mutex);
    const size_t atHand = _freeCount + _uncarved;
    if (count > atHand)
        addChunk(count - atHand);
}

size_t BlockPool::available() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _freeCount + _uncarved;
}

size_t BlockPool::capacity() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _capacity;
}

void BlockPool::addChunk(size_t blocks) {
    const size_t head = sizeof(Chunk) + _alignment - 1;
    if (blocks > (std::numeric_limits<size_t>::max() - head) / _blockSize)
        throw std::bad_alloc();
    // The ordinary allocation function, so that whoever counts heap allocations sees every chunk.
    auto* memory = static_cast<unsigned char*>(::operator new(head + blocks * _blockSize));
    auto* chunk = new (memory) Chunk;
    const uintptr_t afterHead = reinterpret_cast<uintptr_t>(memory + sizeof(Chunk));
    chunk->firstBlock = memory + (roundUp(afterHead, _alignment) - reinterpret_cast<uintptr_t>(memory));
    chunk->end = chunk->firstBlock + blocks * _blockSize;
    chunk->next = nullptr;
    poison(chunk->firstBlock, blocks * _blockSize);
    if (_lastChunk) {
        _lastChunk->next = chunk;
    } else {
        _firstChunk = chunk;
    }
    _lastChunk = chunk;
    _uncarved += blocks;
    _capacity += blocks;
}

void* BlockPool::carve() {
    if (!_carving || _nextUncarved == _carving->end) {
        _carving = _carving ? _carving->next : _firstChunk;
        _nextUncarved = _carving->firstBlock;
    }
    void* block = _nextUncarved;
    _nextUncarved += _blockSize;
    --_uncarved;
    unpoison(block, _blockSize);
    return block;
}

}  // namespace engine
