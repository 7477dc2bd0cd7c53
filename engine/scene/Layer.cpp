/*
 * Sets a node up to cover the window, with its position naming the lower-left corner while scaling
 * and rotation still work about the middle.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/internal/SceneContext.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleaseOrDestroy(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(SceneContext::get().getWinSize());
    return true;
}

}  // namespace engine
