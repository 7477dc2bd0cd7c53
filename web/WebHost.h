#pragma once
// Runs the game in a browser page: the canvas as an SDL2 window over WebGL, sound through SDL_mixer
// (unlocked by the page on the first touch), the store in /data (the page's IndexedDB, made durable
// after every change), the phone's host calls answered by the page's host object, and frames on the
// browser's frame loop: 60 a second, or as fast as the page can with `fast`.

#include <SDL2/SDL_events.h>

#include <memory>
#include <string>
#include <vector>

#include "InputDriver.h"
#include "PageOptions.h"
#include "TouchFilter.h"
#include "WindowEventTap.h"

class GameApplication;

namespace engine {
class SdlWindowView;
}  // namespace engine

namespace wexolo {

class WebHost {
public:
    WebHost(PageOptions options, std::vector<ScriptEvent> script);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Opens the view on the canvas (its CSS size, which the page sets: SDL follows it when it changes),
    // the sound and the game; false (with the reason logged) when it cannot start.
    bool start(int cssWidth, int cssHeight);
    // One call of the browser's frame loop: the game frames due by now.
    void tick(double nowMs);
    bool isFinished() const { return _finished; }

private:
    void runFrame();
    void pollWindow();

    PageOptions _options;
    InputDriver _input;
    WindowEventTap _tap;
    std::vector<SDL_Event> _events;  // reused every frame
    TouchFilter _touchFilter;
    std::unique_ptr<GameApplication> _application;
    engine::SdlWindowView* _window = nullptr;  // retained by the director
    uint32_t _frame = 0;
    double _startMs = -1;
    bool _finished = false;
};

}  // namespace wexolo
