/*
 * Wraps the GL context that a host has already made current in a view, after checking the frame
 * size and the context.
 */
#include "engine/platform/HostContextView.h"

#include <EGL/egl.h>

#include "engine/base/Log.h"

namespace engine {

HostContextView* HostContextView::create(const std::string& name, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        ENGINE_LOG_ERROR("view: %s: the frame must be positive (%dx%d)", name.c_str(), frameWidth,
                         frameHeight);
        return nullptr;
    }
    // A context is current per thread, so create() has to run on the host's GL thread, once its
    // context is up.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        ENGINE_LOG_ERROR("view: %s: the host has made no GL context current on this thread", name.c_str());
        return nullptr;
    }
    auto* view = new HostContextView();
    view->setViewName(name);
    view->setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    return autoreleaseOrDestroy(view);
}

}  // namespace engine
