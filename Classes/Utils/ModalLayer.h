#pragma once
// A layer that takes every touch reaching it while it is in the running scene, so nothing beneath it
// gets one; menus on the layer itself, asked before it, still work. The pause panel derives from it.

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class ModalLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ModalLayer)
    ~ModalLayer() override;

    // After the usual entering: a swallowing touch listener at the layer's scene-graph place.
    void onEnter() override;
    // Removes the layer's listeners, then the usual leaving.
    void onExit() override;
    bool init() override;
    // Removes the layer from its parent with cleanup (its actions and scheduled calls stop).
    virtual void menuCloseCallBack(engine::Ref* sender);

protected:
    ModalLayer() = default;
};
