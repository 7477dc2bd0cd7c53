/*
 * Blends the target's colour towards a fixed one, channel by channel. The starting colour is read
 * from the node at each start, so clones carry just the duration and the goal.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    if (action->initWithDuration(duration, color)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration, "TintTo"))
        return false;
    _toColor = color;
    return true;
}

TintTo* TintTo::clone() const {
    return create(_duration, _toColor);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than at creation, since earlier actions may have changed the colour by
    // then.
    _fromColor = target->getColor();
}

void TintTo::update(float t) {
    if (!_target)
        return;
    auto channel = [t](uint8_t from, uint8_t to) {
        // Rounds to nearest instead of truncating: from 0 to 255 at t = 0.5, 127.5 becomes 128.
        return static_cast<uint8_t>(std::lround(lerp(from, to, t)));
    };
    _target->setColor(Color3B(channel(_fromColor.r, _toColor.r), channel(_fromColor.g, _toColor.g),
                              channel(_fromColor.b, _toColor.b)));
}

}  // namespace engine
