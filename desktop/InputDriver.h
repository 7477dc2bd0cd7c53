#pragma once
// Feeds a frame's input to the view: the script's events of that frame, and whatever the window queued,
// recording both as script lines. Touches are handed to the engine in frame pixels computed from
// their window units, the same way whether they were played live or come from a script, so that a
// recorded run and its replay give the engine bit-identical input.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InputScript.h"
#include "engine/core/GLView.h"

namespace wexolo {

class InputRecorder;

class InputDriver {
public:
    using ScreenshotRequest = std::function<void(const std::string& file)>;
    using BackPress = std::function<void()>;

    // `recorder` may be null; it must outlive the driver.
    InputDriver(std::vector<ScriptEvent> script, InputRecorder* recorder, ScreenshotRequest onScreenshot,
                BackPress onBack = nullptr);

    // The window's back key (Escape), pressed since the last frame; fed with the next frame's input.
    void pressBack() { ++_backPresses; }

    // Call once per frame, before the frame runs: takes what the window queued on `view`, adds the
    // script's events of `frame`, and leaves them all queued for the frame.
    void feedFrame(uint32_t frame, engine::GLView& view);
    // True when every scripted event has been fed.
    bool isScriptDone() const { return _next >= _script.size(); }

private:
    void feedLive(uint32_t frame, engine::GLView& view);
    void feedScripted(uint32_t frame, engine::GLView& view);
    void queueTouch(engine::GLView& view, engine::GLView::TouchPhase phase, const engine::Vec2& window,
                    bool mouse);
    void record(uint32_t frame, ScriptEvent::Kind kind, const engine::Vec2& window = engine::Vec2::ZERO,
                bool mouse = false);

    std::vector<ScriptEvent> _script;
    size_t _next = 0;
    InputRecorder* _recorder = nullptr;
    ScreenshotRequest _onScreenshot;
    BackPress _onBack;
    int _backPresses = 0;
    std::vector<engine::GLView::InputEvent> _live;  // reused every frame
    bool _fingerDown = false;
    engine::Vec2 _lastFrame;  // frame pixels of the last touch handed on
};

}  // namespace wexolo
