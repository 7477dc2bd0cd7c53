#pragma once
// Intrusive reference counting shared by every engine object.

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool, released when the frame ends.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Objects alive right now, across all Ref subclasses; tests use it to find leaks.
    static int64_t liveObjectCount();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Releases and nulls a pointer that may be null.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <typename T>
inline void safeAssign(T*& field, T* value) {
    if (value)
        value->retain();
    if (field)
        field->release();
    field = value;
}

// The end of every create(): an initialised object goes to the autorelease pool and is returned; one
// whose initialiser failed is destroyed and the caller gets null.
template <typename T>
inline T* autoreleaseOrDestroy(T* object, bool initialised = true) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine

// create() for a class whose initialiser is a plain init().
#define ENGINE_CREATE_FUNC(Type)                                       \
    static Type* create() {                                            \
        Type* object = new Type();                                     \
        return ::engine::autoreleaseOrDestroy(object, object->init()); \
    }
