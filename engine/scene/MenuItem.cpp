/*
 * Holds the enabled and pressed flags and a callback; a menu tests touches with
 * containsWorldPoint, drives the pressed flag and calls activate, which does nothing when the item
 * is disabled or has no callback.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    return autoreleaseOrDestroy(item, item->initWithCallback(callback));
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback)
        return;
    // The callback may remove the item; keep it alive until the call returns.
    retain();
    _callback(this);
    release();
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // The point is brought into the item's own space, so the test follows the rotation and scale
    // of the item and its ancestors.
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
