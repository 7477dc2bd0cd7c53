/*
 * Interpolates a node's opacity between a value read in startWithTarget and a fixed end, so update
 * relies on the start having run.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    if (action->initWithDuration(duration, opacity, "FadeTo")) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity, const char* kind) {
    if (!ActionInterval::initWithDuration(duration, kind))
        return false;
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a repeated run fades from the opacity the last one left.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target)
        return;
    const float value = lerp(_fromOpacity, _toOpacity, t);
    // A bare cast would truncate: from 0 to 255 at t = 0.5 the value 127.5 becomes 128, not 127.
    _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
