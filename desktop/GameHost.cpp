#include "GameHost.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>

#include "Door/GameDoor.h"
#include "FramePacer.h"
#include "GameApplication.h"
#include "InputDriver.h"
#include "TraceOutput.h"
#include "WindowEventTap.h"
#include "WindowIcon.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/OffscreenView.h"
#include "engine/platform/SdlWindowView.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLContext.h"

namespace wexolo {
namespace {

constexpr const char* kWindowTitle = "Wexolo";
const engine::Size kDefaultShape(450, 800);

volatile std::sig_atomic_t gQuitSignal = 0;

void onQuitSignal(int) {
    gQuitSignal = 1;
}

// A display server named in the environment, or a video driver chosen there.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = SDL_getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

void reportNoOffscreenDriver() {
    std::fprintf(stderr, "wexolo: cannot draw offscreen (no GLES2 driver for SDL's offscreen video)\n");
}

// The game is laid out once, for the view's first shape, and keeps that layout when the window changes.
// A window that is not taller than wide gets a portrait frame of the default shape inside it.
void pinPortraitFrame(engine::GLView& view) {
    const engine::Size surface = view.getSurfaceSize();
    if (surface.width < surface.height) {
        view.pinLayoutFrame(surface.width, surface.height);
        return;
    }
    // Not rounded: the frame keeps the default shape exactly, and with it the default layout.
    view.pinLayoutFrame(surface.height * kDefaultShape.width / kDefaultShape.height, surface.height);
}

bool isSurfaceOnlyDriver(const char* driver) {
    return !driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

}  // namespace

GameHost::GameHost(const Options& options, std::vector<ScriptEvent> script, std::string resources)
    : _options(options),
      _script(std::move(script)),
      _resources(std::move(resources)),
      _services(options.headless, options.traceHost) {}

GameHost::~GameHost() = default;

int GameHost::run() {
    if (!_options.recordFile.empty()) {
        std::string error;
        if (!_recorder.open(_options.recordFile, _options.windowWidth, _options.windowHeight, error)) {
            std::fprintf(stderr, "wexolo: cannot record: %s\n", error.c_str());
            return 1;
        }
    }
    // Our own handlers, in both modes: Ctrl-C ends a run as cleanly as closing the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);

    if (!claimStandardOutputForTraces())
        std::fprintf(stderr, "wexolo: standard output cannot be kept for the traces alone\n");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(_resources);
    if (!_options.dataDir.empty())
        files->setWritablePath(_options.dataDir);
    if (_options.traceHost)
        engine::JniHelper::setTraceHook(writeTraceLine);
    if (_options.traceSound)
        engine::AudioEngine::setTraceHook(writeTraceLine);
    engine::JniHelper::setCallHook([this](const char* method, const engine::JniHelper::Argument* arguments,
                                          size_t count) { _services.answer(method, arguments, count); });

    // The pictures decode on other cores while the GL driver starts. Video starts first: SDL's D-Bus
    // start can fork a launcher, and a child forked while those threads hold an allocator's lock (the
    // sanitizers' allocator has no fork handlers) hangs before its exec.
    bool started = startVideo();
    if (started) {
        GameApplication::prefetchLaunchImages();
        started = openView();
    }
    if (started) {
        openAudio();
        started = launch();
    }
    if (started)
        runFrames();
    shutDown();
    if (_recorder.hasFailed()) {
        std::fprintf(stderr, "wexolo: could not write all of the recording %s\n",
                     _options.recordFile.c_str());
        _failed = true;
    }
    return started && !_failed ? 0 : 1;
}

bool GameHost::startVideo() {
    if (_options.headless) {
        _videoOpened = engine::GLContext::startVideo(true);
        if (!_videoOpened)
            reportNoOffscreenDriver();
        return _videoOpened;
    }
    // Asked first, so that a machine without a display gets one message that says what to do (and no
    // complaints from the display libraries SDL would probe).
    const bool displayNamed = hasDisplay();
    // With only an X display named, Wayland is not probed: its library complains by itself when it
    // finds no compositor, next to our message when the X display is not there either.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    _videoOpened = displayNamed && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!_videoOpened || isSurfaceOnlyDriver(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr,
                     "wexolo: no display to open a window on; to play without one, run "
                     "'wexolo --headless' (with --script FILE and --screenshot FILE)\n");
        return false;
    }
    return true;
}

