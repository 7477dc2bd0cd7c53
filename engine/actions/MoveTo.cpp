/*
 * Sets a node's position outright on each update, between a stored start and end. Unlike MoveBy,
 * it overwrites whatever else moved the target in between, so concurrent moves do not add up.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    if (action->initWithDuration(duration, position)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration, "MoveTo"))
        return false;
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a repeated run sets off from where the target then is.
    _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target)
        return;
    _target->setPosition(
        Vec2(lerp(_startPosition.x, _endPosition.x, t), lerp(_startPosition.y, _endPosition.y, t)));
}

}  // namespace engine
