#pragma once
// Runs the game as the device host would: makes the view (a window, or offscreen when headless), the
// sound device and the settings store, launches the game's application, and runs fixed 1/60-s frames
// with the window's and the script's input until the frame limit, the window closing or a signal.

#include <SDL2/SDL_events.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopServices.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "TouchFilter.h"

class GameApplication;

namespace engine {
class GLView;
class SdlWindowView;
}  // namespace engine

namespace wexolo {

class InputDriver;
class WindowEventTap;

class GameHost {
public:
    // `script` is the parsed --script (empty without one); `resources` the Resources folder to play from.
    GameHost(const Options& options, std::vector<ScriptEvent> script, std::string resources);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The process's exit code: 0 after a clean run, 1 when the game could not start or a file asked
    // for (recording, screenshot) could not be written.
    int run();

private:
    bool startVideo();
    bool openView();
    void openAudio();
    bool launch();
    void runFrames();
    void pollWindow(InputDriver& input);
    void pressKey(const SDL_KeyboardEvent& key, InputDriver& input);
    void toggleFullScreen();
    void requestScreenshot(const std::string& file);
    void shutDown();

    Options _options;
    std::vector<ScriptEvent> _script;
    std::string _resources;
    InputRecorder _recorder;
    std::unique_ptr<WindowEventTap> _tap;  // windowed only
    std::vector<SDL_Event> _events;        // reused every frame
    TouchFilter _touchFilter;
    DesktopServices _services;
    std::unique_ptr<GameApplication> _application;
    engine::GLView* _view = nullptr;           // retained by the director
    engine::SdlWindowView* _window = nullptr;  // the same view when windowed
    bool _videoOpened = false;
    bool _failed = false;
};

}  // namespace wexolo
