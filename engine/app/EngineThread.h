#pragma once
// The one thread that may touch the engine while a host drives it: the engine is not locked, so a call
// from any other thread is refused rather than run on the side.

namespace engine {

class EngineThread {
public:
    // From now on the calling thread is the engine's (a host's createView).
    static void bind();
    // No thread is the engine's any more (the host's end).
    static void unbind();
    static bool isBound();
    // True when a thread is bound and this is it; otherwise one error line naming `call`, and false.
    static bool check(const char* call);
};

}  // namespace engine
