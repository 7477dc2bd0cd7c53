#pragma once
// A view over the GL context its host made current on this thread (a phone's GLSurfaceView, on its GL
// thread): the host owns the surface and its context, and swaps the buffers after each frame itself.

#include <string>

#include "engine/core/GLView.h"

namespace engine {

class HostContextView : public GLView {
public:
    // A frame of frameWidth x frameHeight pixels (the surface's); null and one error line when the frame
    // is not positive or no EGL context is current on this thread.
    static HostContextView* create(const std::string& name, int frameWidth, int frameHeight);

    bool isOpenGLReady() override { return true; }
    // The host's view swaps after the frame returns to it.
    void swapBuffers() override {}

private:
    HostContextView() = default;
};

}  // namespace engine
