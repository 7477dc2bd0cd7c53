#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/internal/GLStateCache.h"

namespace engine {

namespace {

// Not owned: the destructor clears it when the context it points at goes away.
GLContext* gCurrent = nullptr;

// SDL reads these when it creates the window and the context, so they must be set before both, and
// after video is initialised. The sizes are minimums, not exact requests.
void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

// The video subsystem must run the driver we want: the hint only counts before SDL_Init.
bool GLContext::startVideo(bool offscreen) {
    const char* wanted = offscreen ? "offscreen" : nullptr;
    // A windowed request accepts whatever driver is already running. An offscreen one fails here
    // if, say, a host has started "x11", and takes no reference on the subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* running = SDL_GetCurrentVideoDriver();
        if (wanted && (!running || strcmp(running, wanted) != 0)) {
            ENGINE_LOG_ERROR("gl: video already runs the '%s' driver, cannot open an offscreen context",
                             running ? running : "?");
            return false;
        }
    } else if (wanted) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted);
    }
    // SDL counts these calls, so when video is already running this just adds a reference, which
    // the destructor gives back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_ERROR("gl: SDL video init failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::unique_ptr<GLContext> GLContext::create(const Options& options) {
    if (!startVideo(options.offscreen))
        return nullptr;
    std::unique_ptr<GLContext> context(new GLContext());
    context->_offscreen = options.offscreen;
    context->_hidden = options.hidden && !options.offscreen;
    setContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (context->_hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    } else if (!options.offscreen) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
    }
    context->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!context->_window) {
        ENGINE_LOG_ERROR("gl: cannot create the %s: %s", options.offscreen ? "offscreen surface" : "window",
                         SDL_GetError());
        return nullptr;
    }
    context->_context = SDL_GL_CreateContext(context->_window);
    if (!context->_context) {
        ENGINE_LOG_ERROR("gl: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    context->makeCurrent();
    if (context->_hidden) {
        SDL_GL_SetSwapInterval(0);
    } else if (!options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        ENGINE_LOG("gl: vsync unavailable (%s)", SDL_GetError());
    }
    context->refreshDrawableSize();
    return context;
}

GLContext::~GLContext() {
    if (gCurrent == this)
        gCurrent = nullptr;
    if (_context) {
        // Unbinds the context before deleting it, while the window still exists.
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
    }
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GLContext* GLContext::getCurrent() {
    return gCurrent;
}

void GLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        ENGINE_LOG_ERROR("gl: cannot make the context current: %s", SDL_GetError());
        return;
    }
    // Cached bindings describe the previous context, so a switch drops them; rebinding the same
    // context keeps them. A new context allocated at a destroyed one's address still counts as a
    // switch, because the destructor reset gCurrent.
    if (gCurrent != this)
        GLStateCache::invalidate();
    gCurrent = this;
}

void GLContext::swapBuffers() {
    // An offscreen surface has no front buffer: its swap does not tell the driver the frame is done, so
    // the frames it queued would pile up in memory until it stalls to run them all. Finishing each frame
    // here keeps a long run flat in memory and even in time. A window never shown has nothing to show:
    // its frame is finished, not swapped.
    if (_offscreen || _hidden)
        glFinish();
    if (!_hidden)
        SDL_GL_SwapWindow(_window);
}

void GLContext::refreshDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
}

}  // namespace engine
