/*
 * Runs a visible SDL window as a game view, turning SDL events into queued touches, lifecycle
 * changes and a close flag. Events enter through pollEvents or directly through handleEvent, which
 * filters them by window and passes them to the small helpers. Two flags keep the queued stream
 * consistent: one tracks whether a touch is open, the other whether the application is in the
 * background, so repeated events add nothing. A close request only sets a flag; the window lasts
 * until end() or destruction.
 */
#include "engine/platform/SdlWindowView.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

namespace engine {

SdlWindowView::SdlWindowView() = default;

// Defined where GLContext is complete, as the unique_ptr member requires.
SdlWindowView::~SdlWindowView() = default;

SdlWindowView* SdlWindowView::create(const std::string& title, int width, int height, bool resizable) {
    // A driver hint left by an earlier offscreen context would turn this window into a surface.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    GLContext::Options options;
    options.width = width;
    options.height = height;
    options.title = title;
    options.resizable = resizable;
    std::unique_ptr<GLContext> context = GLContext::create(options);
    if (!context) {
        ENGINE_LOG_ERROR("view: %s: cannot open a window", title.c_str());
        return nullptr;
    }
    // With no display SDL falls back to its surface-only drivers, which show nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
        ENGINE_LOG_ERROR("view: %s: no display to open a window on (video driver '%s')", title.c_str(),
                         driver ? driver : "none");
        return nullptr;
    }
    auto* view = new SdlWindowView();
    view->_context = std::move(context);
    // The id is kept so that handleEvent can drop events meant for other windows.
    view->_windowID = SDL_GetWindowID(view->_context->getWindow());
    view->setViewName(title);
    // Must follow the assignment of the context, which refreshFrameSize uses without a null check.
    view->refreshFrameSize();
    return autoreleaseOrDestroy(view);
}

void SdlWindowView::swapBuffers() {
    if (_context)
        _context->swapBuffers();
}

void SdlWindowView::end() {
    _context.reset();
    // An open touch is forgotten without a Cancelled being queued.
    _fingerDown = false;
}

void SdlWindowView::refreshFrameSize() {
    _context->refreshDrawableSize();
    const int w = _context->getDrawableWidth();
    const int h = _context->getDrawableHeight();
    // A minimised window may report nothing; the last real size stays.
    if (w > 0 && h > 0)
        setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void SdlWindowView::pollEvents() {
    if (!_context)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

// Scales window units to surface pixels: in a window 800 units wide over a 1600-pixel surface, x
// 200 becomes 400. A window side of zero gives 0 instead of a division by zero. The result is kept
// in _lastX and _lastY for a later cancel.
void SdlWindowView::queueMouse(TouchPhase phase, int windowX, int windowY, unsigned int mouseID) {
    // Mouse positions are in screen units; the frame is in drawable pixels (more on high-DPI screens).
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_context->getWindow(), &windowW, &windowH);
    const Size& frame = getSurfaceSize();
    _lastX = windowW > 0 ? static_cast<float>(windowX) * frame.width / static_cast<float>(windowW) : 0;
    _lastY = windowH > 0 ? static_cast<float>(windowY) * frame.height / static_cast<float>(windowH) : 0;
    // SDL marks the mouse events it makes from a touch screen's fingers with the touch mouse id.
    queueTouch(phase, 0, _lastX, _lastY,
               mouseID == SDL_TOUCH_MOUSEID ? Touch::Pointer::Finger : Touch::Pointer::Mouse);
}

// Minimising can bring both a minimise and a focus-loss event; only the first gets past this
// check.
void SdlWindowView::enterBackground() {
    if (_inBackground)
        return;
    _inBackground = true;
    // The touch is cancelled at its last known position, ahead of the lifecycle change. With the
    // flag cleared, the button release that may follow is ignored, so the touch does not end
    // twice.
    if (_fingerDown) {
        _fingerDown = false;
        queueTouch(TouchPhase::Cancelled, 0, _lastX, _lastY);
    }
    queueLifecycle(Lifecycle::EnterBackground);
}

void SdlWindowView::enterForeground() {
    // Focus gained without an earlier loss, as when the window first opens, queues nothing.
    if (!_inBackground)
        return;
    _inBackground = false;
    queueLifecycle(Lifecycle::EnterForeground);
}

void SdlWindowView::handleEvent(const SDL_Event& event) {
    // Checked again for each event, because hosts may call this directly after end().
    if (!_context)
        return;
    switch (event.type) {
        case SDL_QUIT:
            _shouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            // Touches and background changes of another window must not reach this view.
            if (event.window.windowID != _windowID)
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshFrameSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _shouldClose = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A second press while a touch is open is dropped, so each Began is matched by one
            // Ended or Cancelled unless end() intervenes.
            if (event.button.windowID != _windowID || event.button.button != SDL_BUTTON_LEFT || _fingerDown)
                break;
            _fingerDown = true;
            queueMouse(TouchPhase::Began, event.button.x, event.button.y, event.button.which);
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the button is held; hovering queues nothing.
            if (event.motion.windowID != _windowID || !_fingerDown)
                break;
            queueMouse(TouchPhase::Moved, event.motion.x, event.motion.y, event.motion.which);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was never taken, or was already cancelled, is skipped.
            if (event.button.windowID != _windowID || event.button.button != SDL_BUTTON_LEFT || !_fingerDown)
                break;
            _fingerDown = false;
            queueMouse(TouchPhase::Ended, event.button.x, event.button.y, event.button.which);
            break;
        default:
            break;
    }
}

}  // namespace engine
