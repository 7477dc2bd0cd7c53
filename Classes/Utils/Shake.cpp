/*
 * Moves its target to a fresh random point on each step, between recording the position in
 * startWithTarget and restoring it in stop.
 */
#include "Utils/Shake.h"

#include "Utils/RandomHelper.h"
#include "engine/scene/Node.h"

using namespace engine;

Shake* Shake::create(float duration, float strength) {
    return create(duration, strength, strength);
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    if (shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->autorelease();
        return shake;
    }
    delete shake;
    return nullptr;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration, "Shake"))
        return false;
    _strengthX = strengthX;
    _strengthY = strengthY;
    return true;
}

Shake::~Shake() = default;

Shake* Shake::clone() const {
    return create(_duration, _strengthX, _strengthY);
}

Shake* Shake::reverse() const {
    return nullptr;
}

void Shake::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start rather than at creation, so the same shake can run again from a new
    // position.
    _initialX = target->getPositionX();
    _initialY = target->getPositionY();
}

void Shake::stop() {
    // Restores the position before the base class's stop, while _target is still set.
    if (_target)
        _target->setPosition(_initialX, _initialY);
    ActionInterval::stop();
}

void Shake::update(float) {
    if (!_target)
        return;
    // The time argument is ignored, so the shaking does not fade; strength 5 draws from -5 up to
    // but excluding 5.
    const float x = fgRangeRand(-_strengthX, _strengthX);
    const float y = fgRangeRand(-_strengthY, _strengthY);
    _target->setPosition(x, y);
}
