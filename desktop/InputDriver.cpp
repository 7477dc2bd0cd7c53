/*
 * Each frame, live window input and then the script's due events are turned into touches,
 * lifecycle changes and back presses for the view. Both sources pass their touches through one
 * helper, which converts window units to frame pixels and remembers the last position and whether
 * a finger is down. That shared state lets a move to the background cancel a touch at its last
 * place. What is fed is also handed to the recorder if there is one, except cancels and
 * screenshots.
 */
#include "InputDriver.h"

#include "InputRecorder.h"

namespace wexolo {

using engine::GLView;
using engine::Vec2;

InputDriver::InputDriver(std::vector<ScriptEvent> script, InputRecorder* recorder,
                         ScreenshotRequest onScreenshot, BackPress onBack)
    : _script(std::move(script)),
      _recorder(recorder),
      _onScreenshot(std::move(onScreenshot)),
      _onBack(std::move(onBack)) {}

void InputDriver::feedFrame(uint32_t frame, GLView& view) {
    feedLive(frame, view);
    feedScripted(frame, view);
}

void InputDriver::feedLive(uint32_t frame, GLView& view) {
    view.takeQueuedInput(_live);
    for (const GLView::InputEvent& event : _live) {
        if (event.kind == GLView::InputEvent::Kind::Lifecycle) {
            const bool background = event.lifecycle == GLView::Lifecycle::EnterBackground;
            view.queueLifecycle(event.lifecycle);
            record(frame, background ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground);
            continue;
        }
        if (event.phase == GLView::TouchPhase::Cancelled) {
            // The window cancels the finger when it goes to the background; a replayed "background"
            // does the same, so the cancel itself is not recorded.
            if (_fingerDown)
                view.queueTouch(GLView::TouchPhase::Cancelled, 0, _lastFrame.x, _lastFrame.y);
            _fingerDown = false;
            continue;
        }
        // The round trip through window units is deliberate: the engine gets a position computed
        // from the same value that is recorded, not the original frame pixels.
        const Vec2 window = view.convertFramePointToWindow(event.framePixels);
        const bool mouse = event.pointer == engine::Touch::Pointer::Mouse;
        queueTouch(view, event.phase, window, mouse);
        // Cancelled has already been dealt with above, so whatever is neither Began nor Moved is
        // recorded as Up.
        const ScriptEvent::Kind kind = event.phase == GLView::TouchPhase::Began   ? ScriptEvent::Kind::Down
                                       : event.phase == GLView::TouchPhase::Moved ? ScriptEvent::Kind::Move
                                                                                  : ScriptEvent::Kind::Up;
        record(frame, kind, window, mouse);
    }
    // Presses are counted, not flagged, so two within one frame give two calls and two recorded
    // events.
    for (; _backPresses > 0; --_backPresses) {
        if (_onBack)
            _onBack();
        record(frame, ScriptEvent::Kind::Back);
    }
}

// Relies on the script being in frame order, as it stops at the first later event. With events at
// frames 3, 3 and 8, frame 3 feeds two and leaves _next at 2.
void InputDriver::feedScripted(uint32_t frame, GLView& view) {
    for (; _next < _script.size() && _script[_next].frame <= frame; ++_next) {
        const ScriptEvent& event = _script[_next];
        const Vec2 window(event.x, event.y);
        switch (event.kind) {
            case ScriptEvent::Kind::Down:
                queueTouch(view, GLView::TouchPhase::Began, window, event.mouse);
                break;
            case ScriptEvent::Kind::Move:
                queueTouch(view, GLView::TouchPhase::Moved, window, event.mouse);
                break;
            case ScriptEvent::Kind::Up:
                queueTouch(view, GLView::TouchPhase::Ended, window, event.mouse);
                break;
            case ScriptEvent::Kind::Background:
                // As the window does: a finger still down is cancelled first.
                if (_fingerDown)
                    view.queueTouch(GLView::TouchPhase::Cancelled, 0, _lastFrame.x, _lastFrame.y);
                _fingerDown = false;
                view.queueLifecycle(GLView::Lifecycle::EnterBackground);
                break;
            case ScriptEvent::Kind::Foreground:
                view.queueLifecycle(GLView::Lifecycle::EnterForeground);
                break;
            case ScriptEvent::Kind::Back:
                if (_onBack)
                    _onBack();
                break;
            case ScriptEvent::Kind::Screenshot:
                if (_onScreenshot)
                    _onScreenshot(event.file);
                // Continues the for loop, not the switch: _next still advances, but the screenshot
                // is not recorded.
                continue;
        }
        record(frame, event.kind, window, event.mouse);
    }
}

// Every touch uses id 0, so live and scripted input act as one finger. A move updates only the
// position and leaves _fingerDown as it was.
void InputDriver::queueTouch(GLView& view, GLView::TouchPhase phase, const Vec2& window, bool mouse) {
    _lastFrame = view.convertWindowPointToFrame(window);
    if (phase == GLView::TouchPhase::Began)
        _fingerDown = true;
    else if (phase == GLView::TouchPhase::Ended)
        _fingerDown = false;
    view.queueTouch(phase, 0, _lastFrame.x, _lastFrame.y,
                    mouse ? engine::Touch::Pointer::Mouse : engine::Touch::Pointer::Finger);
}

void InputDriver::record(uint32_t frame, ScriptEvent::Kind kind, const Vec2& window, bool mouse) {
    if (!_recorder)
        return;
    ScriptEvent event;
    event.frame = frame;
    event.kind = kind;
    event.x = window.x;
    event.y = window.y;
    event.mouse = mouse;
    _recorder->record(event);
}

}  // namespace wexolo
