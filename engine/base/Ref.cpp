/*
 * Counts references inside each object, deleting it at the last release, while one atomic tally
 * follows constructions and destructions.
 */
#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::atomic<int64_t> gLiveObjects{0};
}

Ref::Ref() {
    ++gLiveObjects;
}

Ref::~Ref() {
    --gLiveObjects;
}

void Ref::retain() {
    ENGINE_ASSERT(_referenceCount > 0, "retain of a destroyed object");
    ++_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(_referenceCount > 0, "release of a destroyed object: every release needs its retain");
    // Without this return a zero count would wrap round to the largest unsigned value if the
    // assertion let execution go on.
    if (_referenceCount == 0)
        return;
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

int64_t Ref::liveObjectCount() {
    return gLiveObjects.load();
}

}  // namespace engine
