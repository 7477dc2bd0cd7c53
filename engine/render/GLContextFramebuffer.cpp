// The parts of GLContext that any current context serves, the host's on a device included: which
// context is current, and reading its framebuffer back. The window and context making stay in
// GLContext.cpp, which a device build leaves out.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/GLContext.h"
#include "engine/render/internal/GLStateCache.h"

namespace engine {

bool GLContext::isAnyContextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT;
}

bool GLContext::readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) {
        rgba.clear();
        return false;
    }
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return !ENGINE_CHECK_GL_ERROR();
}

bool GLContext::readPixelsTopDown(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    if (!readPixels(x, y, w, h, rgba))
        return false;
    flipRows(rgba, w, h);
    return true;
}

void GLContext::flipRows(std::vector<uint8_t>& rgba, int w, int h) {
    size_t stride = static_cast<size_t>(w) * 4;
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(stride * top),
                         rgba.begin() + static_cast<ptrdiff_t>(stride * (top + 1)),
                         rgba.begin() + static_cast<ptrdiff_t>(stride * bottom));
    }
}

}  // namespace engine
