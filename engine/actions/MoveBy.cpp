/*
 * Places a node at start + delta × t while allowing for other movers. Each update compares the
 * node's position with the one it set last, so startWithTarget has to set both stored positions
 * first.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    if (action->initWithDuration(duration, delta)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration, "MoveBy"))
        return false;
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target)
        return;
    const Vec2& current = _target->getPosition();
    // Movement by others shifts the whole path: with start 0 and delta 100, a target left at 50
    // and found at 60 moves the start to 10 and the end to 110.
    if (current != _previousPosition)
        _startPosition += current - _previousPosition;
    // From the start each time rather than by increments, so the end is exactly start + delta.
    const Vec2 position = _startPosition + _delta * t;
    _target->setPosition(position);
    _previousPosition = position;
}

}  // namespace engine
