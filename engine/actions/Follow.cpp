#include "engine/actions/Follow.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

Follow* Follow::create(Node* followed, const Rect& boundary) {
    if (!followed) {
        ENGINE_LOG_ERROR("actions: Follow: null followed node");
        return nullptr;
    }
    auto* action = new Follow();
    action->_followed = followed;
    followed->retain();
    action->_boundary = boundary;
    return autoreleaseOrDestroy(action);
}

Follow::~Follow() {
    safeRelease(_followed);
}

Follow* Follow::clone() const {
    return create(_followed, _boundary);
}

void Follow::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    const Size window = SceneContext::get().getWinSize();
    _halfWindow = Vec2(window.width * 0.5f, window.height * 0.5f);
    _bounded = !_boundary.equals(Rect::ZERO);
    _fullyCovered = false;
    if (!_bounded)
        return;
    const Rect& b = _boundary;
    _left = -(b.origin.x + b.size.width - window.width);
    _right = -b.origin.x;
    _top = -b.origin.y;
    _bottom = -(b.origin.y + b.size.height - window.height);
    // Window width 800 with a boundary from 0 to 600 gives left 200 and right 0; both become 100.
    // std::clamp needs its low bound not above its high one.
    if (_right < _left)
        _left = _right = (_left + _right) * 0.5f;
    if (_top < _bottom)
        _top = _bottom = (_top + _bottom) * 0.5f;
    _fullyCovered = _left == _right && _top == _bottom;
}

void Follow::step(float dt) {
    (void)dt;
    if (!_target || _fullyCovered)
        return;
    // Window width 800 and a followed x of 1000 give 400 - 1000 = -600.
    const Vec2 centred = _halfWindow - _followed->getPosition();
    if (!_bounded) {
        _target->setPosition(centred);
        return;
    }
    _target->setPosition(Vec2(std::clamp(centred.x, _left, _right), std::clamp(centred.y, _bottom, _top)));
}

}  // namespace engine
