/*
 * Wraps an interval action and forwards start, step and stop to it, multiplying the frame time on
 * the way. Completion is the inner action's own, so this class keeps no clock.
 */
#include "engine/actions/Speed.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Zero is accepted and freezes the inner action, because its steps then advance by 0 s.
bool validSpeed(float speed) {
    return std::isfinite(speed) && speed >= 0;
}
}  // namespace

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action || !validSpeed(speed)) {
        ENGINE_LOG_ERROR("actions: Speed: %s", action ? "invalid speed" : "null action");
        return nullptr;
    }
    auto* result = new Speed();
    result->_inner = action;
    action->retain();
    result->_speed = speed;
    result->autorelease();
    return result;
}

Speed::~Speed() {
    safeRelease(_inner);
}

Speed* Speed::clone() const {
    return create(_inner->clone(), _speed);
}

Speed* Speed::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

bool Speed::isDone() const {
    return _inner->isDone();
}

void Speed::setSpeed(float speed) {
    if (validSpeed(speed))
        _speed = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    // The inner action is stopped before the base class, and just while a target is set.
    if (_target)
        _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2, a step of 1/60 s advances the inner action by 1/30 s.
    if (_target)
        _inner->step(dt * _speed);
}

}  // namespace engine
