/*
 * Covers the scene chosen by the base class with a black layer, and turns each progress value into
 * that layer's opacity and the choice of scene.
 */
#include "engine/app/TransitionFade.h"

#include <cmath>

#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    auto* transition = new TransitionFade();
    return autoreleaseOrDestroy(transition, transition->initWithDuration(duration, scene));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    _fadeLayer = LayerColor::create(Color4B(0, 0, 0, 0));
    if (!_fadeLayer)
        return false;
    addChild(_fadeLayer);
    return true;
}

void TransitionFade::updateProgress(float progress) {
    // 0 -> 255 over the first half, 255 -> 0 over the second.
    const float darkness = progress < 0.5f ? progress * 2.0f : (1.0f - progress) * 2.0f;
    // Progress 0.25 gives darkness 0.5, so 127.5, which lround takes to 128.
    _fadeLayer->setOpacity(static_cast<uint8_t>(std::lround(darkness * 255.0f)));
    // The swap falls where darkness is 1, so the opaque layer hides it.
    setShowIncoming(progress >= 0.5f);
}

}  // namespace engine
