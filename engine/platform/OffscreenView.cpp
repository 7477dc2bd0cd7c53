/*
 * Builds a view over a GLES2 context that never appears on a screen, and lets that context be
 * dropped or rebuilt during the view's life. Creation checks the frame size, asks makeContext for
 * a context and only then allocates the view, so a failure leaves no half-built view behind. The
 * name, surface kind and frame size kept in the view are what replaceContext later feeds to the
 * same helper. After end() or a failed replacement the context is null, and swapping does nothing.
 */
#include "engine/platform/OffscreenView.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

namespace engine {

OffscreenView::OffscreenView() = default;

// Defaulted here because the header only forward-declares GLContext, and destroying the unique_ptr
// needs the complete type.
OffscreenView::~OffscreenView() = default;

namespace {

std::unique_ptr<GLContext> makeContext(const std::string& name, int frameWidth, int frameHeight,
                                       OffscreenView::Surface surface) {
    GLContext::Options options;
    options.offscreen = surface == OffscreenView::Surface::Offscreen;
    options.hidden = !options.offscreen;
    options.width = frameWidth;
    options.height = frameHeight;
    options.title = name;
    std::unique_ptr<GLContext> context = GLContext::create(options);
    if (!context) {
        ENGINE_LOG_ERROR("view: %s: cannot make an offscreen GLES2 context", name.c_str());
        return nullptr;
    }
    // Without a display SDL falls back to its own surfaces: that would be the other surface, unasked.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (options.hidden &&
        (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        ENGINE_LOG_ERROR("view: %s: no display for a hidden window (video driver '%s')", name.c_str(),
                         driver ? driver : "none");
        // Returning here also destroys the context just made.
        return nullptr;
    }
    return context;
}

}  // namespace

OffscreenView* OffscreenView::create(const std::string& name, int frameWidth, int frameHeight,
                                     Surface surface) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        ENGINE_LOG_ERROR("view: %s: the frame must be positive (%dx%d)", name.c_str(), frameWidth,
                         frameHeight);
        return nullptr;
    }
    std::unique_ptr<GLContext> context = makeContext(name, frameWidth, frameHeight, surface);
    if (!context)
        return nullptr;
    auto* view = new OffscreenView();
    view->_context = std::move(context);
    view->_surface = surface;
    view->setViewName(name);
    // The frame is the drawable size obtained, which may differ from the size requested;
    // replaceContext asks for this size again.
    view->setFrameSize(static_cast<float>(view->_context->getDrawableWidth()),
                       static_cast<float>(view->_context->getDrawableHeight()));
    return autoreleaseOrDestroy(view);
}

void OffscreenView::swapBuffers() {
    if (_context)
        _context->swapBuffers();
}

void OffscreenView::end() {
    _context.reset();
}

bool OffscreenView::replaceContext() {
    const Size frame = getFrameSize();
    // The old context goes first, as on a phone: nothing of it survives into the new one.
    _context.reset();
    _context =
        makeContext(getViewName(), static_cast<int>(frame.width), static_cast<int>(frame.height), _surface);
    return _context != nullptr;
}

}  // namespace engine
