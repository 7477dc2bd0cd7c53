#pragma once
// Fades the running scene to black over the first half of the duration, then the new scene in from
// black over the second half; the black layer is fully opaque exactly half way.

#include "engine/app/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    // `duration` in seconds for the whole change.
    static TransitionFade* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);

    // The window-sized black layer drawn over the shown scene.
    LayerColor* getFadeLayer() const { return _fadeLayer; }

protected:
    TransitionFade() = default;
    void updateProgress(float progress) override;

private:
    LayerColor* _fadeLayer = nullptr;  // a child
};

}  // namespace engine
