#include "engine/app/EngineThread.h"

#include <atomic>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Read from any thread (that is the point of the check), written by the engine's own.
std::atomic<bool> gBound{false};
std::atomic<std::thread::id> gThread{};
}  // namespace

void EngineThread::bind() {
    gThread = std::this_thread::get_id();
    gBound = true;
}

void EngineThread::unbind() {
    gBound = false;
    gThread = std::thread::id();
}

bool EngineThread::isBound() {
    return gBound;
}

bool EngineThread::check(const char* call) {
    if (!gBound) {
        ENGINE_LOG_ERROR("engine: %s before createView or after end; ignored", call);
        return false;
    }
    if (gThread.load() != std::this_thread::get_id()) {
        ENGINE_LOG_ERROR("engine: %s called off the engine's thread; ignored", call);
        return false;
    }
    return true;
}

}  // namespace engine
