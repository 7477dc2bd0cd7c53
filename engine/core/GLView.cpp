/*
 * Fits a layout of fixed design width to the frame, converts points between surface pixels and
 * window units, and queues input. Each size setter ends in applyPolicy, which derives the design
 * size and the scale that the viewport and both conversions read. Touches are queued in raw
 * surface pixels, and takeQueuedInput hands over the whole queue at once.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void GLView::setFrameSize(float width, float height) {
    _surfaceSize = Size(width, height);
    if (!_framePinned)
        _frameSize = _surfaceSize;
    applyPolicy();
}

void GLView::pinLayoutFrame(float width, float height) {
    ENGINE_ASSERT(width > 0 && height > 0, "a layout frame must be positive");
    if (width <= 0 || height <= 0)
        return;
    _framePinned = true;
    _frameSize = Size(width, height);
    applyPolicy();
}

void GLView::setDesignResolutionSize(float width, float height) {
    ENGINE_ASSERT(width > 0 && height > 0, "design resolution must be positive");
    if (width <= 0 || height <= 0)
        return;
    // Only the width is kept: the window height follows from the frame's shape.
    _designWidth = width;
    applyPolicy();
}

void GLView::applyPolicy() {
    // Without a design width or a frame width there is no ratio to form, so one unit is one pixel.
    if (_designWidth <= 0 || _frameSize.width <= 0) {
        _designSize = _frameSize;
        _scale = 1.0f;
        return;
    }
    // Double keeps exact ratios (640 x 960 -> 480) from rounding up to the next unit.
    const double height = std::ceil(static_cast<double>(_frameSize.height) * _designWidth / _frameSize.width);
    // For 320 wide on 720 x 1280 the height is 568.9, rounded up to 569, and the scale is 2.25.
    _designSize = Size(_designWidth, static_cast<float>(height));
    _scale = _frameSize.width / _designWidth;
    // A pinned frame fits the surface; one the surface's size is drawn exactly as unpinned.
    if (_framePinned && _surfaceSize.width > 0 && _surfaceSize.height > 0 && _surfaceSize != _frameSize)
        _scale *= std::min(_surfaceSize.width / _frameSize.width, _surfaceSize.height / _frameSize.height);
}

Rect GLView::getViewPortRect() const {
    const float width = _designSize.width * _scale;
    const float height = _designSize.height * _scale;
    // In that case the window is 1280.25 pixels high and starts at -0.125. A 640 x 960 frame
    // pinned on a 1280 x 960 surface starts at x = 320, with a bar on each side.
    return Rect((_surfaceSize.width - width) * 0.5f, (_surfaceSize.height - height) * 0.5f, width, height);
}

Vec2 GLView::convertFramePointToWindow(const Vec2& framePixels) const {
    const Rect viewPort = getViewPortRect();
    // The viewport is centred, so its offset from the top edge equals its offset from the bottom.
    return Vec2((framePixels.x - viewPort.origin.x) / _scale,
                _designSize.height - (framePixels.y - viewPort.origin.y) / _scale);
}

Vec2 GLView::convertWindowPointToFrame(const Vec2& window) const {
    const Rect viewPort = getViewPortRect();
    return Vec2(window.x * _scale + viewPort.origin.x,
                (_designSize.height - window.y) * _scale + viewPort.origin.y);
}

void GLView::queueTouch(TouchPhase phase, int id, float framePixelX, float framePixelY,
                        Touch::Pointer pointer) {
    InputEvent event;
    event.kind = InputEvent::Kind::Touch;
    event.pointer = pointer;
    event.phase = phase;
    event.id = id;
    event.framePixels = Vec2(framePixelX, framePixelY);
    _queue.push_back(event);
}

void GLView::queueLifecycle(Lifecycle lifecycle) {
    InputEvent event;
    event.kind = InputEvent::Kind::Lifecycle;
    event.lifecycle = lifecycle;
    _queue.push_back(event);
}

void GLView::takeQueuedInput(std::vector<InputEvent>& events) {
    // Cleared before the swap, or the caller's old events would land in the queue and be delivered
    // again.
    events.clear();
    events.swap(_queue);
}

}  // namespace engine
