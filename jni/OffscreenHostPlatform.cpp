// This machine's platform: no host surface and no sound card to speak of, so the frames draw into an
// offscreen GLES2 context (SDL's offscreen driver) and the sound mixes into SDL's dummy device.

#include <SDL2/SDL.h>

#include "HostPlatform.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/OffscreenView.h"

namespace wexolo_jni {

namespace {
constexpr const char* kViewName = "Wexolo";
}  // namespace

engine::GLView* openHostView(int frameWidth, int frameHeight) {
    return engine::OffscreenView::create(kViewName, frameWidth, frameHeight);
}

void openHostAudio() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::AudioEngine::init(engine::AudioEngine::Backend::SdlMixer);
}

void closeHostPlatform() {
    engine::AudioEngine::end();
    SDL_Quit();
}

}  // namespace wexolo_jni
