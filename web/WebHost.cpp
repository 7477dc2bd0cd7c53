#include "WebHost.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "Door/GameDoor.h"
#include "GameApplication.h"
#include "GameDefinitions.h"
#include "engine/app/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/SdlWindowView.h"
#include "engine/render/TextureCache.h"

namespace wexolo {
namespace {

// Fetches each of the music files (a comma-separated list) from music/ beside the page into the
// sounds folder, and tells the game of each as it arrives (wexolo_music_arrived).
EM_JS(void, fetchMusicFiles, (const char* names), {
    UTF8ToString(names).split(',').forEach(function(name) {
        fetch('music/' + name)
            .then(function(response) {
                if (!response.ok)
                    throw new Error(response.status + ' ' + response.statusText);
                return response.arrayBuffer();
            })
            .then(function(data) {
                FS.writeFile('/Resources/sounds/' + name, new Uint8Array(data));
                ccall('wexolo_music_arrived', null, ['string'], [name]);
            })
            .catch(function(error) { console.error('wexolo: music ' + name + ': ' + error.message); });
    });
});

constexpr double kFrameMs = 1000.0 / 60.0;
// After a stall (a background tab, a slow load) the game does not race to catch up.
constexpr int kMaxCatchUpFrames = 4;
// In fast mode: frames per call of the browser's loop, so that drawing does not set the pace.
constexpr int kFastFramesPerTick = 20;

void fetchLateMusic() {
    std::string names;
    for (const char* music : kStartupMusic)
        names += (names.empty() ? "" : ",") + std::string(music);
    fetchMusicFiles(names.c_str());
}

}  // namespace

WebHost::WebHost(PageOptions options, std::vector<ScriptEvent> script)
    : _options(std::move(options)), _input(std::move(script), nullptr, nullptr) {}

WebHost::~WebHost() = default;

bool WebHost::start(int cssWidth, int cssHeight) {
    _window = engine::SdlWindowView::create("Wexolo", cssWidth, cssHeight);
    if (!_window) {
        std::fprintf(stderr, "wexolo: cannot draw: no WebGL context for the canvas\n");
        return false;
    }
    engine::Director::getInstance()->setOpenGLView(_window);
    // One thread: the first frame decodes only the pictures it draws, the frames after it one more each.
    engine::TextureCache::setDecodingWhenIdle(true);
    engine::AudioEngine::init(engine::AudioEngine::Backend::SdlMixer);
    // Likewise the sound effects: one decoded in each frame after the first.
    engine::AudioEngine::getInstance()->setPreloadingWhenIdle(true);
    // The music comes after the first frame (fetchLateMusic): the rest of the files draw the title.
    for (const char* music : kStartupMusic)
        engine::AudioEngine::getInstance()->expectLateMusic(music);
    _application = std::make_unique<GameApplication>();
    if (!_application->deliverLaunch()) {
        std::fprintf(stderr, "wexolo: the game did not start (see the lines above)\n");
        return false;
    }
    if (_options.stage && !GameDoor::startStage(*_options.stage, true)) {
        std::fprintf(stderr, "wexolo: stage %d cannot be played (see the lines above)\n", *_options.stage);
        return false;
    }
    return true;
}

void WebHost::tick(double nowMs) {
    if (_finished)
        return;
    int due = 1;
    if (_options.fast) {
        due = kFastFramesPerTick;
    } else {
        if (_startMs < 0)
            _startMs = nowMs - kFrameMs;
        const double elapsedFrames = (nowMs - _startMs) / kFrameMs;
        due = static_cast<int>(elapsedFrames) - static_cast<int>(_frame);
        if (due > kMaxCatchUpFrames) {
            _startMs = nowMs - (_frame + 1) * kFrameMs;
            due = 1;
        }
    }
    for (int i = 0; i < due && !_finished; ++i)
        runFrame();
}

void WebHost::runFrame() {
    pollWindow();
    _input.feedFrame(_frame, *_window);
    engine::Director::getInstance()->mainLoop();
    if (_frame == 0) {
        // For measuring the start (web/bench): the first frame is drawn.
        EM_ASM(performance.mark('wexolo-first-frame'));
        fetchLateMusic();
    } else {
        engine::AudioEngine::getInstance()->preloadWaitingEffect();
    }
    ++_frame;
    // For measuring play (web/bench): an animation frame may run no game frame, or several.
    EM_ASM(window.wexoloGameFrames = $0, _frame);
    if (_options.frames && _frame >= *_options.frames) {
        _finished = true;
        std::printf("wexolo: done\n");
        std::fflush(stdout);
    }
}

void WebHost::pollWindow() {
    _tap.take(_events);
    for (const SDL_Event& event : _events) {
        SDL_Event forView;
        if (_touchFilter.translateForWindow(event, forView))
            _window->handleEvent(forView);
    }
}

}  // namespace wexolo

extern "C" EMSCRIPTEN_KEEPALIVE void wexolo_music_arrived(const char* name) {
    engine::AudioEngine::getInstance()->musicArrived(name);
}
