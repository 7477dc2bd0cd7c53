/*
 * Hands the sorted children to a picture on each visible visit; removals and reorders only mark
 * that picture stale, so redrawing waits for the next visit.
 */
#include "engine/scene/StillLayer.h"

namespace engine {

StillLayer* StillLayer::create() {
    auto* layer = new StillLayer();
    return autoreleaseOrDestroy(layer, layer->init());
}

void StillLayer::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible())
        return;
    // Must precede the picture's visit, which takes children past its drawn count as the new ones.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    _picture.visit(renderer, parentTransform.concat(getNodeToParentTransform()), children.data(),
                   children.size(), parentFlags);
}

void StillLayer::removeChild(Node* child, bool cleanup) {
    _picture.redraw();
    Node::removeChild(child, cleanup);
}

void StillLayer::removeAllChildrenWithCleanup(bool cleanup) {
    _picture.redraw();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void StillLayer::reorderChild(Node* child, int localZOrder) {
    // Swapping two children below the last drawn one changes neither count nor last pointer, so
    // the picture's own check would miss it.
    _picture.redraw();
    Node::reorderChild(child, localZOrder);
}

}  // namespace engine
