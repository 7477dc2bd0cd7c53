#include "engine/platform/OffscreenView.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

namespace engine {

OffscreenView::OffscreenView() = default;

OffscreenView::~OffscreenView() = default;

namespace {

std::unique_ptr<GLContext> makeContext(const std::string& name, int frameWidth, int frameHeight) {
    GLContext::Options options;
    options.offscreen = true;
    options.width = frameWidth;
    options.height = frameHeight;
    options.title = name;
    std::unique_ptr<GLContext> context = GLContext::create(options);
    if (!context)
        ENGINE_LOG_ERROR("view: %s: cannot make an offscreen GLES2 context", name.c_str());
    return context;
}

}  // namespace

OffscreenView* OffscreenView::create(const std::string& name, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        ENGINE_LOG_ERROR("view: %s: the frame must be positive (%dx%d)", name.c_str(), frameWidth,
                         frameHeight);
        return nullptr;
    }
    std::unique_ptr<GLContext> context = makeContext(name, frameWidth, frameHeight);
    if (!context)
        return nullptr;
    auto* view = new OffscreenView();
    view->_context = std::move(context);
    view->setViewName(name);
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
    _context = makeContext(getViewName(), static_cast<int>(frame.width), static_cast<int>(frame.height));
    return _context != nullptr;
}

}  // namespace engine
