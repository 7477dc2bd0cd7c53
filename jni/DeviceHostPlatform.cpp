// A phone's platform: the frames draw into the context that the host's GL view made current on its GL
// thread, and the sound goes to the device through SDL's native OpenSL ES driver, which needs no Java
// class of SDL's own (docs/android.md).

#include <SDL2/SDL.h>

#include "HostPlatform.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HostContextView.h"

namespace wexolo_jni {

namespace {
constexpr const char* kViewName = "Wexolo";
}  // namespace

engine::GLView* openHostView(int frameWidth, int frameHeight) {
    return engine::HostContextView::create(kViewName, frameWidth, frameHeight);
}

void openHostAudio() {
    // SDL's Android build wants its own activity to have started it; the app's activity is its own, and
    // the audio driver below is native code that needs nothing of SDL's Java side.
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "openslES");
    engine::AudioEngine::init(engine::AudioEngine::Backend::SdlMixer);
}

void closeHostPlatform() {
    engine::AudioEngine::end();
    SDL_Quit();
}

}  // namespace wexolo_jni
