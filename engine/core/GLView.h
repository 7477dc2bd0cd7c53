#pragma once
// The abstract view: frame size in device pixels, the design resolution (fixed-width policy) and the
// queue of input events that the director drains at the start of every frame.

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class GLView : public Ref {
public:
    // False for the no-render view.
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    // Window views read their system events here and queue touches and lifecycle changes.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    virtual void end() {}

    // --- sizes ---
    // The frame is the device pixels the layout is made for; the surface, the pixels drawn on. They are
    // the same until a layout frame is pinned. Until a design resolution is set, the design resolution
    // is the frame size.
    const Size& getFrameSize() const { return _frameSize; }
    const Size& getSurfaceSize() const { return _surfaceSize; }
    // The surface's pixels; also the frame's while none is pinned.
    virtual void setFrameSize(float width, float height);
    // From now on the layout is made for a frame of width x height pixels whatever the surface becomes:
    // the surface shows it whole, as large as fits, centred, with bars on two sides (a window resized
    // to another shape, a portrait game in a landscape window).
    void pinLayoutFrame(float width, float height);
    bool isLayoutFramePinned() const { return _framePinned; }
    // Fixed width: the design width stays, window height = ceil(frame height * width / frame width).
    void setDesignResolutionSize(float width, float height);
    // The window size in design units after the policy (320 x 569 for 320 wide on 720 x 1280).
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Rect getVisibleRect() const { return Rect(Vec2::ZERO, _designSize); }
    // Surface pixels per window unit; equal in both axes under the fixed-width policy.
    float getScaleX() const { return _scale; }
    float getScaleY() const { return _scale; }
    // Where the window lands on the surface, in pixels from the lower-left corner; centred vertically, so
    // the rounded-up window height overhangs the frame by less than a unit in total.
    Rect getViewPortRect() const;
    // Surface pixels (origin top-left, y down, as SDL gives them) -> window units (origin lower-left, y
    // up); a point on a bar beside a pinned frame lies outside the window.
    Vec2 convertFramePointToWindow(const Vec2& framePixels) const;
    // The inverse: window units -> surface pixels, where a touch at that point arrives.
    Vec2 convertWindowPointToFrame(const Vec2& window) const;

    // --- input queue ---
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    enum class Lifecycle { EnterBackground, EnterForeground };
    struct InputEvent {
        enum class Kind { Touch, Lifecycle };
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 framePixels;  // touches only
        Touch::Pointer pointer = Touch::Pointer::Finger;
        Lifecycle lifecycle = Lifecycle::EnterBackground;
    };
    void queueTouch(TouchPhase phase, int id, float framePixelX, float framePixelY,
                    Touch::Pointer pointer = Touch::Pointer::Finger);
    void queueLifecycle(Lifecycle event);
    // Moves every queued event, oldest first, into `events` (cleared first; both keep their capacity).
    void takeQueuedInput(std::vector<InputEvent>& events);
    size_t getQueuedInputCount() const { return _queue.size(); }

    const std::string& getViewName() const { return _viewName; }

protected:
    GLView() = default;
    void setViewName(const std::string& name) { _viewName = name; }

private:
    void applyPolicy();

    std::string _viewName;
    Size _frameSize;
    Size _surfaceSize;
    bool _framePinned = false;
    Size _designSize;
    float _designWidth = 0;  // 0 until a design resolution is set
    float _scale = 1.0f;
    std::vector<InputEvent> _queue;
};

}  // namespace engine