bool GameHost::openView() {
    if (_options.headless) {
        _view = engine::OffscreenView::create(kWindowTitle, _options.windowWidth, _options.windowHeight);
        if (!_view) {
            reportNoOffscreenDriver();
            return false;
        }
        pinPortraitFrame(*_view);
        engine::Director::getInstance()->setOpenGLView(_view);
        return true;
    }
    _tap = std::make_unique<WindowEventTap>();
    _window = engine::SdlWindowView::create(kWindowTitle, _options.windowWidth, _options.windowHeight);
    if (!_window) {
        std::fprintf(stderr, "wexolo: cannot open a %dx%d window with OpenGL ES 2.0\n", _options.windowWidth,
                     _options.windowHeight);
        return false;
    }
    _view = _window;
    SDL_Window* window = _window->getContext()->getWindow();
    SDL_SetWindowMinimumSize(window, kMinWindowSide, kMinWindowSide);
    setWindowIcon(window);
    pinPortraitFrame(*_view);
    engine::Director::getInstance()->setOpenGLView(_view);
    return true;
}

void GameHost::openAudio() {
    if (_options.mute) {
        engine::AudioEngine::init(engine::AudioEngine::Backend::Silent);
        return;
    }
    // Headless runs mix through SDL's dummy device: the whole audio path runs, nothing is heard.
    if (_options.headless)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::AudioEngine::init(engine::AudioEngine::Backend::SdlMixer);
}

bool GameHost::launch() {
    _application = std::make_unique<GameApplication>();
    if (!_application->deliverLaunch()) {
        std::fprintf(stderr, "wexolo: the game did not start (see the lines above)\n");
        return false;
    }
    if (_options.stage) {
        if (!GameDoor::startStage(*_options.stage, true)) {
            std::fprintf(stderr, "wexolo: stage %d cannot be played (see the lines above)\n",
                         *_options.stage);
            return false;
        }
    }
    return true;
}

void GameHost::runFrames() {
    engine::Director* director = engine::Director::getInstance();
    InputDriver input(
        std::move(_script), _recorder.isOpen() ? &_recorder : nullptr,
        [this](const std::string& file) { requestScreenshot(file); }, [] { GameDoor::back(); });
    FramePacer pacer(director->getAnimationInterval());
    const uint64_t frameLimit = _options.frames ? static_cast<uint64_t>(*_options.frames) : UINT32_MAX;
    bool closed = false;
    for (uint64_t frame = 0; frame < frameLimit; ++frame) {
        if (_window)
            pollWindow(input);
        if (gQuitSignal || (_window && _window->windowShouldClose())) {
            closed = true;
            break;
        }
        input.feedFrame(static_cast<uint32_t>(frame), *_view);
        if (frame + 1 == frameLimit && !_options.screenshotFile.empty())
            requestScreenshot(_options.screenshotFile);
        director->mainLoop();
        _services.collectLaunchers();
        if (_window)
            pacer.waitForNextFrame();
    }
    // A run that ends by closing draws one more frame for the screenshot it was asked for.
    if (closed && !_options.screenshotFile.empty()) {
        requestScreenshot(_options.screenshotFile);
        director->mainLoop();
    }
}

void GameHost::pollWindow(InputDriver& input) {
    _tap->take(_events);
    for (const SDL_Event& event : _events) {
        if (event.type == SDL_KEYDOWN) {
            pressKey(event.key, input);
            continue;
        }
        SDL_Event forView;
        if (_touchFilter.translateForWindow(event, forView))
            _window->handleEvent(forView);
    }
}

void GameHost::pressKey(const SDL_KeyboardEvent& key, InputDriver& input) {
    const SDL_Keycode code = key.keysym.sym;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (code == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        if (!key.repeat)
            toggleFullScreen();
    } else if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        if (!key.repeat)
            input.pressBack();
    }
}

void GameHost::toggleFullScreen() {
    SDL_Window* window = _window->getContext()->getWindow();
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "wexolo: cannot switch full screen: %s\n", SDL_GetError());
}

void GameHost::requestScreenshot(const std::string& file) {
    engine::Director::getInstance()->captureNextFrame(
        [this](bool succeeded, const std::string& path) {
            if (!succeeded) {
                std::fprintf(stderr, "wexolo: screenshot %s was not written (see the lines above)\n",
                             path.c_str());
                _failed = true;
            }
        },
        file);
}

void GameHost::shutDown() {
    engine::Director::getInstance()->end();
    _application.reset();
    engine::AudioEngine::end();
    engine::UserDefault::destroyInstance();
    engine::JniHelper::setTraceHook(nullptr);
    engine::JniHelper::setCallHook(nullptr);
    engine::AudioEngine::setTraceHook(nullptr);
    _tap.reset();
    _window = nullptr;
    _view = nullptr;
    if (_videoOpened)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace wexolo
