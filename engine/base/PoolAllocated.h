#pragma once
// Gives a class made and destroyed often its own BlockPool:
//     class Mark : public engine::Sprite, public engine::PoolAllocated<Mark> { ... };
// new and delete of a Mark then take and give back the pool's blocks. A class derived from Mark
// inherits these operators: a request of another size, or of a stricter alignment, goes to the
// ordinary heap and comes back to it, told apart by the size and alignment that delete is given (the
// pooled class's destructor must be virtual when it is deleted through a base, as every Ref's is).
// The pool's threading is BlockPool's.

#include <cstddef>
#include <new>

#include "engine/base/BlockPool.h"

namespace engine {

template <typename T>
class PoolAllocated {
public:
    static void* operator new(std::size_t size) {
        return isPooled(size, blockAlignment()) ? pool().allocate() : ::operator new(size);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return isPooled(size, static_cast<std::size_t>(alignment)) ? pool().allocate()
                                                                   : ::operator new(size, alignment);
    }
    static void operator delete(void* object, std::size_t size) noexcept {
        if (isPooled(size, blockAlignment())) {
            pool().deallocate(object);
        } else {
            ::operator delete(object, size);
        }
    }
    static void operator delete(void* object, std::size_t size, std::align_val_t alignment) noexcept {
        if (isPooled(size, static_cast<std::size_t>(alignment))) {
            pool().deallocate(object);
        } else {
            ::operator delete(object, size, alignment);
        }
    }

    // Makes sure the next `count` objects of exactly this class need no heap allocation; touches none
    // of their memory.
    static void reservePooled(std::size_t count) { pool().reserve(count); }

    static BlockPool& pool() {
        // Built in place and never destroyed: a pooled object may be deleted while the process exits,
        // after the static destructors have run; its chunks stay reachable through this storage.
        alignas(BlockPool) static unsigned char storage[sizeof(BlockPool)];
        static BlockPool* const instance = new (storage) BlockPool(sizeof(T), blockAlignment());
        return *instance;
    }

protected:
    PoolAllocated() = default;
    ~PoolAllocated() = default;

private:
    // At least what the plain operator new promises, which a derived class of the same size but a
    // stricter alignment up to that may count on.
    static constexpr std::size_t blockAlignment() {
        return alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? alignof(T) : __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    }

    static bool isPooled(std::size_t size, std::size_t alignment) {
        return size == sizeof(T) && alignment <= blockAlignment();
    }
};

}  // namespace engine
